/*
 * Reads the summary block as one fixed sequence: eight strings, two integers, two dates, a counted
 * list of name and value pairs, then two more integers. Nothing marks the fields, so each read
 * depends on the one before it having consumed the right bytes. The constructor picks the string
 * format once from the version. A failed read ends the sequence, and the caller still gets the
 * fields filled so far.
 */
#include "draftel/dwg/readers/DwgSummaryInfoReader.h"

#include <algorithm>
#include <exception>

#include "draftel/Exceptions.h"
#include "draftel/io/TextEncoding.h"

namespace Draftel::IO::DWG {

DwgSummaryInfoReader::DwgSummaryInfoReader(ACadVersion version, std::unique_ptr<IDwgStreamReader> reader)
    : DwgSectionIO(version), _reader(std::move(reader)) {
    if (R2007Plus) {
        // Both lambdas capture this, so the stored function is tied to this object's address.
        _readStringMethod = [this] { return _reader->ReadTextUnicode(); };
    } else {
        _readStringMethod = [this] { return readUnicodeString(); };
    }
}

std::string DwgSummaryInfoReader::readUnicodeString() {
    // The count is of bytes; ReadBytes refuses a count beyond the section's end.
    const auto byteCount = static_cast<std::uint16_t>(_reader->ReadShort());
    if (byteCount == 0) return "";
    const std::vector<std::uint8_t> bytes = _reader->ReadBytes(byteCount);
    static const Vexutil::Text::EncodingPtr latin1 =
        Vexutil::Text::TextEncoding::GetListedEncoding(Vexutil::Text::CodePage::Windows1252);
    std::string text = latin1->Decode(bytes);
    // Removes zero bytes anywhere in the text, not just a trailing terminator.
    text.erase(std::remove(text.begin(), text.end(), '\0'), text.end());
    return text;
}

CadSummaryInfo DwgSummaryInfoReader::Read() {
    CadSummaryInfo summary;
    try {
        summary.Title = _readStringMethod();
        summary.Subject = _readStringMethod();
        summary.Author = _readStringMethod();
        summary.Keywords = _readStringMethod();
        summary.Comments = _readStringMethod();
        summary.LastSavedBy = _readStringMethod();
        summary.RevisionNumber = _readStringMethod();
        summary.HyperlinkBase = _readStringMethod();
        // The values are dropped, but the reads must stay to bring the stream to the dates.
        _reader->ReadInt();
        _reader->ReadInt();
        summary.CreatedDate = _reader->Read8BitJulianDate();
        summary.ModifiedDate = _reader->Read8BitJulianDate();
        // Each property takes at least two byte counts, so a count the section cannot hold ends in
        // a failed read, not in a long loop.
        const std::int16_t count = _reader->ReadShort();
        for (int i = 0; i < count; ++i) {
            // Both strings are read outside the inner try, so a failed read ends the whole
            // sequence, while a duplicate name costs just its own pair: the first value stays and
            // the next pair starts at the right place.
            std::string name = _readStringMethod();
            std::string value = _readStringMethod();
            try {
                if (!summary.Properties.emplace(std::move(name), std::move(value)).second) {
                    throw ArgumentException("An item with the same key has already been added.");
                }
            } catch (const std::exception&) {
                notify("[SummaryInfo] An error ocurred while adding a property in the SummaryInfo",
                       NotificationType::Error, std::current_exception());
            }
        }
        _reader->ReadInt();
        _reader->ReadInt();
    } catch (const std::exception&) {
        // A failure with the stream exactly at its end is taken as a short section and goes
        // unreported.
        if (_reader->Position() != _reader->Stream().Length()) {
            notify("An error occurred while reading the Summary Info", NotificationType::Error,
                   std::current_exception());
        }
    }
    return summary;
}

}  // namespace Draftel::IO::DWG

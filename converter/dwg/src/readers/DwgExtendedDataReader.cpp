/*
 * Decodes the extended data of objects into typed records, grouped by application handle. The
 * public functions share two templates: readBlocks walks the blocks, each led by its size and
 * handle, and readRecords decodes the coded values inside one block. The templates get their
 * primitives from AnyReader or LibraryReader, which must consume the same bytes for the same call.
 * With an ExtendedDataReading the scratch list is reused and equal texts share a record, so a
 * change to one such record would show wherever it is used.
 */
#include "draftel/dwg/readers/DwgExtendedDataReader.h"

#include <algorithm>
#include <iterator>

#include "draftel/Exceptions.h"
#include "draftel/Exceptions/DwgException.h"
#include "draftel/io/dwg/streams/DwgStreamReaderBase.h"

namespace Draftel::IO::DWG {

using namespace Draftel::XData;
using Draftel::Exceptions::DwgException;
using DwgStreamReaders::DwgStreamReaderBase;

namespace {

// The reads of extended data through any reader: each one a virtual call.
struct AnyReader {
    IDwgStreamReader& r;
    std::int64_t position() const { return r.Position(); }
    std::int64_t length() { return r.Stream().Length(); }
    std::uint8_t byte() { return r.ReadByte(); }
    std::int16_t rawShort() { return r.ReadShort(); }
    std::int32_t rawInt() { return static_cast<std::int32_t>(r.ReadRawLong()); }
    double rawDouble() { return r.ReadDouble(); }
    std::int16_t bitShort() { return r.ReadBitShort(); }
    std::uint64_t handle() { return r.HandleReference(); }
    std::uint64_t bigEndian64() {
        std::uint64_t value = 0;
        // Each byte pushes the earlier ones up by eight bits: six zero bytes followed by 0x01 0x2F
        // give 0x12F.
        for (const std::uint8_t byte : r.ReadBytes(8)) value = (value << 8) | byte;
        return value;
    }
    std::string textUnicode() { return r.ReadTextUnicode(); }
    void skip(std::int64_t count) { r.ReadBytes(count); }
};

// The same reads through a library reader: the primitives are direct and inlined, and nothing is
// allocated but the records themselves.
struct LibraryReader {
    DwgStreamReaderBase& r;
    std::int64_t position() const { return r.Position(); }
    std::int64_t length() { return r.Stream().Length(); }
    std::uint8_t byte() { return r.RawByte(); }
    std::int16_t rawShort() { return r.RawShort(); }
    std::int32_t rawInt() { return r.RawInt(); }
    double rawDouble() { return r.RawDouble(); }
    std::int16_t bitShort() { return r.BitShort(); }
    std::uint64_t handle() { return r.Handle(0); }
    // The eight bytes most significant first.
    std::uint64_t bigEndian64() { return __builtin_bswap64(r.RawULong()); }
    std::string textUnicode() { return r.ReadTextUnicode(); }
    void skip(std::int64_t count) { r.ReadBytes(count); }
};

// The group marks "{" and "}" are values that nothing changes once read, and nearly every block of
// extended data has a pair: all records of one mark share one instance.
const std::shared_ptr<ExtendedDataRecord>& controlString(bool isClosing) {
    // Function-local statics are created once, on first use, and the language makes that
    // initialization thread-safe.
    static const std::shared_ptr<ExtendedDataRecord> opening = std::make_shared<ExtendedDataControlString>(false);
    static const std::shared_ptr<ExtendedDataRecord> closing = std::make_shared<ExtendedDataControlString>(true);
    return isClosing ? closing : opening;
}

template <typename Reader>
Vexmath::XYZ readRawPoint(Reader& r) {
    // Separate statements fix the order x, y, z; as arguments of one function call the reads could
    // be evaluated in any order.
    const double x = r.rawDouble();
    const double y = r.rawDouble();
    const double z = r.rawDouble();
    return {x, y, z};
}

// Appends the records of one block to `records`; texts come from `reading` when there is one.
template <typename Reader>
void readRecords(Reader r, std::int64_t end, const std::function<void(const std::string&)>& warn,
                 ExtendedDataRecords& records, ExtendedDataReading* reading) {
    while (r.position() < end) {
        const std::uint8_t code = r.byte();
        switch (code) {
            case 0:
            case 1:
                // With a reading context equal texts share one record; without one each text gets
                // its own.
                if (reading) {
                    records.push_back(reading->Text(r.textUnicode()));
                } else {
                    records.push_back(std::make_shared<ExtendedDataString>(r.textUnicode()));
                }
                break;
            case 2:
                // A byte of 1 closes a group; any other value counts as an opening mark.
                records.push_back(controlString(r.byte() == 1));
                break;
            case 3:
                records.push_back(std::make_shared<ExtendedDataLayer>(r.bigEndian64()));
                break;
            case 4: {
                // The length is a single byte, so a chunk holds at most 255 bytes. The inner r is
                // the wrapped reader itself.
                const std::uint8_t length = r.byte();
                records.push_back(std::make_shared<ExtendedDataBinaryChunk>(r.r.ReadBytes(length)));
                break;
            }
            case 5:
                records.push_back(std::make_shared<ExtendedDataHandle>(r.bigEndian64()));
                break;
            case 10:
                records.push_back(std::make_shared<ExtendedDataCoordinate>(readRawPoint(r)));
                break;
            case 11:
                records.push_back(std::make_shared<ExtendedDataWorldCoordinate>(readRawPoint(r)));
                break;
            case 12:
                records.push_back(std::make_shared<ExtendedDataDisplacement>(readRawPoint(r)));
                break;
            case 13:
                records.push_back(std::make_shared<ExtendedDataDirection>(readRawPoint(r)));
                break;
            case 40:
                records.push_back(std::make_shared<ExtendedDataReal>(r.rawDouble()));
                break;
            case 41:
                records.push_back(std::make_shared<ExtendedDataDistance>(r.rawDouble()));
                break;
            case 42:
                records.push_back(std::make_shared<ExtendedDataScale>(r.rawDouble()));
                break;
            case 70:
                records.push_back(std::make_shared<ExtendedDataInteger16>(r.rawShort()));
                break;
            case 71:
                records.push_back(std::make_shared<ExtendedDataInteger32>(r.rawInt()));
                break;
            default: {
                // The length of an unknown value cannot be told, so the rest of the block is
                // skipped and the next block still starts at the right place. Records already
                // decoded are kept.
                const std::int64_t left = end - r.position();
                if (left > 0) r.skip(left);
                // Codes are stored less 1000, so a stored 70 is reported as 1070.
                warn("Unknown code for extended data: " + std::to_string(code + 1000));
                return;
            }
        }
    }
}

template <typename Reader>
ExtendedDataBlocks readBlocks(Reader r, ExtendedDataRecords& scratch, ExtendedDataReading* reading,
                              const std::function<void(const std::string&)>& warn) {
    ExtendedDataBlocks blocks;
    // The list has no count: each block starts with its size, and a size of zero ends the list.
    std::int16_t size = r.bitShort();
    while (size != 0) {
        const std::uint64_t application = r.handle();
        // Computed after the handle has been read, because the size covers the records only.
        const std::int64_t end = r.position() + size;
        // The loop stops only at zero, so a negative size has to be caught here. The test against
        // the length comes before any record of the block is read.
        if (size < 0 || end > r.length()) {
            throw DwgException("Extended data of " + std::to_string(size) + " bytes runs past the object data");
        }
        // Blocks stay in file order, so repeats are found by a linear search. A second block for
        // one application fails the whole read instead of being merged.
        const bool repeated = std::any_of(blocks.begin(), blocks.end(),
                                          [&](const auto& block) { return block.first == application; });
        if (repeated) {
            throw Draftel::DuplicateKeyException(std::to_string(application));
        }
        // Gathered in the scratch list and moved into one of their exact count: one allocation per
        // block instead of one per growth, and no spare room kept with the object.
        scratch.clear();
        readRecords(r, end, warn, scratch, reading);
        blocks.emplace_back(application, ExtendedDataRecords(std::make_move_iterator(scratch.begin()),
                                                             std::make_move_iterator(scratch.end())));
        // Drops the moved-from pointers. The clear ahead of readRecords is needed as well: an
        // exception there leaves part of a block in a scratch list that may outlive this call.
        scratch.clear();
        size = r.bitShort();
    }
    return blocks;
}

}  // namespace

// Here the caller supplies the end, as a position on the reader's own scale. It is not compared
// with the stream's length, unlike the block ends in readBlocks.
ExtendedDataRecords ReadExtendedDataRecords(IDwgStreamReader& r, std::int64_t end,
                                            const std::function<void(const std::string&)>& warn) {
    ExtendedDataRecords records;
    readRecords(AnyReader{r}, end, warn, records, nullptr);
    return records;
}

// Works with any reader; the scratch list lasts for this call only, and texts are not shared.
ExtendedDataBlocks ReadExtendedData(IDwgStreamReader& r, const std::function<void(const std::string&)>& warn) {
    ExtendedDataRecords scratch;
    return readBlocks(AnyReader{r}, scratch, nullptr, warn);
}

// Takes its scratch list and known texts from the reading context, so passing the same context for
// many objects saves allocations and shares texts across them.
ExtendedDataBlocks ReadExtendedData(DwgStreamReaderBase& r, ExtendedDataReading& reading,
                                    const std::function<void(const std::string&)>& warn) {
    return readBlocks(LibraryReader{r}, reading.Scratch, &reading, warn);
}

std::shared_ptr<ExtendedDataRecord> ExtendedDataReading::Text(std::string text) {
    // Looks the text up by view, so a known text needs no new record.
    if (const auto known = texts_.find(std::string_view(text)); known != texts_.end()) return *known;
    auto record = std::make_shared<ExtendedDataString>(std::move(text));
    // Once the set holds MostTexts entries, new texts still get a record but are no longer
    // remembered. This bounds the set, while texts already in it go on being shared.
    if (texts_.size() < MostTexts) texts_.insert(record);
    return record;
}

}  // namespace Draftel::IO::DWG

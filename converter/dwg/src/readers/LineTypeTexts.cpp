/*
 * Extracts one zero-terminated string from a shared byte area at a given offset. The drawing's
 * encoding decides how it is decoded, unless that encoding is single-byte and the bytes themselves
 * look like UTF-16, which then wins.
 */
#include "draftel/dwg/readers/LineTypeTexts.h"

#include "draftel/io/UnicodeEncodings.h"

namespace Draftel::IO::DWG {

namespace {

// Lists the multi-byte and Unicode code pages; a number not listed counts as single-byte.
bool isSingleByte(const Vexutil::Text::ICodePageConverter& encoding) {
    switch (encoding.CodePageNumber()) {
        case 932:
        case 936:
        case 949:
        case 950:
        case 1200:
        case 1201:
        case 12000:
        case 12001:
        case 65000:
        case 65001:
            return false;
        default:
            return true;
    }
}

}  // namespace

// Accepts pairs whose high byte is zero, closed by a zero pair: 41 00 42 00 00 00 passes, 41 42 00
// fails at the high byte 42. An empty string or a missing terminator gives false.
bool looksLikeUtf16Le(std::span<const std::uint8_t> bytes, std::int64_t position) {
    if (position < 0) return false;
    bool sawLetter = false;
    for (auto i = static_cast<std::size_t>(position); i + 1 < bytes.size(); i += 2) {
        const std::uint8_t low = bytes[i];
        const std::uint8_t high = bytes[i + 1];
        if (low == 0 && high == 0) return sawLetter;
        if (high != 0) return false;
        sawLetter = true;
    }
    return false;
}

std::string readLineTypeTextString(std::span<const std::uint8_t> area, std::int64_t offset,
                                   const Vexutil::Text::EncodingPtr& encoding) {
    if (!encoding || offset < 0 || offset >= static_cast<std::int64_t>(area.size())) return "";
    const auto start = static_cast<std::size_t>(offset);
    if (isSingleByte(*encoding) && looksLikeUtf16Le(area, offset)) {
        std::size_t end = start;
        while (end + 1 < area.size() && !(area[end] == 0 && area[end + 1] == 0)) end += 2;
        return Vexutil::Text::Utf16Encoding(false).Decode(area.subspan(start, end - start));
    }
    // Without a terminator the text runs to the end of the area.
    std::size_t end = start;
    while (end < area.size() && area[end] != 0) ++end;
    if (end == start) return "";
    return encoding->Decode(area.subspan(start, end - start));
}

}  // namespace Draftel::IO::DWG

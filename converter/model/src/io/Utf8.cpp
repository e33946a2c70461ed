/*
 * Writes and reads single code points as UTF-8, and builds the whole-text conversions and counts
 * on that. Both directions refuse surrogates and values above 0x10FFFF by putting the replacement
 * character in their place, so what AppendCodePoint writes is well formed. Readers loop on
 * NextCodePoint, which moves position forward by at least one byte per call, so the loops end on
 * malformed input too.
 */
#include "draftel/io/Utf8.h"

namespace Vexutil::Text::Utf8 {

void AppendCodePoint(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = ReplacementCharacter;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        // Three bytes carry 4, 6 and 6 bits: U+20AC becomes E2 82 AC.
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The caller must make sure that position is below text.size(), as the lead byte is read
// unchecked.
char32_t NextCodePoint(std::string_view text, std::size_t& position) {
    const auto byteAt = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byteAt(position);
    if (lead < 0x80) {
        ++position;
        return lead;
    }
    int length = 0;
    char32_t cp = 0;
    // Range of the next continuation byte. Some lead bytes narrow it for the first one: 0xE0 and
    // 0xF0 to reject overlong forms, 0xED to reject surrogates, 0xF4 to stay within 0x10FFFF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        cp = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        cp = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        ++position;
        return ReplacementCharacter;
    }
    ++position;
    for (int i = 1; i < length; ++i) {
        if (position >= text.size()) return ReplacementCharacter;
        const unsigned char next = byteAt(position);
        // The offending byte is not consumed, as it may start a character: E2 82 41 gives one
        // replacement character and then 'A'.
        if (next < low || next > high) return ReplacementCharacter;
        low = 0x80;
        high = 0xBF;
        cp = (cp << 6) | (next & 0x3F);
        ++position;
    }
    return cp;
}

std::u32string ToCodePoints(std::string_view text) {
    std::u32string result;
    std::size_t position = 0;
    while (position < text.size()) result.push_back(NextCodePoint(text, position));
    return result;
}

std::size_t Utf16Length(std::string_view text) {
    std::size_t units = 0;
    // Counts two units from 0x10000 up, so 'a' followed by U+1F600 is 3; a malformed sequence
    // counts as one.
    std::size_t position = 0;
    while (position < text.size()) units += NextCodePoint(text, position) >= 0x10000 ? 2 : 1;
    return units;
}

}  // namespace Vexutil::Text::Utf8

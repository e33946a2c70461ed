/*
 * Converts between single-byte code pages and UTF-8 by table lookup. Decode indexes characters_
 * with the byte. Encode goes the other way through bytes_ for code points below 0x100 and through
 * wideCharacters_ for the higher ones, and writes '?' where it finds no byte. The Windows-1252
 * tables are built once, on first use, and shared by later callers.
 */
#include "draftel/io/TextEncoding.h"

#include "draftel/io/Utf8.h"

namespace Vexutil::Text {

TextEncoding::TextEncoding(std::int32_t codePage, std::string name, const std::array<char16_t, 256>& characters,
                           const std::array<std::uint8_t, 256>& bytes)
    : codePage_(codePage), name_(std::move(name)), characters_(characters), bytes_(bytes) {
    for (std::size_t i = 0; i < 255; ++i) {
        // A character above 0xFF cannot index the 256 entries of bytes_, so Encode looks it up in
        // this reverse map.
        if (characters_[i] > 0xFF) wideCharacters_.emplace(characters_[i], static_cast<std::uint8_t>(i));
    }
}

std::string TextEncoding::Decode(std::span<const std::uint8_t> bytes) const {
    std::string text;
    text.reserve(bytes.size());
    for (std::uint8_t b : bytes) Utf8::AppendCodePoint(text, characters_[b]);
    return text;
}

std::vector<std::uint8_t> TextEncoding::Encode(std::string_view text) const {
    std::vector<std::uint8_t> out;
    // A code point takes at least one byte of UTF-8 and gives exactly one byte here, so this is
    // enough room.
    out.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const char32_t cp = Utf8::NextCodePoint(text, position);
        if (cp < 0x100) {
            out.push_back(bytes_[cp]);
        } else if (cp <= 0xFFFF) {
            // In Windows-1252, U+20AC is found here and gives 0x80.
            const auto found = wideCharacters_.find(static_cast<char16_t>(cp));
            out.push_back(found != wideCharacters_.end() ? found->second : std::uint8_t{'?'});
        } else {
            out.push_back('?');
        }
    }
    return out;
}

namespace {
std::shared_ptr<TextEncoding> makeWindows1252() {
    // 0x80 to 0x9F; the unassigned 0x81, 0x8D, 0x8F, 0x90 and 0x9D keep their own value.
    constexpr char16_t upper[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    std::array<char16_t, 256> characters{};
    std::array<std::uint8_t, 256> bytes{};
    for (int i = 0; i < 256; ++i) {
        characters[i] = (i >= 0x80 && i <= 0x9F) ? upper[i - 0x80] : static_cast<char16_t>(i);
        // Byte 0x80 decodes to U+20AC, so the code point U+0080 has no byte of its own and encodes
        // as '?'. Byte 0x81 keeps its value and goes both ways.
        const bool reassigned = i >= 0x80 && i <= 0x9F && upper[i - 0x80] != i;
        bytes[i] = reassigned ? std::uint8_t{'?'} : static_cast<std::uint8_t>(i);
    }
    return std::make_shared<TextEncoding>(1252, "Windows-1252", characters, bytes);
}
}  // namespace

EncodingPtr TextEncoding::Windows1252() {
    static const EncodingPtr instance = makeWindows1252();
    return instance;
}

}  // namespace Vexutil::Text

/*
 * Implements the UTF-8, UTF-16 and ASCII encodings on top of the code point functions of Utf8.
 * Text inside the program is UTF-8: Decode turns foreign bytes into it and Encode turns it back.
 * Malformed input does not raise an error; it becomes the replacement character, or '?' when ASCII
 * is written. No byte order mark is removed or added, so a leading U+FEFF is decoded like other
 * characters.
 */
#include "draftel/io/UnicodeEncodings.h"

#include <algorithm>

#include "draftel/io/Utf8.h"

namespace Vexutil::Text {

std::string Utf8Encoding::Decode(std::span<const std::uint8_t> bytes) const {
    const std::string_view raw(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // ASCII bytes are their own UTF-8: most texts of a drawing are taken as they are.
    if (std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t byte) { return byte < 0x80; })) return std::string(raw);
    std::string text;
    text.reserve(raw.size());
    std::size_t position = 0;
    while (position < raw.size()) Utf8::AppendCodePoint(text, Utf8::NextCodePoint(raw, position));
    return text;
}

std::vector<std::uint8_t> Utf8Encoding::Encode(std::string_view text) const {
    // Re-encoding repairs ill-formed input the same way decoding does.
    std::string clean;
    clean.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) Utf8::AppendCodePoint(clean, Utf8::NextCodePoint(text, position));
    return std::vector<std::uint8_t>(clean.begin(), clean.end());
}

std::string Utf16Encoding::Decode(std::span<const std::uint8_t> bytes) const {
    // Reads two bytes, so i + 1 must be inside the input; the callers below check that first.
    const auto unitAt = [&](std::size_t i) -> char16_t {
        return bigEndian_ ? static_cast<char16_t>(bytes[i] << 8 | bytes[i + 1])
                          : static_cast<char16_t>(bytes[i + 1] << 8 | bytes[i]);
    };
    std::string text;
    std::size_t i = 0;
    while (i + 1 < bytes.size()) {
        const char16_t unit = unitAt(i);
        i += 2;
        // A high surrogate needs a low one after it: 0xD83D 0xDE00 gives 0x10000 + (0x3D << 10) +
        // 0x200 = 0x1F600. If the next unit is not a low surrogate, i still points at it, so that
        // unit is decoded on its own and just the lone surrogate is replaced.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < bytes.size()) {
            const char16_t next = unitAt(i);
            if (next >= 0xDC00 && next <= 0xDFFF) {
                i += 2;
                Utf8::AppendCodePoint(text, 0x10000 + ((char32_t{unit} - 0xD800) << 10) + (char32_t{next} - 0xDC00));
                continue;
            }
        }
        Utf8::AppendCodePoint(text, (unit >= 0xD800 && unit <= 0xDFFF) ? Utf8::ReplacementCharacter : unit);
    }
    // An odd byte count leaves half a unit at the end, which becomes one replacement character.
    if (i < bytes.size()) Utf8::AppendCodePoint(text, Utf8::ReplacementCharacter);
    return text;
}

std::vector<std::uint8_t> Utf16Encoding::Encode(std::string_view text) const {
    std::vector<std::uint8_t> out;
    const auto push = [&](char16_t unit) {
        const auto high = static_cast<std::uint8_t>(unit >> 8);
        const auto low = static_cast<std::uint8_t>(unit & 0xFF);
        out.push_back(bigEndian_ ? high : low);
        out.push_back(bigEndian_ ? low : high);
    };
    std::size_t position = 0;
    while (position < text.size()) {
        const char32_t cp = Utf8::NextCodePoint(text, position);
        // Code points from 0x10000 up are split into a surrogate pair: 0x1F600 less 0x10000 is
        // 0xF600, whose upper bits give 0xD83D and whose low ten bits give 0xDE00. NextCodePoint
        // does not return surrogates, so the single-unit branch cannot write half a pair.
        if (cp >= 0x10000) {
            push(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            push(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            push(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::string AsciiEncoding::Decode(std::span<const std::uint8_t> bytes) const {
    std::string text;
    text.reserve(bytes.size());
    for (std::uint8_t b : bytes) Utf8::AppendCodePoint(text, b < 0x80 ? b : Utf8::ReplacementCharacter);
    return text;
}

std::vector<std::uint8_t> AsciiEncoding::Encode(std::string_view text) const {
    std::vector<std::uint8_t> out;
    std::size_t position = 0;
    while (position < text.size()) {
        const char32_t cp = Utf8::NextCodePoint(text, position);
        // One '?' stands for a whole code point, not for each of its UTF-8 bytes.
        out.push_back(cp < 0x80 ? static_cast<std::uint8_t>(cp) : std::uint8_t{'?'});
    }
    return out;
}

}  // namespace Vexutil::Text

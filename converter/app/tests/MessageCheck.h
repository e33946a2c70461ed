#pragma once

#include <string>
#include <string_view>

// Checks the converter's standard error text as the desktop application reads it: lines of valid
// UTF-8, each ending in CR LF, with no other control byte. No gtest and no library here: the
// hostile-input benchmark uses it too.
namespace PlintorTesting {

// The length of the UTF-8 sequence at the start of text, 0 when it is not a well-formed one.
inline std::size_t Utf8SequenceLength(std::string_view text) {
    const auto byte = [&text](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || text.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
    }
    // Overlong forms, surrogates and values past U+10FFFF.
    if ((lead == 0xE0 && byte(1) < 0xA0) || (lead == 0xED && byte(1) > 0x9F) || (lead == 0xF0 && byte(1) < 0x90) ||
        (lead == 0xF4 && byte(1) > 0x8F)) {
        return 0;
    }
    return length;
}

// What is wrong with the text; empty when nothing is.
inline std::string MessageTextFault(std::string_view text) {
    if (!text.empty() && !text.ends_with("\r\n")) return "the last line does not end in CR LF";
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = Utf8SequenceLength(text.substr(at));
        if (length == 0) return "a byte that is not UTF-8 at offset " + std::to_string(at);
        const auto byte = static_cast<unsigned char>(text[at]);
        if (text.compare(at, 2, "\r\n") == 0) {
            at += 2;
            continue;
        }
        if (byte < 0x20 || byte == 0x7F) return "a control byte at offset " + std::to_string(at);
        at += length;
    }
    return "";
}

}  // namespace PlintorTesting

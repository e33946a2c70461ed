/*
 * Makes a text safe to print on one line: control characters and ill-formed UTF-8 become \xNN
 * escapes, byte by byte, and other characters keep their bytes.
 */
#include "plintor/MessageText.h"

#include <cstdio>

#include "draftel/io/Utf8.h"

namespace Plintor {

namespace {

void appendEscaped(std::string& out, std::string_view bytes) {
    for (const char byte : bytes) {
        char escaped[5];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(byte));
        out += escaped;
    }
}

}  // namespace

std::string OneLineMessage(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t position = 0;
    while (position < text.size()) {
        const std::size_t start = position;
        const char32_t codePoint = Vexutil::Text::Utf8::NextCodePoint(text, position);
        const std::string_view bytes = text.substr(start, position - start);
        // A genuine U+FFFD decodes to the same value as a broken sequence; only its own bytes EF
        // BF BD tell the two apart.
        const bool illFormed = codePoint == Vexutil::Text::Utf8::ReplacementCharacter && bytes != "\xEF\xBF\xBD";
        if (illFormed || codePoint < 0x20 || codePoint == 0x7F) {
            appendEscaped(out, bytes);
        } else {
            out += bytes;
        }
    }
    return out;
}

}  // namespace Plintor

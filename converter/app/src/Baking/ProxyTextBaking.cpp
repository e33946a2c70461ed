/*
 * Turns the text primitives of proxy graphics into single-line text entities, or into strokes for
 * the symbols of a frame. AddText first tries a frame's one-character text as a symbol; whatever
 * is not one is decoded to plain UTF-8 and placed with the position, rotation and height the
 * transform gives it. Decoding replaces the %% codes first and the \U+XXXX escapes in a second
 * pass.
 */
#include <cmath>

#include "BakedEntities.h"
#include "plintor/Baking/DrawingProxyBaker.h"
#include "draftel/io/Utf8.h"

namespace Draftel::ProxyBaking {

namespace {

constexpr const char* emptySet = "\u2205";

// The search goes on behind each replacement, so inserted text is not searched again. `from` must
// not be empty, or the loop would not end.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The code of "\U+XXXX" at `at` (U or u, four hexadecimal digits), or -1 when none starts there.
long unicodeEscapeAt(const std::string& text, std::size_t at) {
    // The length is tested first, which keeps the indexing below within the text. For \U+00B0 the
    // digits build up 0, 0, 11 and then 176, the degree sign.
    if (at + 7 > text.size() || text[at] != '\\' || (text[at + 1] != 'U' && text[at + 1] != 'u') || text[at + 2] != '+')
        return -1;
    long code = 0;
    for (std::size_t i = at + 3; i < at + 7; ++i) {
        const int digit = hexValue(text[i]);
        if (digit < 0) return -1;
        code = code * 16 + digit;
    }
    return code;
}

// A single character of the text (the GD&T letters are all ASCII).
std::optional<char32_t> singleCharacter(const std::string& text) {
    // Decoding moves the position past the first character; if bytes remain, the text is longer
    // than one. AddText has already turned away empty text.
    std::size_t position = 0;
    const char32_t first = Vexutil::Text::Utf8::NextCodePoint(text, position);
    if (position != text.size()) return std::nullopt;
    return first;
}

}  // namespace

std::string DrawingProxyBaker::DecodeControlCodes(const std::string& text) {
    std::string decoded = text;
    replaceAll(decoded, "%%C", emptySet);
    replaceAll(decoded, "%%c", emptySet);
    // The diameter sign is folded into the same character as %%c, so both spellings give equal
    // text.
    replaceAll(decoded, "\u2300", emptySet);
    replaceAll(decoded, "%%D", "\u00B0");
    replaceAll(decoded, "%%d", "\u00B0");
    replaceAll(decoded, "%%P", "\u00B1");
    replaceAll(decoded, "%%p", "\u00B1");

    std::string out;
    out.reserve(decoded.size());
    for (std::size_t at = 0; at < decoded.size();) {
        const long code = unicodeEscapeAt(decoded, at);
        if (code < 0) {
            // Copying byte by byte keeps UTF-8 intact, since no byte of a multi-byte character
            // equals a backslash. An incomplete escape is kept as it is written.
            out.push_back(decoded[at++]);
            continue;
        }
        // A surrogate names no character; a NUL could not stand in a text line.
        const bool named = code != 0 && (code < 0xD800 || code > 0xDFFF);
        Vexutil::Text::Utf8::AppendCodePoint(out, named ? static_cast<char32_t>(code)
                                                        : Vexutil::Text::Utf8::ReplacementCharacter);
        at += 7;
    }
    return out;
}

void DrawingProxyBaker::AddText(EntityList& output, const std::string& text, const Vexmath::XYZ& start, double height,
                                const Vexmath::XYZ& direction, const Vexmath::Matrix4& transform, bool isFrame,
                                const FrameGrid& grid) {
    if (text.empty()) return;
    std::string value;
    if (isFrame) {
        if (const auto character = singleCharacter(text)) {
            // A single character that is no symbol falls through and is written as ordinary text.
            if (const auto kind = TryGetGdtSymbol(*character)) {
                ProxyStrokeList strokes;
                AddGdtSymbol(strokes, *kind, start, height, direction, transform, grid);
                AppendStrokeEntities(output, strokes);
                return;
            }
        }
        value = DecodeGdtModifiers(DecodeControlCodes(text));
    } else {
        value = DecodeControlCodes(text);
    }
    if (value.empty()) return;

    const Vexmath::XYZ p = transform * start;
    // The direction is measured between two transformed points, so translation cancels out and
    // rotation and mirroring are included. A direction with no extent in the XY plane gives
    // rotation 0.
    const Vexmath::XYZ q = transform * (start + direction);
    const double dx = q.X - p.X;
    const double dy = q.Y - p.Y;
    const double rotation = (dx == 0 && dy == 0) ? 0.0 : std::atan2(dy, dx);
    double scaledHeight = std::abs(height) * ScaleOf(transform);
    // A text needs a height to be visible, so a vanishing one is replaced by a fixed 2.5.
    if (scaledHeight <= 1e-9) scaledHeight = 2.5;
    AppendTextEntity(output, {p.X, p.Y, 0}, value, scaledHeight, rotation);
}

}  // namespace Draftel::ProxyBaking

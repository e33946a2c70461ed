/*
 * Writes strings and the four kinds of text primitive to a proxy graphics stream, in a given
 * encoding or in UTF-16. Each string ends with a zero terminator and then zeros up to a multiple
 * of four bytes, the layout the padded string readers expect. All four kinds start with the
 * placement; the plain ones put the metrics before the string, while the extended ones put the
 * string first and the metrics among the style flags, with the font data last.
 */
#include "ProxyCommandEncoding.h"
#include "draftel/io/UnicodeEncodings.h"

namespace Draftel::IO::ProxyGraphics {

using namespace Draftel::Entities::ProxyGraphics;

void WritePaddedString(ProxyByteWriter& out, const std::string& text, const Vexutil::Text::EncodingPtr& encoding) {
    const std::vector<std::uint8_t> bytes = encoding->Encode(text);
    out.Bytes(bytes);
    out.Byte(0);
    // The count starts with the terminator included: 3 encoded bytes need no padding, while 4 take
    // three more zeros and end at 8.
    for (std::size_t written = bytes.size() + 1; written % 4 != 0; ++written) out.Byte(0);
}

void WritePaddedUnicodeString(ProxyByteWriter& out, const std::string& text) {
    static const Vexutil::Text::Utf16Encoding utf16;
    const std::vector<std::uint8_t> bytes = utf16.Encode(text);
    out.Bytes(bytes);
    out.Byte(0);
    out.Byte(0);
    // The terminator is not in this unit count: 2 units make 4 + 2 = 6 bytes and need two more, 3
    // units make 8 and need none.
    if ((bytes.size() / 2) % 2 == 0) {
        out.Byte(0);
        out.Byte(0);
    }
}

namespace {

void writePlacement(ProxyByteWriter& out, const ProxyTextFields& text) {
    out.Point(text.StartPoint);
    out.Point(text.Normal);
    out.Point(text.TextDirection);
}

void writeMetrics(ProxyByteWriter& out, const ProxyTextFields& text) {
    out.Double(text.Height);
    out.Double(text.WidthFactor);
    out.Double(text.ObliqueAngle);
}

void writeTextStyleFlags(ProxyByteWriter& out, const ProxyTextFields& text, const ProxyText2Fields& style) {
    out.Int(style.TextLength);
    // The stream holds the opposite of the field: raw text writes 0.
    out.Int(style.IsRaw ? 0 : 1);
    writeMetrics(out, text);
    out.Double(style.TrackingPercentage);
    out.Bool(style.IsBackwards);
    out.Bool(style.IsUpsideDown);
    out.Bool(style.IsVertical);
    out.Bool(style.IsUnderlined);
    out.Bool(style.IsOverlined);
}

}  // namespace

void WriteText(ProxyByteWriter& out, const ProxyText& text, const Vexutil::Text::EncodingPtr& encoding) {
    writePlacement(out, text);
    writeMetrics(out, text);
    WritePaddedString(out, text.Text, encoding);
}

void WriteUnicodeText(ProxyByteWriter& out, const ProxyUnicodeText& text) {
    writePlacement(out, text);
    writeMetrics(out, text);
    WritePaddedUnicodeString(out, text.Text);
}

void WriteText2(ProxyByteWriter& out, const ProxyText2& text, const Vexutil::Text::EncodingPtr& encoding) {
    writePlacement(out, text);
    WritePaddedString(out, text.Text, encoding);
    // The same object goes in twice, once for its common text fields and once for its style
    // fields.
    writeTextStyleFlags(out, text, text);
    WritePaddedString(out, text.FontFilename, encoding);
    WritePaddedString(out, text.BigFontFilename, encoding);
}

void WriteUnicodeText2(ProxyByteWriter& out, const ProxyUnicodeText2& text) {
    writePlacement(out, text);
    WritePaddedUnicodeString(out, text.Text);
    writeTextStyleFlags(out, text, text);
    // The font fields have no flag that would let a reader skip them, so a text without a
    // descriptor writes those of a default one.
    const TrueTypeFontDescriptor font = text.FontDescriptor.value_or(TrueTypeFontDescriptor{});
    out.Bool(font.IsBold);
    out.Bool(font.IsItalic);
    out.Int(font.Charset);
    out.Int(font.PitchAndFamily);
    WritePaddedUnicodeString(out, font.Typeface);
    WritePaddedUnicodeString(out, font.FontFilename);
    WritePaddedUnicodeString(out, text.BigFontFilename);
}

}  // namespace Draftel::IO::ProxyGraphics

/*
 * Reads the colour layouts that pack flags with an index or a true colour. Which fields follow
 * depends on the flags, so they must be read in stream order.
 */
#include "draftel/io/dwg/streams/DwgStreamReaderAC18.h"

#include "CmColorValue.h"

namespace Draftel::IO::DWG {

Color DwgStreamReaderAC18::ReadCmColor(bool /*useTextStream*/) {
    // Read and discarded, to reach the colour value behind it.
    BitShort();
    const auto value = static_cast<std::uint32_t>(BitLong());
    const std::uint8_t flags = RawByte();
    const Color color = Internal::ColorFromCmValue(value);
    if ((flags & 1) != 0) ReadVariableText();  // colour name
    if ((flags & 2) != 0) ReadVariableText();  // book name
    return color;
}

Color DwgStreamReaderAC18::ReadEnColor(Transparency& transparency, bool& isBookColor) {
    transparency = Transparency::ByLayer;
    isBookColor = false;
    const auto size = static_cast<std::uint16_t>(BitShort());
    if (size == 0) {
        transparency = Transparency::Opaque;
        return Color::ByBlock;
    }
    // The high byte holds flags and the low twelve bits can hold an index: 0x2007 is colour 7
    // followed by a transparency value.
    const unsigned flags = size & 0xFF00u;
    Color color;
    if ((flags & 0x4000u) != 0) {
        color = Color::ByBlock;
        isBookColor = true;
    } else if ((flags & 0x8000u) != 0) {
        color = Internal::TrueColorFromValue(static_cast<std::uint32_t>(BitLong()));
    } else {
        color = Color(static_cast<std::int16_t>(size & 0x0FFF));
    }
    // The transparency comes after the true colour, so this read must stay behind the colour
    // branches.
    if ((flags & 0x2000u) != 0) transparency = Transparency::FromAlphaValue(BitLong());
    return color;
}

}  // namespace Draftel::IO::DWG

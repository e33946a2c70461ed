/*
 * Decodes packed 32-bit colour values into Color.
 */
#include "CmColorValue.h"

namespace Draftel::IO::DWG::Internal {

Color ColorFromCmValue(std::uint32_t value) {
    // Tested first because bit 24 is clear in this value, which would otherwise come out as a true
    // colour of 0, 0, 0.
    if (value == 0xC0000000u) return Color::ByLayer;
    if ((value & 0x01000000u) != 0) return Color(static_cast<std::int16_t>(value & 0xFF));
    return TrueColorFromValue(value);
}

Color TrueColorFromValue(std::uint32_t value) {
    return Color(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                 static_cast<std::uint8_t>(value));
}

}  // namespace Draftel::IO::DWG::Internal

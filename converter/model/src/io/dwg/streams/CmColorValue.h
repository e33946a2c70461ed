#pragma once

#include <cstdint>

#include "draftel/Color.h"

namespace Draftel::IO::DWG::Internal {

// The colour of an R2004+ colour value: 0xC0000000 is by layer; with bit 24 set the low byte is an
// index; otherwise the low three bytes are blue, green and red (least significant first).
Color ColorFromCmValue(std::uint32_t value);

// The true colour of the low three bytes of a value (blue, green, red, least significant first).
Color TrueColorFromValue(std::uint32_t value);

}  // namespace Draftel::IO::DWG::Internal

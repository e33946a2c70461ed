#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "draftel/io/TextEncoding.h"

namespace Draftel::IO::DWG {

// Whether the bytes from `position` are pairs with zero high bytes, at least one non-zero low byte,
// closed by a pair of two zero bytes: a UTF-16 little-endian text in a single-byte drawing.
bool looksLikeUtf16Le(std::span<const std::uint8_t> bytes, std::int64_t position);

// The text of a line-type segment at `offset` of the strings area: UTF-16 when it looks so and the
// drawing's code page is single-byte, otherwise the bytes up to the first 0 in the code page.
std::string readLineTypeTextString(std::span<const std::uint8_t> area, std::int64_t offset,
                                   const Vexutil::Text::EncodingPtr& encoding);

}  // namespace Draftel::IO::DWG

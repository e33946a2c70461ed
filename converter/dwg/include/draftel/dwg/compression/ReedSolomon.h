#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Draftel::IO::DWG {

// Drops the parity of Reed-Solomon coded blocks of R2007 files: `codeWords` code words of 255 bytes
// are stored interleaved byte by byte (byte k of code word i at k * codeWords + i), and the first
// `dataBytes` bytes of each word are data. Fills `output` with the data bytes, code word after code
// word, until it is full. No error is detected or corrected.
//
// `coded` is what was read; a position at or past its end counts as a zero byte (a page that ends
// early reads as zeros) and is never accessed. `codeWords` and `dataBytes` of 0 fail with
// Draftel::ArgumentOutOfRangeException.
void DeinterleaveReedSolomon(std::span<const std::uint8_t> coded, std::span<std::uint8_t> output,
                             std::size_t codeWords, std::size_t dataBytes);

}  // namespace Draftel::IO::DWG

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Draftel::IO::DWG {

// Expands the LZ77 variant of R2007 (AC1021) files: the compressed file metadata, the page and
// section maps and the compressed data pages. Literal runs are stored shuffled; their copy restores
// the output order.
//
// A pure function over byte buffers. Every read stays inside source[startIndex, startIndex + length)
// and every write inside `output`: data that needs more bytes than it has, a back-reference before
// the start of the output, or data that expands beyond the output fails with
// Draftel::Exceptions::DwgException before the offending access.
class DwgLZ77AC21Decompressor {
public:
    // Expands the `length` source bytes from `startIndex` into `output` from index 0 and returns the
    // number of bytes written; the rest of `output` is left as it was.
    static std::size_t Decompress(std::span<const std::uint8_t> source, std::size_t startIndex, std::size_t length,
                                  std::span<std::uint8_t> output);
};

}  // namespace Draftel::IO::DWG

#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace Draftel::IO::DWG {

// Expands the LZ77 data of R2004-type files (AC1018, AC1024, AC1027, AC1032): the page map, the
// section map and the compressed data pages. The data carries no length of its own and ends with
// the end code 0x11.
//
// Both functions are pure functions over byte buffers and never touch memory outside them: data
// that runs out before its end code, refers back before the start of the output, uses an opcode
// where none is valid, or expands beyond the output fails with Draftel::Exceptions::DwgException
// before the offending read or write.
class DwgLZ77AC18Decompressor {
public:
    struct Result {
        std::size_t BytesRead = 0;     // source bytes consumed, the end code included
        std::size_t BytesWritten = 0;  // output bytes produced
    };

    // Decompresses from the start of `source` into `output` until the end code. Output beyond what
    // the data produces is left as it was.
    static Result DecompressToDest(std::span<const std::uint8_t> source, std::span<std::uint8_t> output);

    // A new zero-filled buffer of exactly `decompressedSize` bytes, filled from `source`. The caller
    // checks `decompressedSize` against what it is willing to allocate.
    static std::vector<std::uint8_t> Decompress(std::span<const std::uint8_t> source, std::size_t decompressedSize);
};

}  // namespace Draftel::IO::DWG

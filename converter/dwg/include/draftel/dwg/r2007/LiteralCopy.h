#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace Draftel::IO::DWG::AC21 {

// Places one literal run of an R2007 (AC1021) compressed page into the output.
//
// The R2007 LZ77 variant does not store literal runs in output order: runs of 32 bytes have their
// four 8-byte groups reversed, and every shorter run (1 to 31 bytes) is shuffled by a fixed pattern
// of its own. This undoes that shuffle: it reads source[sourceIndex, sourceIndex + count) and writes
// destination[destinationIndex, destinationIndex + count) in output order.
//
// The whole run is checked against both buffers before anything is written: a run that would read
// past the end of `source` or write past the end of `destination` throws
// Draftel::IndexOutOfRangeException and leaves `destination` untouched. A count of 0 writes nothing.
//
// Pure function of its arguments; safe to call from any thread.
void CopyLiteralRun(std::span<const std::uint8_t> source, std::size_t sourceIndex,
                    std::span<std::uint8_t> destination, std::size_t destinationIndex, std::size_t count);

}  // namespace Draftel::IO::DWG::AC21

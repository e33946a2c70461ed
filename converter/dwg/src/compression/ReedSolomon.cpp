/*
 * Gathers the data bytes of interleaved code words into one contiguous run, copying them as they
 * stand without any error correction. Filling stops when the output is full or the code words run
 * out.
 */
#include "draftel/dwg/compression/ReedSolomon.h"

#include <algorithm>

#include "draftel/Exceptions.h"

namespace Draftel::IO::DWG {

void DeinterleaveReedSolomon(std::span<const std::uint8_t> coded, std::span<std::uint8_t> output,
                             std::size_t codeWords, std::size_t dataBytes) {
    if (codeWords == 0) throw ArgumentOutOfRangeException("codeWords", "There must be at least one code word.");
    if (dataBytes == 0) throw ArgumentOutOfRangeException("dataBytes", "A code word must hold data.");
    std::size_t written = 0;
    for (std::size_t word = 0; word < codeWords && written < output.size(); ++word) {
        // The last code word may be needed only in part. With 3 code words, word 1 takes its bytes
        // from coded positions 1, 4, 7 and so on.
        const std::size_t count = std::min(output.size() - written, dataBytes);
        for (std::size_t k = 0; k < count; ++k) {
            // Positions beyond what was read (or beyond any buffer at all) are zeros.
            std::size_t at = 0;
            const bool past = __builtin_mul_overflow(k, codeWords, &at) || __builtin_add_overflow(at, word, &at) ||
                              at >= coded.size();
            output[written + k] = past ? 0 : coded[at];
        }
        written += count;
    }
}

}  // namespace Draftel::IO::DWG

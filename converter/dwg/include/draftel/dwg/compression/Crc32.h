#pragma once

#include <cstdint>
#include <span>

namespace Draftel::IO::DWG {

// The reflected CRC-32 of ISO 3309 (polynomial 0xEDB88320) that R2004-type files keep over their
// file header block.
class Crc32 {
public:
    // Folds `bytes` into a running state: state = (state >> 8) XOR table[(state XOR byte) AND 0xFF].
    static std::uint32_t Update(std::uint32_t state, std::span<const std::uint8_t> bytes) noexcept;

    // The finished checksum of `bytes` from `seed`: the state starts as the complement of the seed and
    // the result is the complement of the final state (seed 0 gives the common CRC-32).
    static std::uint32_t Compute(std::span<const std::uint8_t> bytes, std::uint32_t seed = 0) noexcept;
};

}  // namespace Draftel::IO::DWG

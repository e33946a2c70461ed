/*
 * Computes the reflected CRC-32 one byte at a time through a table built at compile time.
 */
#include "draftel/dwg/compression/Crc32.h"

#include <array>

namespace Draftel::IO::DWG {
namespace {

constexpr std::array<std::uint32_t, 256> buildTable() {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

constexpr std::array<std::uint32_t, 256> table = buildTable();

}  // namespace

std::uint32_t Crc32::Update(std::uint32_t state, std::span<const std::uint8_t> bytes) noexcept {
    for (std::uint8_t b : bytes) state = (state >> 8) ^ table[(state ^ b) & 0xFF];
    return state;
}

// Inverting on entry and exit lets a result serve as the next seed: Compute(b, Compute(a, s))
// equals Compute over a followed by b with seed s.
std::uint32_t Crc32::Compute(std::span<const std::uint8_t> bytes, std::uint32_t seed) noexcept {
    return ~Update(~seed, bytes);
}

}  // namespace Draftel::IO::DWG

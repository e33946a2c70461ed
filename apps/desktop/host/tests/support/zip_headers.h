// Reading and changing the fixed-layout headers of an archive in place, for fixtures that carry what our
// own writer never writes (another mode, a size that lies).
#pragma once

#include <cstdint>
#include <string>
#include <utility>

#include "core/command.h"

namespace tarnvale::testing::zip_headers {

inline void put32(Bytes& zip, std::size_t at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

inline std::uint32_t get32(const Bytes& zip, std::size_t at) {
  return zip[at] | zip[at + 1] << 8 | zip[at + 2] << 16 | static_cast<std::uint32_t>(zip[at + 3]) << 24;
}

inline std::uint16_t get16(const Bytes& zip, std::size_t at) { return static_cast<std::uint16_t>(zip[at] | zip[at + 1] << 8); }

// Offsets of the central record of `name` and of its local header; {0, 0} when there is none.
inline std::pair<std::size_t, std::size_t> records_of(const Bytes& zip, const std::string& name) {
  for (std::size_t at = 0; at + 46 <= zip.size(); ++at) {
    if (get32(zip, at) != 0x02014b50) continue;
    const std::size_t length = get16(zip, at + 28);
    if (std::string(zip.begin() + static_cast<std::ptrdiff_t>(at + 46),
                    zip.begin() + static_cast<std::ptrdiff_t>(at + 46 + length)) == name) {
      return {at, get32(zip, at + 42)};
    }
  }
  return {0, 0};
}

}  // namespace tarnvale::testing::zip_headers

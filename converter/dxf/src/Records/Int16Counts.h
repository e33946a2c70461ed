#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "draftel/dxf/DxfSectionWriterBase.h"

namespace Draftel::IO::DXF::Records {

// The most a 16-bit count group can say.
inline constexpr std::size_t MaxInt16Count = 32767;

// A count above the 16-bit range is clamped, never wrapped into a negative number.
inline std::int16_t ClampedInt16(std::int64_t count) {
    return static_cast<std::int16_t>(std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(MaxInt16Count)));
}

// How many of `count` items a record writes after its 16-bit count group, so that the count always
// matches what follows. Items beyond the range are left out with a Warning naming `what`.
inline std::size_t Int16ItemCount(const DxfSectionWriterBase& section, std::size_t count, const std::string& what) {
    if (count <= MaxInt16Count) return count;
    section.notify(what + " has " + std::to_string(count) + " items; only the first " + std::to_string(MaxInt16Count) +
                       " can be written",
                   NotificationType::Warning);
    return MaxInt16Count;
}

}  // namespace Draftel::IO::DXF::Records

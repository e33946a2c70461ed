#include "draftel/dwg/readers/ObjectLocations.h"

#include <algorithm>
#include <bit>

namespace Draftel::IO::DWG {

ObjectLocations::ObjectLocations(std::span<const std::pair<std::uint64_t, std::int64_t>> map) : size_(map.size()) {
    // At most half full: a probe ends after a few slots, and one for an unlisted handle always meets
    // an empty slot.
    const std::size_t capacity = std::bit_ceil(std::max<std::size_t>(16, 2 * map.size()));
    slots_.resize(capacity);
    mask_ = capacity - 1;
    shift_ = 64 - std::countr_zero(capacity);
    for (const auto& [handle, offset] : map) {
        std::size_t i = home(handle);
        while (slots_[i].state != State::Empty) i = (i + 1) & mask_;
        slots_[i] = Slot{handle, offset, State::Listed};
    }
}

}  // namespace Draftel::IO::DWG

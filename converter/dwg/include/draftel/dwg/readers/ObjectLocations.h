#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace Draftel::IO::DWG {

// The record offset of every handle of the object map, and whether that record has been read. One
// open-addressing table made at once: neither a lookup nor marking a record read allocates, and a
// handle costs one slot instead of a tree node and a hash node.
class ObjectLocations {
public:
    // Each handle of `map` once.
    explicit ObjectLocations(std::span<const std::pair<std::uint64_t, std::int64_t>> map);

    std::size_t Size() const { return size_; }
    // The offset of the handle's record, or null when the map does not list the handle.
    const std::int64_t* Find(std::uint64_t handle) const {
        const Slot* slot = slotOf(handle);
        return slot ? &slot->offset : nullptr;
    }
    // Whether MarkRead was called for the handle; false for a handle the map does not list.
    bool IsRead(std::uint64_t handle) const {
        const Slot* slot = slotOf(handle);
        return slot && slot->state == State::Read;
    }
    // Marks a listed handle's record as read; a handle the map does not list is left alone.
    void MarkRead(std::uint64_t handle) {
        if (Slot* slot = const_cast<Slot*>(slotOf(handle))) slot->state = State::Read;
    }

private:
    enum class State : std::uint8_t { Empty, Listed, Read };
    struct Slot {
        std::uint64_t handle = 0;
        std::int64_t offset = 0;
        State state = State::Empty;
    };

    std::size_t home(std::uint64_t handle) const {
        // Handles come mostly in runs; the multiplication spreads a run over the whole table.
        return static_cast<std::size_t>((handle * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    const Slot* slotOf(std::uint64_t handle) const {
        for (std::size_t i = home(handle);; i = (i + 1) & mask_) {
            const Slot& slot = slots_[i];
            if (slot.state == State::Empty) return nullptr;
            if (slot.handle == handle) return &slot;
        }
    }

    std::vector<Slot> slots_;
    std::size_t mask_ = 0;
    int shift_ = 64;
    std::size_t size_ = 0;
};

}  // namespace Draftel::IO::DWG

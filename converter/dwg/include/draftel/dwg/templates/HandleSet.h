#pragma once

#include <algorithm>
#include <cstdint>
#include <bit>
#include <memory>
#include <vector>

namespace Draftel::IO::Templates {

// A set of handles iterated in the order of first insertion; a repeated handle is kept once.
// Most sets hold a few handles or none (every template has one for its reactors): an empty set is
// one null pointer, the handles are made with the first, a few are searched in order, and an index
// is made only once a set grows past a few entries. The index is an open-addressing table of the
// handles themselves (a block's entities can number tens of thousands): no node per handle.
class HandleSet {
public:
    HandleSet() = default;
    HandleSet(const HandleSet& other) {
        if (other.held_) {
            held_ = std::make_unique<Held>();
            held_->order = other.held_->order;
            buildIndexIfLarge();
        }
    }
    HandleSet& operator=(const HandleSet& other) {
        if (this != &other) {
            HandleSet copy(other);
            held_ = std::move(copy.held_);
        }
        return *this;
    }
    HandleSet(HandleSet&&) noexcept = default;
    HandleSet& operator=(HandleSet&&) noexcept = default;

    // False when the handle was already held.
    bool Add(std::uint64_t handle) {
        if (Contains(handle)) return false;
        if (!held_) held_ = std::make_unique<Held>();
        held_->order.push_back(handle);
        if (!held_->slots.empty()) {
            if (2 * held_->order.size() > held_->slots.size()) {
                buildIndexIfLarge();
            } else {
                insertIntoIndex(handle);
            }
        } else {
            buildIndexIfLarge();
        }
        return true;
    }
    bool Contains(std::uint64_t handle) const {
        if (!held_) return false;
        if (held_->slots.empty()) {
            return std::find(held_->order.begin(), held_->order.end(), handle) != held_->order.end();
        }
        if (handle == 0) return held_->holdsZero;
        const std::size_t mask = held_->slots.size() - 1;
        for (std::size_t i = home(handle, mask);; i = (i + 1) & mask) {
            if (held_->slots[i] == handle) return true;
            if (held_->slots[i] == 0) return false;
        }
    }
    // Room for `count` handles in all, so that adding them grows nothing.
    void Reserve(std::size_t count) {
        if (count == 0) return;
        if (!held_) held_ = std::make_unique<Held>();
        held_->order.reserve(count);
    }
    std::size_t Count() const { return Values().size(); }
    bool Empty() const { return Values().empty(); }
    const std::vector<std::uint64_t>& Values() const { return held_ ? held_->order : none(); }
    auto begin() const { return Values().begin(); }
    auto end() const { return Values().end(); }

private:
    static constexpr std::size_t SearchedInOrderUpTo = 16;

    struct Held {
        std::vector<std::uint64_t> order;
        // The index: empty while the handles are searched in order; else a power of two of slots,
        // at most half of them taken, 0 marking a free slot (handle 0 is noted apart).
        std::vector<std::uint64_t> slots;
        bool holdsZero = false;
    };

    static std::size_t home(std::uint64_t handle, std::size_t mask) {
        // Handles come in runs; the multiplication spreads a run over the table.
        return static_cast<std::size_t>((handle * 0x9E3779B97F4A7C15ull) >> 32) & mask;
    }

    void insertIntoIndex(std::uint64_t handle) {
        if (handle == 0) {
            held_->holdsZero = true;
            return;
        }
        const std::size_t mask = held_->slots.size() - 1;
        std::size_t i = home(handle, mask);
        while (held_->slots[i] != 0) i = (i + 1) & mask;
        held_->slots[i] = handle;
    }

    static const std::vector<std::uint64_t>& none() {
        static const std::vector<std::uint64_t> empty;
        return empty;
    }

    // Makes the index anew, with room for twice the handles held, once there are enough of them.
    void buildIndexIfLarge() {
        if (held_->order.size() <= SearchedInOrderUpTo) return;
        held_->slots.assign(std::bit_ceil(4 * held_->order.size()), 0);
        held_->holdsZero = false;
        for (const std::uint64_t handle : held_->order) insertIntoIndex(handle);
    }

    std::unique_ptr<Held> held_;
};

}  // namespace Draftel::IO::Templates

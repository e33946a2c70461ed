#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Draftel::IO::Templates {

// A set of handles iterated in the order of first insertion; a repeated handle is kept once.
// Most sets hold a few handles or none (every template has one for its reactors): an empty set is
// one null pointer, the handles are made with the first, a few are searched in order, and a hash
// index is made only once a set grows past a few entries.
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
        if (held_->index) {
            held_->index->insert(handle);
        } else {
            buildIndexIfLarge();
        }
        return true;
    }
    bool Contains(std::uint64_t handle) const {
        if (!held_) return false;
        if (held_->index) return held_->index->count(handle) != 0;
        return std::find(held_->order.begin(), held_->order.end(), handle) != held_->order.end();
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
        std::unique_ptr<std::unordered_set<std::uint64_t>> index;
    };

    static const std::vector<std::uint64_t>& none() {
        static const std::vector<std::uint64_t> empty;
        return empty;
    }

    void buildIndexIfLarge() {
        if (held_->order.size() > SearchedInOrderUpTo) {
            held_->index = std::make_unique<std::unordered_set<std::uint64_t>>(held_->order.begin(), held_->order.end());
        }
    }

    std::unique_ptr<Held> held_;
};

}  // namespace Draftel::IO::Templates

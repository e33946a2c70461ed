#pragma once

#include <algorithm>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

namespace Draftel::IO::Templates {

// A set of handles iterated in the order of first insertion; a repeated handle is kept once.
// Most sets hold a few handles or none (every template has one for its reactors): those are searched
// in order, and a hash index is made only once a set grows past a few entries.
class HandleSet {
public:
    HandleSet() = default;
    HandleSet(const HandleSet& other) : order_(other.order_) { buildIndexIfLarge(); }
    HandleSet& operator=(const HandleSet& other) {
        if (this != &other) {
            order_ = other.order_;
            index_.reset();
            buildIndexIfLarge();
        }
        return *this;
    }
    HandleSet(HandleSet&&) noexcept = default;
    HandleSet& operator=(HandleSet&&) noexcept = default;

    // False when the handle was already held.
    bool Add(std::uint64_t handle) {
        if (Contains(handle)) return false;
        order_.push_back(handle);
        if (index_) {
            index_->insert(handle);
        } else {
            buildIndexIfLarge();
        }
        return true;
    }
    bool Contains(std::uint64_t handle) const {
        if (index_) return index_->count(handle) != 0;
        return std::find(order_.begin(), order_.end(), handle) != order_.end();
    }
    std::size_t Count() const { return order_.size(); }
    bool Empty() const { return order_.empty(); }
    const std::vector<std::uint64_t>& Values() const { return order_; }
    auto begin() const { return order_.begin(); }
    auto end() const { return order_.end(); }

private:
    static constexpr std::size_t SearchedInOrderUpTo = 16;

    void buildIndexIfLarge() {
        if (order_.size() > SearchedInOrderUpTo) {
            index_ = std::make_unique<std::unordered_set<std::uint64_t>>(order_.begin(), order_.end());
        }
    }

    std::vector<std::uint64_t> order_;
    std::unique_ptr<std::unordered_set<std::uint64_t>> index_;
};

}  // namespace Draftel::IO::Templates

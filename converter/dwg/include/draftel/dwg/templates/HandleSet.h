#pragma once

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace Draftel::IO::Templates {

// A set of handles iterated in the order of first insertion; a repeated handle is kept once.
class HandleSet {
public:
    // False when the handle was already held.
    bool Add(std::uint64_t handle) {
        if (!index_.insert(handle).second) return false;
        order_.push_back(handle);
        return true;
    }
    bool Contains(std::uint64_t handle) const { return index_.count(handle) != 0; }
    std::size_t Count() const { return order_.size(); }
    bool Empty() const { return order_.empty(); }
    const std::vector<std::uint64_t>& Values() const { return order_; }
    auto begin() const { return order_.begin(); }
    auto end() const { return order_.end(); }

private:
    std::vector<std::uint64_t> order_;
    std::unordered_set<std::uint64_t> index_;
};

}  // namespace Draftel::IO::Templates

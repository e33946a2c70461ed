#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Vexutil::Collections {

// A hash map iterated in insertion order, except that an entry added after removals takes the most
// recently vacated position. Every order the writer depends on (handle map, tables, dictionaries,
// extended data, classes, entity lists) comes from this one type.
template <typename K, typename V, typename Hash = std::hash<K>, typename Equal = std::equal_to<K>>
class InsertionOrderedMap {
public:
    using Entry = std::pair<K, V>;

    std::size_t Count() const { return index_.size(); }
    bool Empty() const { return index_.empty(); }

    bool Contains(const K& key) const { return index_.find(key) != index_.end(); }

    // Room for `count` entries, so that filling the map moves and rehashes nothing; the order of the
    // map does not depend on it.
    void Reserve(std::size_t count) {
        slots_.reserve(count);
        index_.reserve(count);
    }

    // False (and nothing changes) when the key is present.
    bool TryAdd(const K& key, V value) {
        if (Contains(key)) return false;
        std::size_t slot;
        if (!free_.empty()) {
            slot = free_.back();
            free_.pop_back();
            slots_[slot].emplace(key, std::move(value));
        } else {
            slot = slots_.size();
            slots_.emplace_back(std::in_place, key, std::move(value));
        }
        index_.emplace(key, slot);
        return true;
    }

    bool Remove(const K& key) {
        const auto found = index_.find(key);
        if (found == index_.end()) return false;
        const std::size_t slot = found->second;
        index_.erase(found);
        slots_[slot].reset();
        free_.push_back(slot);
        return true;
    }

    void Clear() {
        slots_.clear();
        free_.clear();
        index_.clear();
    }

    V* Find(const K& key) {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &slots_[found->second]->second;
    }
    const V* Find(const K& key) const {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &slots_[found->second]->second;
    }
    // The key as stored (its original spelling for case-insensitive maps).
    const K* FindKey(const K& key) const {
        const auto found = index_.find(key);
        return found == index_.end() ? nullptr : &slots_[found->second]->first;
    }

    // Entries in map order; a copy, so the map may change while the caller walks it.
    std::vector<Entry> Entries() const {
        std::vector<Entry> out;
        out.reserve(index_.size());
        for (const auto& slot : slots_) {
            if (slot) out.push_back(*slot);
        }
        return out;
    }

    std::vector<V> Values() const {
        std::vector<V> out;
        out.reserve(index_.size());
        for (const auto& slot : slots_) {
            if (slot) out.push_back(slot->second);
        }
        return out;
    }

    // Visits entries in map order without copying; the map must not change meanwhile.
    template <typename F>
    void ForEach(F&& visit) const {
        for (const auto& slot : slots_) {
            if (slot) visit(slot->first, slot->second);
        }
    }

private:
    std::vector<std::optional<Entry>> slots_;
    std::vector<std::size_t> free_;
    std::unordered_map<K, std::size_t, Hash, Equal> index_;
};

}  // namespace Vexutil::Collections

#pragma once

#include <cstddef>
#include <functional>
#include <memory>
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

    InsertionOrderedMap() = default;
    InsertionOrderedMap(const InsertionOrderedMap& other)
        : slots_(other.slots_), free_(other.free_), count_(other.count_),
          index_(other.index_ ? std::make_unique<Index>(*other.index_) : nullptr) {}
    InsertionOrderedMap& operator=(const InsertionOrderedMap& other) {
        if (this != &other) *this = InsertionOrderedMap(other);
        return *this;
    }
    InsertionOrderedMap(InsertionOrderedMap&&) noexcept = default;
    InsertionOrderedMap& operator=(InsertionOrderedMap&&) noexcept = default;

    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

    bool Contains(const K& key) const { return locate(key) != None; }

    // Room for `count` entries, so that filling the map moves and rehashes nothing; the order of the
    // map does not depend on it.
    void Reserve(std::size_t count) {
        slots_.reserve(count);
        if (count > SearchedInOrderUpTo) {
            buildIndex();
            index_->reserve(count);
        }
    }

    // False (and nothing changes) when the key is present.
    bool TryAdd(const K& key, V value) {
        // An indexed map files the key in its index first, which finds a present key in the same step.
        if (index_) {
            const std::size_t slot = free_.empty() ? slots_.size() : free_.back();
            const auto filed = index_->try_emplace(key, slot);
            if (!filed.second) return false;
            try {
                if (free_.empty()) {
                    slots_.emplace_back(std::in_place, key, std::move(value));
                } else {
                    slots_[slot].emplace(key, std::move(value));
                    free_.pop_back();
                }
            } catch (...) {
                index_->erase(filed.first);
                throw;
            }
            ++count_;
            return true;
        }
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
        ++count_;
        if (count_ > SearchedInOrderUpTo) buildIndex();
        return true;
    }

    bool Remove(const K& key) {
        const std::size_t slot = locate(key);
        if (slot == None) return false;
        if (index_) index_->erase(key);
        slots_[slot].reset();
        free_.push_back(slot);
        --count_;
        return true;
    }

    void Clear() {
        slots_.clear();
        free_.clear();
        index_.reset();
        count_ = 0;
    }

    V* Find(const K& key) {
        const std::size_t slot = locate(key);
        return slot == None ? nullptr : &slots_[slot]->second;
    }
    const V* Find(const K& key) const {
        const std::size_t slot = locate(key);
        return slot == None ? nullptr : &slots_[slot]->second;
    }
    // The key as stored (its original spelling for case-insensitive maps).
    const K* FindKey(const K& key) const {
        const std::size_t slot = locate(key);
        return slot == None ? nullptr : &slots_[slot]->first;
    }

    // Entries in map order; a copy, so the map may change while the caller walks it.
    std::vector<Entry> Entries() const {
        std::vector<Entry> out;
        out.reserve(count_);
        for (const auto& slot : slots_) {
            if (slot) out.push_back(*slot);
        }
        return out;
    }

    std::vector<V> Values() const {
        std::vector<V> out;
        out.reserve(count_);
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
    using Index = std::unordered_map<K, std::size_t, Hash, Equal>;
    static constexpr std::size_t None = static_cast<std::size_t>(-1);
    // Most maps are small (an object's extended data, a block's few entities, a dictionary): up to
    // this many entries they are searched in order, and only a larger map keeps a hash index. A map
    // never holds more slots than the most entries it has held, so the search stays this short.
    static constexpr std::size_t SearchedInOrderUpTo = 8;

    std::size_t locate(const K& key) const {
        if (index_) {
            const auto found = index_->find(key);
            return found == index_->end() ? None : found->second;
        }
        const Equal equal;
        for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
            if (slots_[slot] && equal(slots_[slot]->first, key)) return slot;
        }
        return None;
    }

    void buildIndex() {
        if (index_) return;
        index_ = std::make_unique<Index>();
        index_->reserve(slots_.size());
        for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
            if (slots_[slot]) index_->emplace(slots_[slot]->first, slot);
        }
    }

    std::vector<std::optional<Entry>> slots_;
    std::vector<std::size_t> free_;
    std::size_t count_ = 0;
    std::unique_ptr<Index> index_;
};

}  // namespace Vexutil::Collections

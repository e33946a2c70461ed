#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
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

    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

    bool Contains(const K& key) const { return locate(key) != None; }

    // Room for `count` entries, so that filling the map moves and rehashes nothing; the order of the
    // map does not depend on it.
    void Reserve(std::size_t count) {
        slots_.reserve(count);
        if (count > SearchedInOrderUpTo) {
            buildIndex();
            if (count * 4 > buckets_.size() * 3) rehash(bucketCountFor(count));
        }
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
        ++count_;
        if (!buckets_.empty()) {
            indexSlot(slot, Hash()(key));
        } else if (count_ > SearchedInOrderUpTo) {
            buildIndex();
        }
        return true;
    }

    bool Remove(const K& key) {
        std::size_t slot;
        if (buckets_.empty()) {
            slot = locate(key);
            if (slot == None) return false;
        } else {
            const std::size_t bucket = findBucket(key);
            if (bucket == None) return false;
            slot = buckets_[bucket].Slot;
            buckets_[bucket].Slot = Deleted;
            ++deleted_;
        }
        slots_[slot].reset();
        free_.push_back(slot);
        --count_;
        return true;
    }

    void Clear() {
        slots_.clear();
        free_.clear();
        buckets_.clear();
        deleted_ = 0;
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
    static constexpr std::size_t None = static_cast<std::size_t>(-1);
    // Most maps are small (an object's extended data, a block's few entities, a dictionary): up to
    // this many entries they are searched in order, and only a larger map keeps a hash index. A map
    // never holds more slots than the most entries it has held, so the search stays this short.
    static constexpr std::size_t SearchedInOrderUpTo = 8;

    // The index of a larger map: open addressing with linear probing over a power-of-two table,
    // each bucket holding a slot number and the key's hash, so that it needs no allocation per
    // entry (the handle maps of a drawing hold tens of thousands). The key itself stays in its slot.
    static constexpr std::size_t Vacant = static_cast<std::size_t>(-1);
    static constexpr std::size_t Deleted = static_cast<std::size_t>(-2);
    struct Bucket {
        std::size_t Slot = Vacant;
        std::size_t KeyHash = 0;
    };

    // Spreads the hash over the high bits (hashes of integers and pointers are often the value itself).
    std::size_t home(std::size_t hash) const {
        return static_cast<std::size_t>((static_cast<std::uint64_t>(hash) * 0x9E3779B97F4A7C15ull) >> shift_);
    }

    // Room for count entries at a load of at most one half.
    static std::size_t bucketCountFor(std::size_t count) { return std::bit_ceil(std::max<std::size_t>(16, count * 2)); }

    std::size_t findBucket(const K& key) const {
        const std::size_t hash = Hash()(key);
        const std::size_t mask = buckets_.size() - 1;
        const Equal equal;
        for (std::size_t at = home(hash);; at = (at + 1) & mask) {
            const Bucket& bucket = buckets_[at];
            if (bucket.Slot == Vacant) return None;
            if (bucket.Slot != Deleted && bucket.KeyHash == hash && equal(slots_[bucket.Slot]->first, key)) return at;
        }
    }

    std::size_t locate(const K& key) const {
        if (!buckets_.empty()) {
            const std::size_t bucket = findBucket(key);
            return bucket == None ? None : buckets_[bucket].Slot;
        }
        const Equal equal;
        for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
            if (slots_[slot] && equal(slots_[slot]->first, key)) return slot;
        }
        return None;
    }

    // Files a slot whose key the index does not hold; the table always keeps a vacant bucket.
    void indexSlot(std::size_t slot, std::size_t hash) {
        if ((count_ + deleted_) * 4 > buckets_.size() * 3) rehash(bucketCountFor(count_));
        const std::size_t mask = buckets_.size() - 1;
        std::size_t at = home(hash);
        while (buckets_[at].Slot != Vacant && buckets_[at].Slot != Deleted) at = (at + 1) & mask;
        if (buckets_[at].Slot == Deleted) --deleted_;
        buckets_[at] = Bucket{slot, hash};
    }

    void rehash(std::size_t bucketCount) {
        std::vector<Bucket> old = std::move(buckets_);
        buckets_.assign(bucketCount, Bucket{});
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(bucketCount));
        deleted_ = 0;
        const std::size_t mask = bucketCount - 1;
        for (const Bucket& bucket : old) {
            if (bucket.Slot == Vacant || bucket.Slot == Deleted) continue;
            std::size_t at = home(bucket.KeyHash);
            while (buckets_[at].Slot != Vacant) at = (at + 1) & mask;
            buckets_[at] = bucket;
        }
    }

    void buildIndex() {
        if (!buckets_.empty()) return;
        const std::size_t bucketCount = bucketCountFor(count_);
        buckets_.assign(bucketCount, Bucket{});
        shift_ = 64 - static_cast<unsigned>(std::countr_zero(bucketCount));
        deleted_ = 0;
        for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
            if (slots_[slot]) indexSlot(slot, Hash()(slots_[slot]->first));
        }
    }

    std::vector<std::optional<Entry>> slots_;
    std::vector<std::size_t> free_;
    std::size_t count_ = 0;
    // Empty until the map first holds more than SearchedInOrderUpTo entries.
    std::vector<Bucket> buckets_;
    std::size_t deleted_ = 0;
    unsigned shift_ = 64;
};

}  // namespace Vexutil::Collections

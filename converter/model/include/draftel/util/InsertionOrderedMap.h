#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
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
        : slots_(other.slots_), free_(other.free_), count_(other.count_), indexBits_(other.indexBits_),
          index_(copyOf(other.index_.get(), other.indexBits_)) {}
    InsertionOrderedMap& operator=(const InsertionOrderedMap& other) {
        if (this != &other) *this = InsertionOrderedMap(other);
        return *this;
    }
    // A map moved from is left empty.
    InsertionOrderedMap(InsertionOrderedMap&& other) noexcept
        : slots_(std::exchange(other.slots_, {})), free_(std::exchange(other.free_, {})),
          count_(std::exchange(other.count_, 0)), indexBits_(std::exchange(other.indexBits_, 0)),
          index_(std::move(other.index_)) {}
    InsertionOrderedMap& operator=(InsertionOrderedMap&& other) noexcept {
        if (this != &other) {
            slots_ = std::exchange(other.slots_, {});
            free_ = std::exchange(other.free_, {});
            count_ = std::exchange(other.count_, 0);
            indexBits_ = std::exchange(other.indexBits_, 0);
            index_ = std::move(other.index_);
        }
        return *this;
    }

    std::size_t Count() const { return count_; }
    bool Empty() const { return count_ == 0; }

    bool Contains(const K& key) const { return locate(key) != None; }

    // Room for `count` entries, so that filling the map moves and rehashes nothing; the order of the
    // map does not depend on it.
    void Reserve(std::size_t count) {
        slots_.reserve(count);
        if (count > SearchedInOrderUpTo && !(index_ && holds(indexBits_, count))) {
            makeIndex(std::max(count, slots_.size()));
        }
    }

    // False (and nothing changes) when the key is present. Should copying the entry in throw, the map
    // is as it was: a grown index holds the same entries.
    bool TryAdd(const K& key, V value) {
        const std::size_t positions = slots_.size() + (free_.empty() ? 1 : 0);
        if (!index_) {
            if (locateInOrder(key) != None) return false;
            if (positions <= SearchedInOrderUpTo) {
                fill(key, std::move(value));
                return true;
            }
        }
        const std::uint64_t hash = mixedHash(key);
        std::size_t bucket = None;
        if (index_) {
            bucket = probe(key, hash);
            if (index_[bucket] != 0) return false;
        }
        if (!index_ || !holds(indexBits_, positions)) {
            makeIndex(positions);
            bucket = firstFree(index_.get(), indexBits_, hash);
        }
        const std::size_t slot = fill(key, std::move(value));
        index_[bucket] = wordOf(slot, hash, indexBits_);
        return true;
    }

    bool Remove(const K& key) {
        std::size_t bucket = None;
        std::size_t slot;
        if (index_) {
            bucket = probe(key, mixedHash(key));
            if (index_[bucket] == 0) return false;
            slot = slotOf(index_[bucket]);
        } else {
            slot = locateInOrder(key);
            if (slot == None) return false;
        }
        // The only step that can fail comes first, so that a failure changes nothing.
        free_.push_back(slot);
        if (index_) unfile(bucket);
        slots_[slot].reset();
        --count_;
        return true;
    }

    void Clear() {
        slots_.clear();
        free_.clear();
        index_.reset();
        indexBits_ = 0;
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
    // Most maps are small (an object's extended data, a block's few entities, a dictionary): while
    // they have at most this many slots they are searched in order, and only a larger map keeps a hash
    // index. A map never holds more slots than the most entries it has held, so the search stays short.
    static constexpr std::size_t SearchedInOrderUpTo = 8;
    static constexpr unsigned SmallestIndexBits = 4;
    // A word holds a slot number as wide as the table's size in bits, so the table has at most 2^32 words.
    static constexpr unsigned LargestIndexBits = 32;

    // The index of a larger map is an open-addressing table of 2^indexBits_ words, probed linearly
    // from the key's home: no node per entry and no allocation per add. A word is 0 when free, else
    // its entry's slot plus one in the low indexBits_ bits and, above them, hash bits of the key that
    // its home does not use, so that a probe seldom looks at an entry of another key. The table
    // numbers at most three quarters of its size in slots, so a quarter of its words at least are
    // free and every run ends soon. A removal shifts the words after it back (no tombstones), so the
    // churn of adds and removals never fills the table.
    static std::size_t tableSize(unsigned bits) { return std::size_t{1} << bits; }
    static bool holds(unsigned bits, std::size_t positions) { return 4 * positions <= 3 * tableSize(bits); }
    static unsigned bitsFor(std::size_t positions) {
        unsigned bits = SmallestIndexBits;
        while (!holds(bits, positions)) {
            if (++bits > LargestIndexBits) throw std::length_error("InsertionOrderedMap: too many entries");
        }
        return bits;
    }

    // Handles come in runs and object addresses at regular steps: the fold and the multiplication
    // make every bit of the key's hash count in the top bits, from which the home and the word's
    // hash bits are taken.
    static std::uint64_t mixedHash(const K& key) {
        std::uint64_t hash = static_cast<std::uint64_t>(Hash{}(key));
        hash ^= hash >> 32;
        return hash * 0x9E3779B97F4A7C15ull;
    }
    static std::size_t homeOf(std::uint64_t hash, unsigned bits) {
        return static_cast<std::size_t>(hash >> (64 - bits));
    }
    static std::uint32_t slotBits(unsigned bits) { return static_cast<std::uint32_t>(tableSize(bits) - 1); }
    // The hash bits just below those of the home, above the slot number.
    static std::uint32_t tagOf(std::uint64_t hash, unsigned bits) {
        return static_cast<std::uint32_t>(hash >> (32 - bits)) & ~slotBits(bits);
    }
    static std::uint32_t wordOf(std::size_t slot, std::uint64_t hash, unsigned bits) {
        return tagOf(hash, bits) | static_cast<std::uint32_t>(slot + 1);
    }
    std::size_t slotOf(std::uint32_t word) const { return (word & slotBits(indexBits_)) - 1; }

    static std::unique_ptr<std::uint32_t[]> copyOf(const std::uint32_t* table, unsigned bits) {
        if (!table) return nullptr;
        auto copy = std::make_unique_for_overwrite<std::uint32_t[]>(tableSize(bits));
        std::copy(table, table + tableSize(bits), copy.get());
        return copy;
    }

    // The bucket of the key's word, else the free bucket that ends its run.
    std::size_t probe(const K& key, std::uint64_t hash) const {
        const std::size_t mask = tableSize(indexBits_) - 1;
        const std::uint32_t tag = tagOf(hash, indexBits_);
        const std::uint32_t tagBits = ~slotBits(indexBits_);
        const Equal equal;
        for (std::size_t bucket = homeOf(hash, indexBits_);; bucket = (bucket + 1) & mask) {
            const std::uint32_t word = index_[bucket];
            if (word == 0) return bucket;
            if ((word & tagBits) == tag && equal(slots_[slotOf(word)]->first, key)) return bucket;
        }
    }
    static std::size_t firstFree(const std::uint32_t* table, unsigned bits, std::uint64_t hash) {
        const std::size_t mask = tableSize(bits) - 1;
        std::size_t bucket = homeOf(hash, bits);
        while (table[bucket] != 0) bucket = (bucket + 1) & mask;
        return bucket;
    }

    // Empties the bucket, moving back each later word of its run that may stand there: one whose
    // home is not after the emptied bucket. Should hashing a key throw, the map drops its index and
    // searches its entries in order until the next add makes the index anew.
    void unfile(std::size_t hole) {
        const std::size_t mask = tableSize(indexBits_) - 1;
        try {
            for (std::size_t next = (hole + 1) & mask; index_[next] != 0; next = (next + 1) & mask) {
                const std::size_t home = homeOf(mixedHash(slots_[slotOf(index_[next])]->first), indexBits_);
                if (((next - home) & mask) >= ((next - hole) & mask)) {
                    index_[hole] = index_[next];
                    hole = next;
                }
            }
            index_[hole] = 0;
        } catch (...) {
            index_.reset();
            indexBits_ = 0;
        }
    }

    // An index with room for `positions` slots, made anew from the entries; the old one stays if this
    // throws.
    void makeIndex(std::size_t positions) {
        const unsigned bits = bitsFor(positions);
        auto table = std::make_unique<std::uint32_t[]>(tableSize(bits));
        for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
            if (!slots_[slot]) continue;
            const std::uint64_t hash = mixedHash(slots_[slot]->first);
            table[firstFree(table.get(), bits, hash)] = wordOf(slot, hash, bits);
        }
        index_ = std::move(table);
        indexBits_ = static_cast<std::uint8_t>(bits);
    }

    // Puts the entry in the most recently vacated slot, else after the last one; the slot it took.
    std::size_t fill(const K& key, V&& value) {
        std::size_t slot;
        if (free_.empty()) {
            slot = slots_.size();
            slots_.emplace_back(std::in_place, key, std::move(value));
        } else {
            slot = free_.back();
            slots_[slot].emplace(key, std::move(value));
            free_.pop_back();
        }
        ++count_;
        return slot;
    }

    std::size_t locateInOrder(const K& key) const {
        const Equal equal;
        for (std::size_t slot = 0; slot < slots_.size(); ++slot) {
            if (slots_[slot] && equal(slots_[slot]->first, key)) return slot;
        }
        return None;
    }
    std::size_t locate(const K& key) const {
        if (!index_) return locateInOrder(key);
        const std::uint32_t word = index_[probe(key, mixedHash(key))];
        return word == 0 ? None : slotOf(word);
    }

    std::vector<std::optional<Entry>> slots_;
    std::vector<std::size_t> free_;
    // Slots are numbered in 32 bits, so the count fits in 32 too, and with the table's size in bits
    // takes no more room than one std::size_t.
    std::uint32_t count_ = 0;
    std::uint8_t indexBits_ = 0;
    std::unique_ptr<std::uint32_t[]> index_;
};

}  // namespace Vexutil::Collections

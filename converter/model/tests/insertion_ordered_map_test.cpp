#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "draftel/util/CaseInsensitive.h"
#include "draftel/util/InsertionOrderedMap.h"

using Vexutil::Collections::InsertionOrderedMap;

namespace {

using Names = InsertionOrderedMap<std::string, int, Vexutil::Text::CaseInsensitiveHash, Vexutil::Text::CaseInsensitiveEqual>;

std::vector<std::string> keys(const Names& map) {
    std::vector<std::string> out;
    map.ForEach([&](const std::string& key, int) { out.push_back(key); });
    return out;
}

std::string name(int i) { return "Name" + std::to_string(i); }

// Small maps are searched in order and large ones through an index: every size must keep the same
// order, slot reuse and case-insensitive look-up, including a map that grows past the limit after
// removals and one that is copied.
TEST(InsertionOrderedMap, KeepsOrderAndReusesTheLastVacatedSlotAtEverySize) {
    for (const int count : {3, 8, 9, 40}) {
        SCOPED_TRACE(count);
        Names map;
        std::vector<std::string> expected;
        for (int i = 0; i < count; ++i) {
            EXPECT_TRUE(map.TryAdd(name(i), i));
            expected.push_back(name(i));
        }
        EXPECT_FALSE(map.TryAdd("NAME0", 99));
        ASSERT_NE(map.Find("name0"), nullptr);
        EXPECT_EQ(*map.Find("name0"), 0);
        EXPECT_EQ(*map.FindKey("NAME0"), "Name0");
        EXPECT_EQ(map.Count(), static_cast<std::size_t>(count));

        // Two removals, then two adds: the second removed position is taken first.
        EXPECT_TRUE(map.Remove("name0"));
        EXPECT_FALSE(map.Remove("name0"));
        EXPECT_TRUE(map.Remove(name(count - 1)));
        EXPECT_FALSE(map.Contains("Name0"));
        EXPECT_EQ(map.Find("Name0"), nullptr);
        EXPECT_TRUE(map.TryAdd("First", -1));
        EXPECT_TRUE(map.TryAdd("Second", -2));
        expected.back() = "First";
        expected.front() = "Second";
        EXPECT_EQ(keys(map), expected);
        EXPECT_EQ(*map.Find("second"), -2);

        // Growing well past the limit after the removals keeps the order and every entry findable.
        for (int i = 0; i < 20; ++i) {
            EXPECT_TRUE(map.TryAdd("More" + std::to_string(i), 100 + i));
            expected.push_back("More" + std::to_string(i));
        }
        EXPECT_EQ(keys(map), expected);
        for (int i = 0; i < 20; ++i) EXPECT_EQ(*map.Find("more" + std::to_string(i)), 100 + i);

        const Names copy = map;
        EXPECT_EQ(keys(copy), expected);
        EXPECT_EQ(*copy.Find("FIRST"), -1);
        map.Clear();
        EXPECT_TRUE(map.Empty());
        EXPECT_EQ(map.Find("First"), nullptr);
        EXPECT_EQ(copy.Count(), expected.size());
    }
}

// Adds and removals in turn, many more than the index holds at once, so that removed entries'
// places are refiled and the index is rebuilt several times: the map answers like a plain list of
// slots that takes the most recently vacated slot first.
TEST(InsertionOrderedMap, ChurnKeepsEveryEntryFindableAndTheSlotOrder) {
    InsertionOrderedMap<std::uint64_t, int> map;
    std::vector<std::optional<std::pair<std::uint64_t, int>>> slots;
    std::vector<std::size_t> vacated;
    std::uint64_t next = 1;
    for (int round = 0; round < 4000; ++round) {
        const bool remove = round % 3 == 2;
        if (remove) {
            // Remove a present key, chosen by the round.
            std::size_t at = (static_cast<std::size_t>(round) * 7919) % slots.size();
            while (!slots[at]) at = (at + 1) % slots.size();
            ASSERT_TRUE(map.Remove(slots[at]->first));
            slots[at].reset();
            vacated.push_back(at);
        } else {
            const std::uint64_t key = next++ * 16;  // spaced like object addresses
            ASSERT_TRUE(map.TryAdd(key, round));
            if (!vacated.empty()) {
                slots[vacated.back()].emplace(key, round);
                vacated.pop_back();
            } else {
                slots.emplace_back(std::in_place, key, round);
            }
        }
    }
    std::vector<std::uint64_t> expected;
    for (const auto& slot : slots) {
        if (!slot) continue;
        expected.push_back(slot->first);
        ASSERT_NE(map.Find(slot->first), nullptr);
        EXPECT_EQ(*map.Find(slot->first), slot->second);
    }
    std::vector<std::uint64_t> order;
    map.ForEach([&](std::uint64_t key, int) { order.push_back(key); });
    EXPECT_EQ(order, expected);
    EXPECT_EQ(map.Count(), expected.size());
    for (std::uint64_t key = 16; key < next * 16; key += 16) {
        const bool present = std::find(expected.begin(), expected.end(), key) != expected.end();
        EXPECT_EQ(map.Contains(key), present) << key;
    }
    EXPECT_FALSE(map.Contains(8));
}

// The map as its order is documented: a list of slots in which an add takes the most recently
// vacated slot, else a new one after the last.
template <typename Map>
class SlotModel {
public:
    void add(Map& map, std::uint64_t key, int value) {
        ASSERT_TRUE(map.TryAdd(key, value)) << key;
        if (vacated_.empty()) {
            slots_.emplace_back(std::in_place, key, value);
        } else {
            slots_[vacated_.back()].emplace(key, value);
            vacated_.pop_back();
        }
    }
    void remove(Map& map, std::uint64_t key) {
        ASSERT_TRUE(map.Remove(key)) << key;
        const auto at = std::find_if(slots_.begin(), slots_.end(),
                                     [&](const auto& slot) { return slot && slot->first == key; });
        ASSERT_NE(at, slots_.end());
        at->reset();
        vacated_.push_back(static_cast<std::size_t>(at - slots_.begin()));
        removed_.push_back(key);
    }
    std::vector<std::uint64_t> present() const {
        std::vector<std::uint64_t> out;
        for (const auto& slot : slots_) {
            if (slot) out.push_back(slot->first);
        }
        return out;
    }
    // Same order and count, every present key found with its value, no removed key found.
    void expectSame(const Map& map) const {
        std::vector<std::uint64_t> order;
        map.ForEach([&](std::uint64_t key, int) { order.push_back(key); });
        ASSERT_EQ(order, present());
        ASSERT_EQ(map.Count(), order.size());
        for (const auto& slot : slots_) {
            if (!slot) continue;
            const int* value = map.Find(slot->first);
            ASSERT_NE(value, nullptr) << slot->first;
            ASSERT_EQ(*value, slot->second) << slot->first;
        }
        for (const std::uint64_t key : removed_) {
            if (std::find(order.begin(), order.end(), key) == order.end()) {
                ASSERT_FALSE(map.Contains(key)) << key;
            }
        }
    }

private:
    std::vector<std::optional<std::pair<std::uint64_t, int>>> slots_;
    std::vector<std::size_t> vacated_;
    std::vector<std::uint64_t> removed_;
};

// Sends every key to one of `Homes` hash values, so that the index is made of long runs of words
// with the same home and hash bits, told apart only by comparing keys. No value is 0: the home of 1
// lies well inside the table, so that a long run wraps past the table's end.
template <std::uint64_t Homes>
struct FewHomes {
    std::size_t operator()(std::uint64_t key) const { return static_cast<std::size_t>(1 + key % Homes); }
};

// Fills an indexed map, removes its keys in a scrambled order (the first, last and middle words of
// runs), checking every other key after each removal, then adds the removed keys back and new ones.
template <typename Hash>
void removeAndAddBack(std::uint64_t keyCount) {
    using Map = InsertionOrderedMap<std::uint64_t, int, Hash>;
    Map map;
    SlotModel<Map> model;
    for (std::uint64_t key = 1; key <= keyCount; ++key) model.add(map, key * 8, static_cast<int>(key));
    model.expectSame(map);
    std::vector<std::uint64_t> removed;
    for (std::uint64_t step = 0; step < keyCount * 2 / 3; ++step) {
        const std::uint64_t key = (step * 37 % keyCount + 1) * 8;  // 37 is prime to every count used
        model.remove(map, key);
        removed.push_back(key);
        model.expectSame(map);
    }
    for (std::size_t i = 0; i < removed.size(); i += 2) model.add(map, removed[i], -static_cast<int>(i));
    for (std::uint64_t key = keyCount + 1; key <= keyCount + removed.size(); ++key) model.add(map, key * 8, 0);
    model.expectSame(map);
}

TEST(InsertionOrderedMap, RemovalsAmongCollidingKeysLeaveEveryOtherKeyFindable) {
    {
        SCOPED_TRACE("one home");
        removeAndAddBack<FewHomes<1>>(150);
    }
    {
        SCOPED_TRACE("three homes");
        removeAndAddBack<FewHomes<3>>(300);
    }
    {
        SCOPED_TRACE("sixty-four homes");
        removeAndAddBack<FewHomes<64>>(500);
    }
    {
        SCOPED_TRACE("keys' own hash");
        removeAndAddBack<std::hash<std::uint64_t>>(2000);
    }
}

// The index grows as the map does and as Reserve asks, never below what the map holds, keeping
// every key findable and the order, including the vacated slots an add takes next.
TEST(InsertionOrderedMap, GrowsAndReservesWithoutLosingKeysOrOrder) {
    using Map = InsertionOrderedMap<std::uint64_t, int>;
    Map map;
    SlotModel<Map> model;
    for (std::uint64_t key = 1; key <= 5000; ++key) {
        model.add(map, key << 20, static_cast<int>(key));  // keys that differ in high bits only
        if (key <= 40 || (key & (key - 1)) == 0) model.expectSame(map);
    }
    model.expectSame(map);

    Map reserved;
    SlotModel<Map> reservedModel;
    for (std::uint64_t key = 1; key <= 50; ++key) reservedModel.add(reserved, key, 0);
    for (std::uint64_t key = 10; key <= 19; ++key) reservedModel.remove(reserved, key);
    reserved.Reserve(20);  // less than the slots held
    reservedModel.expectSame(reserved);
    reserved.Reserve(1000);
    reservedModel.expectSame(reserved);
    for (std::uint64_t key = 100; key <= 1300; ++key) reservedModel.add(reserved, key, 1);
    reservedModel.expectSame(reserved);

    Map empty;
    empty.Reserve(64);
    EXPECT_FALSE(empty.Contains(0));
    EXPECT_FALSE(empty.Remove(0));
    EXPECT_TRUE(empty.TryAdd(0, 7));
    EXPECT_EQ(*empty.Find(0), 7);
}

// Names compared without regard to case, short ones and ones longer than the hash's buffer, in a map
// large enough to be indexed: any spelling finds and removes an entry, and a name added back under
// another spelling takes the vacated slot and keeps that spelling.
TEST(InsertionOrderedMap, IndexedNamesIgnoreCaseAtEveryLength) {
    Names map;
    std::vector<std::string> expected;
    for (int i = 0; i < 60; ++i) {
        const std::string key = i % 2 ? name(i) : "Block_" + std::string(70, 'x') + std::to_string(i);
        ASSERT_TRUE(map.TryAdd(key, i));
        expected.push_back(key);
    }
    const auto swapCase = [](std::string text) {
        for (char& c : text) {
            if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
            else if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        }
        return text;
    };
    for (int i = 0; i < 60; ++i) {
        ASSERT_NE(map.Find(swapCase(expected[i])), nullptr) << expected[i];
        EXPECT_EQ(*map.Find(swapCase(expected[i])), i);
        EXPECT_FALSE(map.TryAdd(swapCase(expected[i]), -1));
    }
    EXPECT_FALSE(map.Contains("Block_" + std::string(70, 'x') + "1"));  // a long name never added

    EXPECT_TRUE(map.Remove(swapCase(expected[10])));
    EXPECT_TRUE(map.Remove(swapCase(expected[21])));
    EXPECT_FALSE(map.Contains(expected[10]));
    EXPECT_TRUE(map.TryAdd(swapCase(expected[10]), 100));
    EXPECT_TRUE(map.TryAdd("Late", 101));
    expected[21] = swapCase(expected[10]);
    expected[10] = "Late";
    EXPECT_EQ(keys(map), expected);
    EXPECT_EQ(*map.FindKey(expected[10]), "Late");
    EXPECT_EQ(*map.FindKey(swapCase(expected[21])), expected[21]);
}

// A copy has an index of its own: changing either map leaves the other as it was. A map moved from
// is empty and can be filled again.
TEST(InsertionOrderedMap, CopiesAreIndependentAndAMovedFromMapIsEmpty) {
    using Map = InsertionOrderedMap<std::uint64_t, int>;
    Map original;
    SlotModel<Map> originalModel;
    for (std::uint64_t key = 1; key <= 40; ++key) originalModel.add(original, key, static_cast<int>(key));
    originalModel.remove(original, 5);

    Map copy = original;
    SlotModel<Map> copyModel = originalModel;
    copyModel.remove(copy, 7);
    copyModel.add(copy, 1000, 1);  // takes the slot of 7 in the copy only
    for (std::uint64_t key = 2000; key < 2100; ++key) copyModel.add(copy, key, 2);
    originalModel.add(original, 3000, 3);  // takes the slot of 5 in the original only
    originalModel.expectSame(original);
    copyModel.expectSame(copy);
    EXPECT_FALSE(original.Contains(1000));
    EXPECT_FALSE(copy.Contains(3000));

    Map assigned;
    for (std::uint64_t key = 1; key <= 500; ++key) assigned.TryAdd(key * 3, 0);
    assigned = original;
    originalModel.expectSame(assigned);
    EXPECT_TRUE(assigned.Remove(3000));
    EXPECT_TRUE(original.Contains(3000));

    Map moved = std::move(copy);
    copyModel.expectSame(moved);
    EXPECT_TRUE(copy.Empty());  // NOLINT(bugprone-use-after-move): the state after a move is documented
    EXPECT_FALSE(copy.Contains(1000));
    for (std::uint64_t key = 1; key <= 20; ++key) EXPECT_TRUE(copy.TryAdd(key, 0));
    EXPECT_EQ(copy.Count(), 20u);
    EXPECT_TRUE(copy.Contains(20));
}

// A value whose move throws when asked to, as copying an entry in may.
struct Fragile {
    int value = 0;
    bool throwOnMove = false;
    Fragile(int v, bool fail) : value(v), throwOnMove(fail) {}
    Fragile(const Fragile&) = default;
    Fragile(Fragile&& other) : value(other.value) {
        if (other.throwOnMove) throw std::runtime_error("move");
    }
};

// An add that throws while the entry is copied in leaves the map as it was, at the adds that make
// the index, grow it or reuse a vacated slot, and the key can be added afterwards.
TEST(InsertionOrderedMap, AnAddThatThrowsLeavesTheMapAsItWas) {
    for (const int count : {3, 8, 12, 24, 40}) {
        for (const bool vacate : {false, true}) {
            SCOPED_TRACE(std::to_string(count) + (vacate ? " after a removal" : ""));
            InsertionOrderedMap<std::uint64_t, Fragile> map;
            std::vector<std::uint64_t> expected;
            for (int i = 0; i < count; ++i) {
                ASSERT_TRUE(map.TryAdd(static_cast<std::uint64_t>(i) * 16, Fragile(i, false)));
                expected.push_back(static_cast<std::uint64_t>(i) * 16);
            }
            if (vacate) {
                ASSERT_TRUE(map.Remove(16));
                expected.erase(expected.begin() + 1);
            }
            const auto order = [&] {
                std::vector<std::uint64_t> out;
                map.ForEach([&](std::uint64_t key, const Fragile&) { out.push_back(key); });
                return out;
            };
            EXPECT_THROW(map.TryAdd(999, Fragile(-1, true)), std::runtime_error);
            EXPECT_FALSE(map.Contains(999));
            EXPECT_EQ(order(), expected);
            EXPECT_EQ(map.Count(), expected.size());
            for (const std::uint64_t key : expected) ASSERT_NE(map.Find(key), nullptr) << key;

            EXPECT_TRUE(map.TryAdd(999, Fragile(-1, false)));
            if (vacate) {
                expected.insert(expected.begin() + 1, 999);
            } else {
                expected.push_back(999);
            }
            EXPECT_EQ(order(), expected);
            EXPECT_EQ(map.Find(999)->value, -1);
        }
    }
}

// Sends every key to one home, and throws for the key it is told to.
struct PoisonedHash {
    static inline std::optional<std::uint64_t> poisoned;
    std::size_t operator()(std::uint64_t key) const {
        if (poisoned == key) throw std::runtime_error("hash");
        return 1;
    }
};

// A removal re-hashes the keys it moves back; when that throws the removal still happens, and the
// map, without its index until the next add, finds every key.
TEST(InsertionOrderedMap, ARemovalWhoseHashThrowsStillRemovesTheKey) {
    using Map = InsertionOrderedMap<std::uint64_t, int, PoisonedHash>;
    Map map;
    SlotModel<Map> model;
    for (std::uint64_t key = 1; key <= 30; ++key) model.add(map, key, static_cast<int>(key));
    PoisonedHash::poisoned = 6;  // in the run after 1, so moving the run back hashes it
    model.remove(map, 1);
    model.expectSame(map);
    PoisonedHash::poisoned.reset();
    model.add(map, 100, 100);
    model.add(map, 101, 101);
    model.remove(map, 15);
    model.expectSame(map);
}

}  // namespace

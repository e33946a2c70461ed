#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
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

}  // namespace

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "draftel/dwg/templates/HandleSet.h"

using Draftel::IO::Templates::HandleSet;

namespace {

// Handles 1..count in a scrambled order, each offered twice; the set keeps the first of each.
std::vector<std::uint64_t> offer(HandleSet& set, std::uint64_t count) {
    std::vector<std::uint64_t> kept;
    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t handle = (i * 7) % count + 1;
        EXPECT_TRUE(set.Add(handle));
        kept.push_back(handle);
        EXPECT_FALSE(set.Add(kept.front()));
        EXPECT_FALSE(set.Add(handle));
    }
    return kept;
}

// Sizes on both sides of the point where the set starts to keep a hash index.
TEST(HandleSet, KeepsEachHandleOnceInTheOrderOfFirstInsertionAtEverySize) {
    for (const std::uint64_t count : {0u, 1u, 16u, 17u, 100u, 5000u}) {
        SCOPED_TRACE(count);
        HandleSet set;
        const auto kept = offer(set, count);
        EXPECT_EQ(set.Values(), kept);
        EXPECT_EQ(set.Count(), kept.size());
        EXPECT_EQ(set.Empty(), count == 0);
        for (const auto handle : kept) EXPECT_TRUE(set.Contains(handle));
        EXPECT_FALSE(set.Contains(count + 1));

        // A copy answers like the original, and grows on its own.
        HandleSet copy = set;
        EXPECT_EQ(copy.Values(), kept);
        for (const auto handle : kept) EXPECT_FALSE(copy.Add(handle));
        EXPECT_TRUE(copy.Add(count + 1));
        EXPECT_FALSE(set.Contains(count + 1));
        copy = set;
        EXPECT_FALSE(copy.Contains(count + 1));
        EXPECT_EQ(copy.Values(), kept);
    }
}

// Handle 0 and the largest handles are members like any other, before and after the set keeps an
// index, with or without room reserved ahead.
TEST(HandleSet, ZeroAndTheLargestHandlesAreMembersLikeAnyOther) {
    for (const bool reserved : {false, true}) {
        SCOPED_TRACE(reserved ? "reserved" : "grown");
        HandleSet set;
        if (reserved) set.Reserve(300);
        std::vector<std::uint64_t> kept;
        for (std::uint64_t i = 0; i < 300; ++i) {
            const std::uint64_t handle = i % 3 == 0 ? i / 3 : UINT64_MAX - i;
            ASSERT_TRUE(set.Add(handle)) << handle;
            kept.push_back(handle);
            for (const std::uint64_t held : {kept.front(), kept.back(), kept[kept.size() / 2]}) {
                EXPECT_FALSE(set.Add(held)) << held;
                EXPECT_TRUE(set.Contains(held)) << held;
            }
        }
        EXPECT_EQ(set.Values(), kept);
        EXPECT_FALSE(set.Contains(100));
        EXPECT_FALSE(set.Contains(UINT64_MAX - 300));
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "draftel/dwg/readers/DwgHandleReader.h"
#include "draftel/dwg/readers/ObjectLocations.h"

namespace {

using Draftel::IO::DWG::ObjectLocations;

// Every listed handle finds its own offset, and nothing else is found, whatever the handles: a long
// run (which the table spreads), handles far apart, the largest handle and handle 0.
TEST(ObjectLocations, EveryListedHandleFindsItsOffsetAndNoOtherIsFound) {
    struct Case {
        const char* name;
        std::map<std::uint64_t, std::int64_t> map;
        std::vector<std::uint64_t> unlisted;
    };
    std::map<std::uint64_t, std::int64_t> run;
    for (std::uint64_t h = 1; h <= 5000; ++h) run[h] = static_cast<std::int64_t>(h * 7);
    std::map<std::uint64_t, std::int64_t> spread;
    for (std::uint64_t h = 1; h < (std::uint64_t{1} << 60); h <<= 3) spread[h] = -static_cast<std::int64_t>(h % 977);
    const Case cases[] = {
        {"empty", {}, {0, 1, 2}},
        {"run", run, {0, 5001, 10000}},
        {"spread", spread, {3, 5, 1u << 20}},
        {"extremes", {{0, 11}, {UINT64_MAX, 12}, {1, 13}}, {2, UINT64_MAX - 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Draftel::IO::DWG::ObjectMap pairs(c.map.begin(), c.map.end());
        const ObjectLocations locations(pairs);
        EXPECT_EQ(locations.Size(), c.map.size());
        for (const auto& [handle, offset] : c.map) {
            const std::int64_t* found = locations.Find(handle);
            ASSERT_NE(found, nullptr) << handle;
            EXPECT_EQ(*found, offset) << handle;
        }
        for (const std::uint64_t handle : c.unlisted) EXPECT_EQ(locations.Find(handle), nullptr) << handle;
    }
}

// A record marked read stays read and keeps its offset; its neighbours and unlisted handles are not
// marked, and marking an unlisted handle changes nothing.
TEST(ObjectLocations, MarkingReadTouchesOnlyThatListedHandle) {
    std::map<std::uint64_t, std::int64_t> map;
    for (std::uint64_t h = 10; h < 40; ++h) map[h] = static_cast<std::int64_t>(h + 100);
    const Draftel::IO::DWG::ObjectMap pairs(map.begin(), map.end());
    ObjectLocations locations(pairs);
    for (const auto& entry : map) EXPECT_FALSE(locations.IsRead(entry.first));

    locations.MarkRead(20);
    locations.MarkRead(20);
    locations.MarkRead(5);
    EXPECT_TRUE(locations.IsRead(20));
    EXPECT_EQ(*locations.Find(20), 120);
    EXPECT_FALSE(locations.IsRead(19));
    EXPECT_FALSE(locations.IsRead(21));
    EXPECT_FALSE(locations.IsRead(5));
    EXPECT_EQ(locations.Find(5), nullptr);
}

}  // namespace

/*
 * Checks OptionalHandle against std::optional<std::uint64_t> as the reference: one test builds a
 * handle from each sample and asks both the same questions, the other follows a single handle
 * through assignment and reset.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "draftel/dwg/templates/OptionalHandle.h"

namespace {

using Draftel::IO::Templates::OptionalHandle;

// Whatever it is made from, the packed handle answers as the std::optional it stands for: emptiness,
// value, fallback, comparison and the way back; handle 0 and the largest handle are values like any.
TEST(OptionalHandle, AnswersAsTheOptionalItStandsFor) {
    const std::optional<std::uint64_t> cases[] = {std::nullopt, 0, 1, 0x1234, UINT64_MAX};
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected ? std::to_string(*expected) : "empty");
        const OptionalHandle handle(expected);
        EXPECT_EQ(handle.has_value(), expected.has_value());
        EXPECT_EQ(static_cast<bool>(handle), expected.has_value());
        // 77 is none of the samples, so the fallback cannot be mistaken for a stored value.
        EXPECT_EQ(handle.value_or(77), expected.value_or(77));
        EXPECT_EQ(static_cast<std::optional<std::uint64_t>>(handle), expected);
        EXPECT_TRUE(handle == expected);
        EXPECT_EQ(handle == std::nullopt, !expected.has_value());
        if (expected) {
            EXPECT_EQ(*handle, *expected);
            EXPECT_EQ(handle.value(), *expected);
            EXPECT_TRUE(handle == *expected);
            EXPECT_FALSE(handle == OptionalHandle());
        } else {
            EXPECT_THROW(handle.value(), std::bad_optional_access);
            // Handle 0 is a real value, so an empty handle must not compare equal to it.
            EXPECT_FALSE(handle == std::uint64_t{0});
        }
        // Covers all 25 ordered pairs, including empty against empty, which are equal, and empty
        // against 0, which are not.
        for (const auto& other : cases) EXPECT_EQ(handle == OptionalHandle(other), expected == other);
    }
}

TEST(OptionalHandle, AssigningAndResettingChangeOnlyTheHandle) {
    OptionalHandle handle;
    handle = 5;
    EXPECT_EQ(handle, std::uint64_t{5});
    handle = std::nullopt;
    EXPECT_FALSE(handle.has_value());
    // An optional holding 0 must leave the handle filled, unlike the std::nullopt assigned before
    // it.
    handle = std::optional<std::uint64_t>(0);
    EXPECT_TRUE(handle.has_value());
    EXPECT_EQ(*handle, 0u);
    handle.reset();
    EXPECT_EQ(handle, OptionalHandle());
}

}  // namespace

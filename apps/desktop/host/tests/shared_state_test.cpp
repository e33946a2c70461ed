/*
 * Checks that PendingOpen hands its stored path to the first take() and nothing to the second.
 */
#include "core/shared_state.h"

#include <gtest/gtest.h>

namespace tarnvale {
namespace {

TEST(PendingOpen, GivesThePathOnceThenNothing) {
  PendingOpen pending(std::string("/docs/a.tv"));
  EXPECT_EQ(pending.take(), std::optional<std::string>("/docs/a.tv"));
  EXPECT_EQ(pending.take(), std::nullopt);
}

}  // namespace
}  // namespace tarnvale

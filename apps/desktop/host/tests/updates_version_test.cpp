// Version order decides between "no update", an update and a refused downgrade.
#include "commands/updates/release_version.h"

#include <gtest/gtest.h>

namespace tarnvale {
namespace {

// Parses pairs of version texts and compares them, then gives the parser texts it must refuse.
// Both tests go through parse_release_version, whose result is empty for a refused text, so the
// first test asserts both sides before it dereferences them.
TEST(ReleaseVersion, OrdersReleasesAndPreReleases) {
  const std::vector<std::tuple<std::string, std::string, int>> cases = {
      {"0.1.26", "0.1.26", 0},        {"0.1.27", "0.1.26", 1},       {"0.1.9", "0.1.10", -1},
      {"0.2.0", "0.1.99", 1},         {"1.0.0", "0.99.99", 1},       {"v0.1.26", "0.1.26", 0},
      {"1.0.0-rc.1", "1.0.0", -1},    {"1.0.0-rc.2", "1.0.0-rc.10", -1}, {"1.0.0-alpha", "1.0.0-1", 1},
      {"1.0.0-alpha", "1.0.0-alpha.1", -1}, {"1.0.0+build.5", "1.0.0", 0}, {"10.0.0", "9.0.0", 1}};
  for (const auto& [a, b, expected] : cases) {
    auto left = parse_release_version(a);
    auto right = parse_release_version(b);
    ASSERT_TRUE(left && right) << a << " " << b;
    const int order = compare_release_versions(*left, *right);
    // Reduces the result to -1, 0 or 1, so the comparison may return an int of any size: 5 gives 1
    // - 0 = 1.
    EXPECT_EQ((order > 0) - (order < 0), expected) << a << " vs " << b;
  }
}

TEST(ReleaseVersion, RefusesTextThatIsNoVersion) {
  for (const char* text : {"", "1", "1.2", "1.2.3.4", "01.2.3", "1.2.x", "1.2.3-", "1.2.3-a..b", "1.2.3-01",
                           " 1.2.3", "1.2.3 ", "-1.2.3", "1.2.3+", "99999999999999999999.0.0"}) {
    EXPECT_FALSE(parse_release_version(text)) << '"' << text << '"';
  }
}

}  // namespace
}  // namespace tarnvale

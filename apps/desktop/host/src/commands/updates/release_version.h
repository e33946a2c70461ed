// Release version numbers ("0.1.26", "1.2.0-rc.1"): major.minor.patch, an optional pre-release after
// "-" and optional build text after "+", which takes no part in the order.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarnvale {

struct ReleaseVersion {
  unsigned long long major = 0;
  unsigned long long minor = 0;
  unsigned long long patch = 0;
  std::vector<std::string> pre_release;  // dot-separated identifiers; empty for a release
};

// None for text that is not such a version (a leading "v" is allowed).
std::optional<ReleaseVersion> parse_release_version(std::string_view text);

// True when both texts are versions and name the same one: the optional leading "v" is no part of
// the version, so a manifest that says "v0.2.0" and a package whose version file says "0.2.0" agree.
// The build text counts here, unlike in the order: a package must be the very build announced.
bool same_release_version(std::string_view a, std::string_view b);

// Negative, zero or positive as `a` is older than, the same as or newer than `b`. A pre-release is
// older than the release it leads to.
int compare_release_versions(const ReleaseVersion& a, const ReleaseVersion& b);

}  // namespace tarnvale

/*
 * Parses version texts, orders the parsed values and tests two texts for naming the same build.
 * Parsing works from the right: build text is cut off at the first "+", the pre-release at the
 * first "-", and what remains must be three numbers. The build text is checked but not stored, so
 * ordering cannot see it and same_release_version compares the texts instead. There is no shared
 * state, and split parts are views into the caller's text.
 */
#include "commands/updates/release_version.h"

#include <algorithm>
#include <charconv>

namespace tarnvale {

namespace {

bool all_digits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A numeric part: digits without a leading zero (except "0" itself).
std::optional<unsigned long long> version_number(std::string_view text) {
  if (!all_digits(text) || (text.size() > 1 && text.front() == '0')) return std::nullopt;
  unsigned long long value = 0;
  // Digits too large for the type are reported as an error, so such a version is refused rather
  // than wrapped.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// Letters, digits and "-" only. A purely numeric identifier may not have a leading zero: "0" and
// "01a" pass, "01" does not.
bool pre_release_identifier(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-';
    if (!ok) return false;
  }
  return !(all_digits(text) && text.size() > 1 && text.front() == '0');
}

// Empty parts are kept, and empty text gives one empty part, so "1..0" and "1.0.0-" are refused by
// the checks on the parts.
std::vector<std::string_view> split_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start));
    if (dot == std::string_view::npos) return parts;
    start = dot + 1;
  }
}

// Numbers are compared as text, so their length has no limit. This relies on parsing having
// refused leading zeros: "9" sorts before "10" because it is shorter, and equal lengths compare
// digit by digit.
int compare_identifiers(const std::string& a, const std::string& b) {
  const bool a_number = all_digits(a);
  const bool b_number = all_digits(b);
  if (a_number && b_number) {
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
  }
  if (a_number != b_number) return a_number ? -1 : 1;  // numbers sort before words
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

std::string_view without_v(std::string_view text) {
  if (!text.empty() && (text.front() == 'v' || text.front() == 'V')) text.remove_prefix(1);
  return text;
}

}  // namespace

bool same_release_version(std::string_view a, std::string_view b) {
  // Text comparison is enough because leading zeros are refused, leaving one spelling per version
  // apart from the "v".
  return parse_release_version(a) && parse_release_version(b) && without_v(a) == without_v(b);
}

std::optional<ReleaseVersion> parse_release_version(std::string_view text) {
  text = without_v(text);
  // Must come before the search for "-", since build text may contain one: "1.0.0+a-b" has no
  // pre-release.
  if (const std::size_t plus = text.find('+'); plus != std::string_view::npos) {
    const std::string_view build = text.substr(plus + 1);
    for (std::string_view part : split_dots(build)) {
      // The second test lets numeric build parts keep leading zeros, as in "+001".
      if (!pre_release_identifier(part) && !all_digits(part)) return std::nullopt;
    }
    text = text.substr(0, plus);
  }
  ReleaseVersion version;
  if (const std::size_t dash = text.find('-'); dash != std::string_view::npos) {
    for (std::string_view part : split_dots(text.substr(dash + 1))) {
      if (!pre_release_identifier(part)) return std::nullopt;
      version.pre_release.emplace_back(part);
    }
    text = text.substr(0, dash);
  }
  const auto core = split_dots(text);
  if (core.size() != 3) return std::nullopt;
  auto major = version_number(core[0]);
  auto minor = version_number(core[1]);
  auto patch = version_number(core[2]);
  if (!major || !minor || !patch) return std::nullopt;
  version.major = *major;
  version.minor = *minor;
  version.patch = *patch;
  return version;
}

int compare_release_versions(const ReleaseVersion& a, const ReleaseVersion& b) {
  if (a.major != b.major) return a.major < b.major ? -1 : 1;
  if (a.minor != b.minor) return a.minor < b.minor ? -1 : 1;
  if (a.patch != b.patch) return a.patch < b.patch ? -1 : 1;
  // With both lists empty the versions are equal; with one empty, the pre-release side is older.
  if (a.pre_release.empty() || b.pre_release.empty()) {
    if (a.pre_release.empty() == b.pre_release.empty()) return 0;
    return a.pre_release.empty() ? 1 : -1;
  }
  const std::size_t common = std::min(a.pre_release.size(), b.pre_release.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (int order = compare_identifiers(a.pre_release[i], b.pre_release[i]); order != 0) return order;
  }
  // All shared identifiers are equal here, so the shorter list is older: "rc" comes before "rc.1".
  if (a.pre_release.size() == b.pre_release.size()) return 0;
  return a.pre_release.size() < b.pre_release.size() ? -1 : 1;
}

}  // namespace tarnvale

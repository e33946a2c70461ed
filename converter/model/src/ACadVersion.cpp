/*
 * Turns versions into their member names and back by searching one table in order, so a new
 * version needs just one new row for both directions.
 */
#include "draftel/ACadVersion.h"

#include <array>
#include <utility>

namespace Draftel {

namespace {
// The size must match the rows: a smaller one does not compile, and a larger one leaves rows with
// a null name that the loops would read.
constexpr std::array<std::pair<ACadVersion, const char*>, 19> versionNames{{
    {ACadVersion::Unknown, "Unknown"}, {ACadVersion::MC0_0, "MC0_0"},   {ACadVersion::AC1_2, "AC1_2"},
    {ACadVersion::AC1_4, "AC1_4"},     {ACadVersion::AC1_50, "AC1_50"}, {ACadVersion::AC2_10, "AC2_10"},
    {ACadVersion::AC1002, "AC1002"},   {ACadVersion::AC1003, "AC1003"}, {ACadVersion::AC1004, "AC1004"},
    {ACadVersion::AC1006, "AC1006"},   {ACadVersion::AC1009, "AC1009"}, {ACadVersion::AC1012, "AC1012"},
    {ACadVersion::AC1014, "AC1014"},   {ACadVersion::AC1015, "AC1015"}, {ACadVersion::AC1018, "AC1018"},
    {ACadVersion::AC1021, "AC1021"},   {ACadVersion::AC1024, "AC1024"}, {ACadVersion::AC1027, "AC1027"},
    {ACadVersion::AC1032, "AC1032"},
}};
}  // namespace

std::string ToString(ACadVersion version) {
    for (const auto& [value, name] : versionNames) {
        if (value == version) return name;
    }
    // A value without a row becomes its decimal number, which TryParseVersionMember does not read
    // back.
    return std::to_string(static_cast<int>(version));
}

namespace detail {
// Shared with the name parser: the member of that exact name, if any.
bool TryParseVersionMember(const std::string& name, ACadVersion& version) {
    // The match is case-sensitive, so "ac1015" is not found; on failure version keeps what the
    // caller had in it.
    for (const auto& [value, member] : versionNames) {
        if (name == member) {
            version = value;
            return true;
        }
    }
    return false;
}
}  // namespace detail

}  // namespace Draftel

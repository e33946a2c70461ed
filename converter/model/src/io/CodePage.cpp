/*
 * Answers whether a number belongs to a fixed list of code pages, by binary search in a sorted
 * constant table. Being listed says nothing about whether an encoding for the page can be had.
 */
#include "draftel/io/CodePage.h"

#include <algorithm>
#include <array>

namespace Vexutil::Text {

namespace {
// New numbers must go in at their sorted place, and the array size must grow with them. A size
// larger than the list would fill the end with zeros, which breaks the ascending order and stops
// the build at the assertion below.
constexpr std::array<std::int32_t, 140> memberNumbers{0, 37, 437, 708, 720, 737, 775, 850, 852, 855, 857, 860, 861, 862, 863, 864, 865, 866, 869, 870, 874, 875, 932, 936, 949, 950, 1026, 1047, 1140, 1141, 1142, 1143, 1144, 1145, 1146, 1147, 1148, 1149, 1200, 1201, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1361, 10000, 10001, 10002, 10003, 10004, 10005, 10006, 10007, 10008, 10010, 10017, 10021, 10029, 10079, 10081, 10082, 12000, 12001, 20000, 20001, 20002, 20003, 20004, 20005, 20105, 20106, 20107, 20108, 20127, 20261, 20269, 20273, 20277, 20278, 20280, 20284, 20285, 20290, 20297, 20420, 20423, 20424, 20833, 20838, 20866, 20871, 20880, 20905, 20924, 20932, 20936, 20949, 21025, 21866, 28591, 28592, 28593, 28594, 28595, 28596, 28597, 28598, 28599, 28600, 28603, 28605, 29001, 38598, 50220, 50221, 50222, 50225, 50227, 51932, 51936, 51949, 52936, 54936, 57002, 57003, 57004, 57005, 57006, 57007, 57008, 57009, 57010, 57011, 65000, 65001};
}  // namespace

// Ascending, so that a member is found by halving: every text of a drawing record asks.
static_assert(std::is_sorted(memberNumbers.begin(), memberNumbers.end()));

// Needs about eight comparisons for the 140 entries. Zero is a member, while 500 and 858 are not.
bool IsCodePageMember(std::int32_t number) {
    return std::binary_search(memberNumbers.begin(), memberNumbers.end(), number);
}

}  // namespace Vexutil::Text

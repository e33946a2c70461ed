#pragma once

#include <cstdint>
#include <string>

namespace Draftel {

// Drawing format versions; only AC1012 to AC1032 are read, the older codes are refused.
enum class ACadVersion : std::int16_t {
    Unknown = -1,
    MC0_0 = 0,
    AC1_2 = 1,
    AC1_4 = 2,
    AC1_50 = 3,
    AC2_10 = 4,
    AC1002 = 5,
    AC1003 = 6,
    AC1004 = 7,
    AC1006 = 8,
    AC1009 = 9,
    AC1012 = 19,
    AC1014 = 21,
    AC1015 = 23,
    AC1018 = 25,
    AC1021 = 27,
    AC1024 = 29,
    AC1027 = 31,
    AC1032 = 33,
};

// The member name ("AC1015"); a value that names no member prints as its number.
std::string ToString(ACadVersion version);

}  // namespace Draftel

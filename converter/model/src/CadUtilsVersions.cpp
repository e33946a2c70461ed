/*
 * Converts raw values into the model's own types and back: version names to version values,
 * calendar dates to day numbers, and line-weight bytes to line weights. The functions are
 * independent of each other and keep no state. Input that cannot be understood ends in Unknown or
 * Default instead of an exception.
 */
#include <cctype>
#include <charconv>
#include <cmath>
#include <string>

#include "draftel/CadUtils.h"

namespace Draftel {

namespace detail {
bool TryParseVersionMember(const std::string& name, ACadVersion& version);
}

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
}  // namespace

// The text is first brought into the spelling of an enumeration member, upper case with '_' for
// '.', and looked up by name. Only when that fails is it tried as a number, so " +25 " becomes the
// value 25. The number is not checked against the members that exist.
ACadVersion CadUtils::GetVersionFromName(std::string_view name) {
    std::string text;
    text.reserve(name.size());
    for (char c : name) {
        const char replaced = c == '.' ? '_' : c;
        text.push_back((replaced >= 'a' && replaced <= 'z') ? static_cast<char>(replaced - 'a' + 'A') : replaced);
    }
    ACadVersion version = ACadVersion::Unknown;
    if (detail::TryParseVersionMember(text, version)) return version;

    // A decimal number reads as the enumeration's value (surrounding blanks allowed).
    std::string_view digits(text);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.front()))) digits.remove_prefix(1);
    while (!digits.empty() && std::isspace(static_cast<unsigned char>(digits.back()))) digits.remove_suffix(1);
    // std::from_chars takes a minus sign but no plus sign, so the plus has to go first.
    if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
    const std::size_t firstDigit = (!digits.empty() && digits.front() == '-') ? 1 : 0;
    // Catches blank text and a lone sign, which the digit loop would let through.
    if (digits.size() <= firstDigit) return ACadVersion::Unknown;
    for (std::size_t i = firstDigit; i < digits.size(); ++i) {
        if (!isDigit(digits[i])) return ACadVersion::Unknown;
    }
    std::int16_t number = 0;
    const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), number);
    // A number outside 16 bits, such as 40000, fails here and does not wrap round.
    if (result.ec != std::errc() || result.ptr != digits.data() + digits.size()) return ACadVersion::Unknown;
    return static_cast<ACadVersion>(number);
}

// The day number changes at midnight, and the time of day is its fraction: 2000-01-01 00:00 gives
// 2451545.0, and noon gives 2451545.5.
double CadUtils::ToJulianCalendar(const DateTime& date) {
    int year = date.Year;
    int month = date.Month;
    const double fraction = date.Day + date.Hour / 24.0 + date.Minute / 1440.0 +
                            (date.Second + date.Millisecond / 1000.0) / 86400.0;
    // January and February count as months 13 and 14 of the year before, which puts the leap day
    // at the end of the counted year. For 2000-01-01 this gives year 1999, month 13, b = -13, c =
    // 730134 and e = 428.
    if (month < 3) {
        year -= 1;
        month += 12;
    }
    const int a = year / 100;
    const int b = 2 - a + a / 4;
    const double c = year >= 0 ? std::trunc(365.25 * year) : std::trunc(365.25 * year - 0.75);
    const double e = std::trunc(30.6001 * (month + 1));
    return b + c + e + 1720995 + fraction;
}

DateTime CadUtils::FromJulianCalendar(double date) {
    const double z = std::floor(date);
    const double dayFraction = date - z;
    double a = z;
    // 2299161 is 15 October 1582, the first Gregorian day; from there on the dropped century leap
    // days are added back. For 2451545, alpha is 15 and a is 2451558, which leads to 2000-01-01.
    if (z >= 2299161) {
        const double alpha = std::floor((z - 1867216.25) / 36524.25);
        a = z + 1 + alpha - std::floor(alpha / 4);
    }
    const double b = a + 1524;
    const double c = std::floor((b - 122.1) / 365.25);
    const double d = std::floor(365.25 * c);
    const double e = std::floor((b - d) / 30.6001);
    DateTime result;
    result.Day = static_cast<int>(b - d - std::floor(30.6001 * e));
    result.Month = static_cast<int>(e < 14 ? e - 1 : e - 13);
    result.Year = static_cast<int>(result.Month > 2 ? c - 4716 : c - 4715);
    auto millis = static_cast<long long>(std::llround(dayFraction * 86400000.0));
    // Rounding can reach a full day, which would give hour 24; the time then stays at 23:59:59.999
    // and the date is not moved.
    if (millis >= 86400000) millis = 86399999;
    result.Hour = static_cast<int>(millis / 3600000);
    result.Minute = static_cast<int>(millis / 60000 % 60);
    result.Second = static_cast<int>(millis / 1000 % 60);
    result.Millisecond = static_cast<int>(millis % 1000);
    return result;
}

// Values below 24 are positions in the table, so 7 gives W25 and the order of the entries must
// stay. Of the rest only 28 to 30 have a meaning of their own; 24 to 27 and 31 upwards become
// Default.
LineWeightType CadUtils::ToValue(std::uint8_t value) {
    static constexpr LineWeightType weights[24] = {
        LineWeightType::W0,   LineWeightType::W5,   LineWeightType::W9,   LineWeightType::W13,
        LineWeightType::W15,  LineWeightType::W18,  LineWeightType::W20,  LineWeightType::W25,
        LineWeightType::W30,  LineWeightType::W35,  LineWeightType::W40,  LineWeightType::W50,
        LineWeightType::W53,  LineWeightType::W60,  LineWeightType::W70,  LineWeightType::W80,
        LineWeightType::W90,  LineWeightType::W100, LineWeightType::W106, LineWeightType::W120,
        LineWeightType::W140, LineWeightType::W158, LineWeightType::W200, LineWeightType::W211,
    };
    if (value < 24) return weights[value];
    switch (value) {
        case 28:
        case 29: return LineWeightType::ByLayer;
        case 30: return LineWeightType::ByBlock;
        default: return LineWeightType::Default;
    }
}

}  // namespace Draftel

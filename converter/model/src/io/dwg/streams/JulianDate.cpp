/*
 * Turns DWG day and millisecond pairs into a local DateTime or a TimeSpan. A date goes from day
 * number to Unix seconds, through the system time zone to wall-clock seconds, then gets its
 * milliseconds and is split into calendar fields. Values that do not fit yield a default DateTime
 * or a zero TimeSpan instead of an exception.
 */
#include "JulianDate.h"

#include <ctime>
#include <limits>
#include <optional>

namespace Draftel::IO::DWG::Internal {
namespace {

constexpr std::int64_t secondsPerDay = 86400;
constexpr std::int64_t unixEpochJulianDay = 2440588;  // the Julian day that begins at noon of 1970-01-01
// 0001-01-01 00:00:00 and 9999-12-31 23:59:59 as seconds from the Unix epoch.
constexpr std::int64_t firstSecond = -62135596800;
constexpr std::int64_t lastSecond = 253402300799;

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
std::int64_t daysFromCivil(std::int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the end.
    y -= m <= 2;
    // An era is 400 years, or 146097 days. Taking 399 from a negative year makes the division
    // round down, which keeps yoe in 0 to 399.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const auto yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // The constant moves day 0 to 1970-01-01: that date gives era 4 and doe 135080, and 584388 +
    // 135080 - 719468 = 0.
    return era * 146097 + static_cast<std::int64_t>(doe) - 719468;
}

struct Civil {
    std::int64_t year;
    unsigned month;
    unsigned day;
};

Civil civilFromDays(std::int64_t z) {
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const auto doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out leap days before dividing by 365, so the last day of a leap year
    // does not spill into the next.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    // mp counts months from March: 0 is March, 10 is January.
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned d = doy - (153 * mp + 2) / 5 + 1;
    const unsigned m = mp < 10 ? mp + 3 : mp - 9;
    return {static_cast<std::int64_t>(yoe) + era * 400 + (m <= 2), m, d};
}

// The local wall-clock time of an instant, as seconds from 1970-01-01 00:00 of that wall clock.
std::optional<std::int64_t> localWallSeconds(std::int64_t unixSeconds) {
    // localtime_r is not required to read the zone settings itself, so tzset runs once before its
    // first use.
    static const bool zoneLoaded = (tzset(), true);
    (void)zoneLoaded;
    const auto instant = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    if (localtime_r(&instant, &local) == nullptr) return std::nullopt;
    // tm_year counts from 1900 and tm_mon from 0.
    const std::int64_t days = daysFromCivil(static_cast<std::int64_t>(local.tm_year) + 1900,
                                            static_cast<unsigned>(local.tm_mon + 1),
                                            static_cast<unsigned>(local.tm_mday));
    return days * secondsPerDay + local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec;
}

DateTime fromWallMilliseconds(std::int64_t milliseconds) {
    // Both divisions round down, so the remainders are never negative: -1 gives second -1 and
    // millisecond 999, that is 1969-12-31 23:59:59.999.
    const std::int64_t seconds = milliseconds >= 0 ? milliseconds / 1000 : (milliseconds - 999) / 1000;
    const auto millisecond = static_cast<int>(milliseconds - seconds * 1000);
    const std::int64_t days = seconds >= 0 ? seconds / secondsPerDay : (seconds - secondsPerDay + 1) / secondsPerDay;
    const auto secondOfDay = static_cast<int>(seconds - days * secondsPerDay);
    const Civil date = civilFromDays(days);
    return DateTime{static_cast<int>(date.year), static_cast<int>(date.month), static_cast<int>(date.day),
                    secondOfDay / 3600, secondOfDay / 60 % 60, secondOfDay % 60, millisecond};
}

bool representable(std::int64_t wallSeconds) { return wallSeconds >= firstSecond && wallSeconds <= lastSecond; }

}  // namespace

DateTime JulianDateToLocalTime(std::int32_t day, std::int32_t milliseconds) {
    // The day number's noon less half a day: the start of the civil day, from which the milliseconds
    // count (so day + milliseconds / 86400000 is the Julian date the DXF header shows).
    const std::int64_t unixSeconds = (static_cast<std::int64_t>(day) - unixEpochJulianDay) * secondsPerDay;
    if (!representable(unixSeconds)) return DateTime{};
    const auto wall = localWallSeconds(unixSeconds);
    // The zone offset can push an instant near either end out of range, so the wall time is
    // checked as well.
    if (!wall || !representable(*wall)) return DateTime{};
    std::int64_t wallMilliseconds = *wall * 1000;
    if (milliseconds >= 0) {
        // Added after the zone conversion, so the offset in force at the start of the day applies
        // to the whole day.
        wallMilliseconds += milliseconds;
        if (!representable(wallMilliseconds / 1000)) return DateTime{};
    }
    return fromWallMilliseconds(wallMilliseconds);
}

// One day and 1000 ms give 864000000000 + 10000000 ticks.
TimeSpan DaysAndMillisecondsToTimeSpan(std::int32_t days, std::int32_t milliseconds) {
    if (days < 0 || milliseconds < 0) return TimeSpan::zero();
    constexpr std::int64_t ticksPerMillisecond = 10'000;
    constexpr std::int64_t ticksPerDay = secondsPerDay * 1000 * ticksPerMillisecond;
    constexpr std::int64_t maxTicks = std::numeric_limits<std::int64_t>::max();
    const std::int64_t millisecondTicks = static_cast<std::int64_t>(milliseconds) * ticksPerMillisecond;
    // Checked before multiplying, which would otherwise overflow; the largest day count that
    // passes is 10675199.
    if (days > maxTicks / ticksPerDay) return TimeSpan::zero();
    const std::int64_t dayTicks = static_cast<std::int64_t>(days) * ticksPerDay;
    // Compares against the room left, since the sum itself could overflow.
    if (dayTicks > maxTicks - millisecondTicks) return TimeSpan::zero();
    return TimeSpan(dayTicks + millisecondTicks);
}

}  // namespace Draftel::IO::DWG::Internal

/*
 * Reads the system clock as local or universal time and converts local dates to universal ones.
 * Both paths go through the C library's tm structure and share the helper that turns it back into
 * a DateTime. Milliseconds travel separately, since tm has no field for them.
 */
#include "draftel/DateTime.h"

#include <chrono>
#include <ctime>

namespace Draftel {

namespace {
// The calendar fields of `time`, the milliseconds left as `base` has them.
DateTime withCalendarOf(DateTime base, const std::tm& time) {
    // tm counts years from 1900 and months from 0, so 2024-03 is held as 124 and 2.
    base.Year = time.tm_year + 1900;
    base.Month = time.tm_mon + 1;
    base.Day = time.tm_mday;
    base.Hour = time.tm_hour;
    base.Minute = time.tm_min;
    base.Second = time.tm_sec;
    return base;
}

DateTime currentTime(bool universal) {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
    if (universal) {
        gmtime_r(&seconds, &local);
    } else {
        localtime_r(&seconds, &local);
    }
    DateTime result;
    // Before 1970 the remainder is negative; adding 1000 brings it into 0 to 999.
    result.Millisecond = static_cast<int>(millis < 0 ? millis + 1000 : millis);
    return withCalendarOf(result, local);
}
}  // namespace

DateTime DateTime::Now() { return currentTime(false); }

DateTime DateTime::UtcNow() { return currentTime(true); }

DateTime DateTime::LocalToUniversal() const {
    std::tm local{};
    local.tm_year = Year - 1900;
    local.tm_mon = Month - 1;
    local.tm_mday = Day;
    local.tm_hour = Hour;
    local.tm_min = Minute;
    local.tm_sec = Second;
    // A negative value lets mktime find out from the time zone rules whether summer time applies
    // on that date.
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    std::tm universal{};
    // When the conversion fails, the date comes back unchanged, still in local time.
    if (seconds == static_cast<std::time_t>(-1) || gmtime_r(&seconds, &universal) == nullptr) return *this;
    return withCalendarOf(*this, universal);
}

}  // namespace Draftel

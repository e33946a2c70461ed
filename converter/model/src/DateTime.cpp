#include "draftel/DateTime.h"

#include <chrono>
#include <ctime>

namespace Draftel {

namespace {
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
    result.Year = local.tm_year + 1900;
    result.Month = local.tm_mon + 1;
    result.Day = local.tm_mday;
    result.Hour = local.tm_hour;
    result.Minute = local.tm_min;
    result.Second = local.tm_sec;
    result.Millisecond = static_cast<int>(millis < 0 ? millis + 1000 : millis);
    return result;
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
    local.tm_isdst = -1;
    const std::time_t seconds = std::mktime(&local);
    std::tm universal{};
    if (seconds == static_cast<std::time_t>(-1) || gmtime_r(&seconds, &universal) == nullptr) return *this;
    DateTime result = *this;
    result.Year = universal.tm_year + 1900;
    result.Month = universal.tm_mon + 1;
    result.Day = universal.tm_mday;
    result.Hour = universal.tm_hour;
    result.Minute = universal.tm_min;
    result.Second = universal.tm_sec;
    return result;
}

}  // namespace Draftel

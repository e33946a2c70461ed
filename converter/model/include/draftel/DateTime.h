#pragma once

namespace Draftel {

// A calendar date and time of day without a time zone of its own (drawings store local times).
struct DateTime {
    int Year = 1;
    int Month = 1;
    int Day = 1;
    int Hour = 0;
    int Minute = 0;
    int Second = 0;
    int Millisecond = 0;

    // The current local time, to the millisecond.
    static DateTime Now();
    // The current UTC time, to the millisecond.
    static DateTime UtcNow();
    // This local time of the machine's time zone as UTC; a time the zone cannot place is returned
    // unchanged.
    DateTime LocalToUniversal() const;

    friend bool operator==(const DateTime&, const DateTime&) = default;
};

}  // namespace Draftel

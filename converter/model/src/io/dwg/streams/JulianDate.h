#pragma once

#include <cstdint>

#include "draftel/DateTime.h"
#include "draftel/io/dwg/streams/IDwgStreamReader.h"

namespace Draftel::IO::DWG::Internal {

// A DWG date (Julian day number and milliseconds) as the machine's local time: the start of the
// civil day of that day number ((day - 2440588) days after the Unix epoch), in the local time zone,
// plus the milliseconds when they are not negative. A date outside 0001-01-01 to 9999-12-31 gives 0001-01-01 00:00:00.
DateTime JulianDateToLocalTime(std::int32_t day, std::int32_t milliseconds);

// Days plus milliseconds; a negative part or a sum beyond what the tick count holds gives zero.
TimeSpan DaysAndMillisecondsToTimeSpan(std::int32_t days, std::int32_t milliseconds);

}  // namespace Draftel::IO::DWG::Internal

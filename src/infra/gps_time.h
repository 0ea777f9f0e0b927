// GPS time: a continuous count of seconds from 6 January 1980 00:00 UTC, given by receivers
// as a week number and the seconds of that week. It runs ahead of UTC by the leap seconds
// inserted into UTC since then (18 s since 1 January 2017); the table holds them all.
#pragma once

#include "infra/date_time.h"

namespace kelvano {

// Day 29226 is 6 January 1980, the start of GPS time, counted from 30 December 1899.
inline constexpr double kGpsEpochDay = 29226;

// GPS minus UTC in seconds at the GPS date-time `gps` (0 before the first leap second).
int GpsMinusUtcSeconds(TDateTime gps);

// The UTC date-time of a GPS week and seconds of week (the leap seconds taken off).
TDateTime GpsWeekSecondsToUtc(double week, double secondsOfWeek);

}  // namespace kelvano

// The local time zone, through the C library: its rules come from the system's zone database
// (the TZ variable, else /etc/localtime on Linux; the zone settings on Windows). The C
// library's zone functions (localtime, mktime) share the library's zone state. Every call
// from this program goes through TimeZoneLock, so that reports made in several threads can
// ask for local times (and the race checker sees why that is safe).
#pragma once

#include <ctime>
#include <mutex>

#include "infra/date_time.h"

namespace kelvano {

std::mutex& TimeZoneLock();

// Local standard time minus UTC at the moment `utc`, in seconds, whatever daylight saving says
// then; `ok` false when the C library cannot tell.
double StandardTimeBiasSeconds(std::time_t utc, bool& ok);

// Local time minus UTC in minutes (+120 two hours ahead) in force at the UTC date-time `utc`,
// daylight saving included, by the zone's rules for that date (not today's offset). 0 for a
// value that is no date or a moment the C library cannot convert.
int UtcOffsetMinutesAt(TDateTime utc);

// The same for a moment given in local time. At a daylight-saving change, a local time that
// does not exist or occurs twice takes one of the two offsets around the change.
int UtcOffsetMinutesAtLocal(TDateTime local);

}  // namespace kelvano

// The C library's time-zone functions (localtime, mktime) share the library's time-zone
// state. Every call from this program goes through TimeZoneLock, so that reports made in
// several threads can ask for local times (and the race checker sees why that is safe).
#pragma once

#include <ctime>
#include <mutex>

namespace kelvano {

std::mutex& TimeZoneLock();

// Local standard time minus UTC at the moment `utc`, in seconds, whatever daylight saving says
// then; `ok` false when the C library cannot tell.
double StandardTimeBiasSeconds(std::time_t utc, bool& ok);

}  // namespace kelvano

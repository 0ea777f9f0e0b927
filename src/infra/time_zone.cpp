#include "infra/time_zone.h"

#include <cmath>

namespace kelvano {

namespace {

// Local minus UTC at `moment`, in seconds; false when the C library cannot convert it.
bool OffsetSecondsAt(std::time_t moment, long& offset) {
  std::tm local{};
  const std::lock_guard<std::mutex> hold(TimeZoneLock());
#ifdef _WIN32
  std::tm utc{};
  if (localtime_s(&local, &moment) != 0 || gmtime_s(&utc, &moment) != 0) return false;
  int dayDiff = local.tm_yday - utc.tm_yday;
  if (local.tm_year != utc.tm_year) dayDiff = local.tm_year > utc.tm_year ? 1 : -1;
  offset = dayDiff * 86400L + (local.tm_hour - utc.tm_hour) * 3600L +
           (local.tm_min - utc.tm_min) * 60L + (local.tm_sec - utc.tm_sec);
#else
  if (!localtime_r(&moment, &local)) return false;
  offset = local.tm_gmtoff;
#endif
  return true;
}

}  // namespace

int UtcOffsetMinutesAt(TDateTime utc) {
  if (!IsValidDateTime(utc)) return 0;
  // To the millisecond first: a day fraction is rarely exact, and a whole second read as
  // a hair before it would take the offset before a change that happens on that second.
  const double seconds = std::floor(std::round(DateTimeToUnixSeconds(utc) * 1000) / 1000);
  long offset = 0;
  if (!OffsetSecondsAt(static_cast<std::time_t>(seconds), offset)) return 0;
  // Zones of the last centuries are whole minutes; older local mean times are rounded.
  return static_cast<int>(std::lround(offset / 60.0));
}

int UtcOffsetMinutesAtLocal(TDateTime local) {
  // The offset of the local time read as UTC is right except within the offset of a change;
  // taken again at the UTC moment it gives, it is the offset in force then.
  const int guess = UtcOffsetMinutesAt(local);
  return UtcOffsetMinutesAt(local - guess / 1440.0);
}

}  // namespace kelvano

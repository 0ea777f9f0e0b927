#include "infra/gps_time.h"

#include <array>

namespace kelvano {

namespace {

struct TLeapSecond {
  int year, month;  // UTC takes the new count from 00:00 UTC on the first day of this month
  int gpsMinusUtc;  // seconds from then on
};

// The leap seconds since 1980 (IERS Bulletin C). A new one is announced half a year ahead:
// add its row here.
constexpr std::array<TLeapSecond, 18> kLeapSeconds{{
    {1981, 7, 1},  {1982, 7, 2},  {1983, 7, 3},  {1985, 7, 4},  {1988, 1, 5},  {1990, 1, 6},
    {1991, 1, 7},  {1992, 7, 8},  {1993, 7, 9},  {1994, 7, 10}, {1996, 1, 11}, {1997, 7, 12},
    {1999, 1, 13}, {2006, 1, 14}, {2009, 1, 15}, {2012, 7, 16}, {2015, 7, 17}, {2017, 1, 18},
}};

}  // namespace

int GpsMinusUtcSeconds(TDateTime gps) {
  // The GPS time of each change, worked out once: midnight UTC of the first day, plus the
  // new difference.
  static const std::array<TDateTime, kLeapSeconds.size()> kChanges = [] {
    std::array<TDateTime, kLeapSeconds.size()> changes{};
    for (std::size_t i = 0; i < kLeapSeconds.size(); ++i) {
      const TLeapSecond& leap = kLeapSeconds[i];
      changes[i] = EncodeDate(leap.year, leap.month, 1) + leap.gpsMinusUtc / 86400.0;
    }
    return changes;
  }();
  int seconds = 0;
  for (std::size_t i = 0; i < kLeapSeconds.size(); ++i) {
    if (gps < kChanges[i]) break;
    seconds = kLeapSeconds[i].gpsMinusUtc;
  }
  return seconds;
}

TDateTime GpsWeekSecondsToUtc(double week, double secondsOfWeek) {
  const TDateTime gps = week * 7.0 + kGpsEpochDay + secondsOfWeek / 86400.0;
  if (!IsValidDateTime(gps)) return gps;  // no date stays no date
  return gps - GpsMinusUtcSeconds(gps) / 86400.0;
}

}  // namespace kelvano

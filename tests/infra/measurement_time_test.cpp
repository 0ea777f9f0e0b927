// Measurement times: GPS time to UTC with the leap seconds of the moment, and UTC to local
// time with the zone's offset on the measurement's own date.
#include <gtest/gtest.h>

#include "infra/date_time.h"
#include "infra/gps_time.h"
#include "infra/time_zone.h"
#include "support/scoped_time_zone.h"

namespace kelvano {
namespace {

using test::ScopedTimeZone;

constexpr double kSecond = 1.0 / 86400;

TDateTime Gps(int year, int month, int day, int hour, int minute, int second) {
  return EncodeDateTime(year, month, day, hour, minute, second);
}

TEST(GpsTime, LeapSecondsInForce) {
  struct Case {
    TDateTime gps;
    int leapSeconds;
  };
  const Case cases[] = {
      {Gps(1980, 1, 6, 0, 0, 0), 0},
      {Gps(1981, 6, 30, 23, 59, 59), 0},
      {Gps(1981, 7, 1, 0, 0, 1), 1},  // 00:00:00 UTC is 00:00:01 GPS
      {Gps(1999, 1, 1, 0, 0, 12), 12},
      {Gps(1999, 1, 1, 0, 0, 13), 13},
      {Gps(2014, 11, 8, 13, 29, 3), 16},
      {Gps(2016, 12, 31, 23, 59, 59), 17},
      {Gps(2017, 1, 1, 0, 0, 17), 17},
      {Gps(2017, 1, 1, 0, 0, 18), 18},
      {Gps(2023, 7, 27, 16, 14, 58), 18},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GpsMinusUtcSeconds(c.gps + 1e-9), c.leapSeconds) << FormatShortDateTime(c.gps);
}

TEST(GpsTime, WeekAndSecondsToUtc) {
  struct Case {
    double week, seconds;
    TDateTime utc;
  };
  const Case cases[] = {
      {0, 0, EncodeDateTime(1980, 1, 6, 0, 0, 0)},
      // Week 2272 began on Sunday 23 July 2023; 404098 s is Thursday 16:14:58 GPS time.
      {2272, 404098, EncodeDateTime(2023, 7, 27, 16, 14, 40)},
      {2000, 0, EncodeDateTime(2018, 5, 5, 23, 59, 42)},
      {1898, 201600, EncodeDateTime(2016, 5, 24, 7, 59, 43)},
  };
  for (const Case& c : cases)
    EXPECT_NEAR(GpsWeekSecondsToUtc(c.week, c.seconds), c.utc, 1e-3 * kSecond)
        << c.week << " " << c.seconds;
  // A week no date can hold stays no date.
  EXPECT_FALSE(IsValidDateTime(GpsWeekSecondsToUtc(1e18, 0)));
}

TEST(TimeZone, OffsetOfTheMomentItselfNotOfToday) {
  const ScopedTimeZone warsaw("Europe/Warsaw");
  struct Case {
    TDateTime utc;
    int minutes;
    bool localTimeOnce;  // the local time occurs once (not in the hour winter time repeats)
  };
  const Case cases[] = {
      {EncodeDateTime(2023, 7, 27, 16, 14, 40), 120, true},
      {EncodeDateTime(2023, 1, 27, 16, 14, 40), 60, true},
      {EncodeDateTime(2023, 3, 26, 0, 59, 59), 60, true},  // summer time from 01:00 UTC
      {EncodeDateTime(2023, 3, 26, 1, 0, 0), 120, true},
      {EncodeDateTime(2023, 10, 29, 0, 59, 59), 120, false},  // winter time from 01:00 UTC
      {EncodeDateTime(2023, 10, 29, 1, 0, 0), 60, false},
      {EncodeDateTime(2023, 10, 29, 2, 0, 0), 60, true},
      {EncodeDateTime(1998, 1, 16, 4, 33, 9), 60, true},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UtcOffsetMinutesAt(c.utc), c.minutes) << FormatShortDateTime(c.utc);
    if (c.localTimeOnce) {
      EXPECT_EQ(UtcOffsetMinutesAtLocal(c.utc + c.minutes / 1440.0), c.minutes)
          << FormatShortDateTime(c.utc);
    }
  }
  // The measurement of the issue: 16:14:40 UTC on 27 July 2023 is 18:14:40 in Warsaw.
  EXPECT_EQ(FormatShortDateTime(UtcToLocal(GpsWeekSecondsToUtc(2272, 404098))),
            "2023-07-27 18:14:40");
  EXPECT_EQ(UtcOffsetMinutesAt(1e300), 0);  // no date
}

TEST(TimeZone, OtherZonesAndZonesWithoutDaylightSaving) {
  {
    const ScopedTimeZone newYork("America/New_York");
    EXPECT_EQ(UtcOffsetMinutesAt(EncodeDateTime(2023, 7, 27, 16, 0, 0)), -240);
    EXPECT_EQ(UtcOffsetMinutesAt(EncodeDateTime(2023, 1, 27, 16, 0, 0)), -300);
  }
  const ScopedTimeZone utc("UTC0");
  EXPECT_EQ(UtcOffsetMinutesAt(EncodeDateTime(2023, 7, 27, 16, 0, 0)), 0);
  EXPECT_EQ(UtcOffsetMinutesAtLocal(EncodeDateTime(2023, 7, 27, 16, 0, 0)), 0);
}

}  // namespace
}  // namespace kelvano

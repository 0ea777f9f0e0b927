// Date-times as days since 1899-12-30: encoding, decoding, formatting, ISO 8601.
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "infra/date_time.h"
#include "infra/text_utils.h"

namespace kelvano {
namespace {

TEST(DateTime, EncodeDateTable) {
  // Day 0 is 1899-12-30, so 1900-01-01 is 2 and earlier dates are negative, down to -693593 for
  // 0001-01-01. Each row is checked in both directions.
  const struct {
    int y, m, d;
    double days;
  } cases[] = {
      {1899, 12, 30, 0}, {1899, 12, 31, 1}, {1900, 1, 1, 2},     {1899, 12, 29, -1},
      {1970, 1, 1, 25569}, {2000, 2, 29, 36585}, {2024, 5, 17, 45429}, {1, 1, 1, -693593},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(EncodeDate(c.y, c.m, c.d), c.days) << c.y << "-" << c.m << "-" << c.d;
    int y, m, d;
    DecodeDate(c.days, y, m, d);
    EXPECT_EQ(y, c.y);
    EXPECT_EQ(m, c.m);
    EXPECT_EQ(d, c.d);
  }
}

TEST(DateTime, InvalidDatesThrow) {
  EXPECT_THROW(EncodeDate(2023, 2, 29), std::invalid_argument);
  EXPECT_THROW(EncodeDate(2024, 13, 1), std::invalid_argument);
  EXPECT_THROW(EncodeDate(2024, 1, 0), std::invalid_argument);
  TDateTime t = 0;
  // 1900 is divisible by 100 but not by 400, so it has no 29 February, while 2000 has one. The Try
  // form reports this through its result instead of throwing.
  EXPECT_FALSE(TryEncodeDate(1900, 2, 29, t));
  EXPECT_TRUE(TryEncodeDate(2000, 2, 29, t));
  EXPECT_THROW(EncodeTime(24, 0, 0), std::invalid_argument);
}

TEST(DateTime, TimeOfDay) {
  TDateTime t = EncodeDate(2024, 5, 17) + EncodeTime(13, 45, 30, 250);
  int h, n, s, ms;
  DecodeTime(t, h, n, s, ms);
  EXPECT_EQ(h, 13);
  EXPECT_EQ(n, 45);
  EXPECT_EQ(s, 30);
  EXPECT_EQ(ms, 250);
  // Before the epoch the fraction still counts forwards from midnight.
  DecodeTime(-1.25, h, n, s, ms);
  // -1.25 is day -1, which is 29 December, plus a quarter of a day: 06:00, not 18:00 of the day
  // before.
  EXPECT_EQ(h, 6);
  int y, m, d;
  DecodeDate(-1.25, y, m, d);
  EXPECT_EQ(d, 29);
  // Below zero the time has to be subtracted from the day number: -1 - 0.25. Simply adding
  // EncodeDate and EncodeTime would give -0.75, which is 18:00.
  EXPECT_DOUBLE_EQ(EncodeDateTime(1899, 12, 29, 6, 0, 0), -1.25);
}

TEST(DateTime, TimeRoundingUpToMidnightCarriesIntoNextDay) {
  // This is less than a microsecond before midnight, so rounding to milliseconds reaches 24:00.
  // The date must move on too, or the text would show midnight at the start of the 17th.
  TDateTime t = EncodeDate(2024, 5, 17) + 0.99999999999;
  EXPECT_EQ(FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", t), "2024-05-18 00:00:00.000");
}

// The clock and calendar texts are what FormatDateTime gives for their formats.
TEST(DateTime, TimeOfDayAndDayMonthYearAsFormatted) {
  // The list covers both ends of the calendar, fractions just below a full second, day 0 and a
  // negative value, where the two routes could most easily round or carry differently.
  const TDateTime cases[] = {EncodeDateTime(2024, 5, 14, 8, 5, 9), EncodeDateTime(1, 1, 1, 0, 0, 0),
                             EncodeDateTime(9999, 12, 31, 23, 59, 59, 999),
                             EncodeDateTime(2021, 6, 15, 23, 59, 59, 600), 0.0, -1.5};
  for (const TDateTime t : cases) {
    EXPECT_EQ(FormatTimeOfDay(t), FormatDateTime("hh:nn:ss", t)) << t;
    EXPECT_EQ(FormatDayMonthYear(t), FormatDateTime("dd-mm-yyyy", t)) << t;
  }
  EXPECT_EQ(FormatTimeOfDay(std::nan("")), "");
  EXPECT_EQ(FormatDayMonthYear(1e9), "");
}

TEST(DateTime, FormatTokens) {
  // Month, day, hour, minute and second all differ and have one digit, so a mixed-up token or a
  // missing leading zero shows in the text.
  TDateTime t = EncodeDateTime(2024, 5, 7, 8, 9, 3, 45);
  const struct {
    const char* format;
    const char* expected;
  } cases[] = {
      {"dd-mm-yyyy", "07-05-2024"},
      {"d.m.yy", "7.5.24"},
      {"hh:mm:ss", "08:09:03"},       // "mm" after "hh" is minutes
      {"h:n:s", "8:9:3"},
      {"yyyy-mm-dd hh:nn:ss.zzz", "2024-05-07 08:09:03.045"},
      {"hh:mm dd.mm", "08:09 07.05"},
      {"HH:NN", "08:09"},
      {"'at' hh", "at 08"},
      {"yyyymmdd_hhnnss", "20240507_080903"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.format, t), c.expected) << c.format;
  EXPECT_EQ(FormatShortDateTime(t), "2024-05-07 08:09:03");
}

// A time worked out from a damaged record (a GPS week of 1e308) is no date: nothing is
// printed for it, and reading it is well defined.
TEST(DateTime, OutOfRangeValuesAreNoDate) {
  const double huge = 1e308;
  // huge * 10 overflows to infinity. 2958466 is the day after 9999-12-31 and -693594 the day
  // before 0001-01-01, so both limits are tested from just outside. 9.3e18 is beyond the range of
  // a 64-bit integer, where a plain conversion would be undefined.
  for (double t : {huge, -huge, huge * 10, -huge * 10, std::nan(""), 2958466.0, -693594.0,
                   9.3e18, -9.3e18}) {
    EXPECT_FALSE(IsValidDateTime(t)) << t;
    EXPECT_EQ(FormatDateTime("dd-mm-yyyy hh:nn:ss", t), "") << t;
    // Starting at -1 shows that the decoders really store a result: for a value that is no date
    // they give day 0 at midnight, packed below as 18991230 and 0.
    int y = -1, mo = -1, d = -1, h = -1, mi = -1, s = -1, ms = -1;
    DecodeDate(t, y, mo, d);
    DecodeTime(t, h, mi, s, ms);
    EXPECT_EQ(y * 10000 + mo * 100 + d, 18991230) << t;
    EXPECT_EQ(h + mi + s + ms, 0) << t;
  }
  // Still valid, although it is below EncodeDate(1, 1, 1): the fraction counts forwards, so
  // -693593.5 is noon on that first day.
  EXPECT_EQ(FormatDateTime("dd-mm-yyyy", EncodeDate(1, 1, 1) - 0.5), "01-01-0001");
  EXPECT_EQ(FormatDateTime("dd-mm-yyyy hh:nn", EncodeDateTime(9999, 12, 31, 23, 59, 0)),
            "31-12-9999 23:59");
  // Adding the offset must not turn a value out of range into a printable date.
  for (double week : {1e308, -1e308, 1e18, -1e18, -1e9}) {
    EXPECT_EQ(FormatDateTime("dd-mm-yyyy", UtcToLocal(week * 7.0 + 29226.0, 60)), "") << week;
  }
  // -0.25 plus 60 minutes is -0.2083. UtcToLocal adds a whole day to a negative result, giving
  // 0.7917, which is 19:00 on day 0.
  EXPECT_EQ(FormatDateTime("dd-mm-yyyy hh:nn", UtcToLocal(-0.25, 60)), "30-12-1899 19:00");
}

TEST(DateTime, NowIsRecent) {
  // The limits are wide on purpose: they catch a wrong epoch or unit without depending on when the
  // test runs.
  TDateTime now = Now();
  EXPECT_GT(now, EncodeDate(2020, 1, 1));
  EXPECT_LT(now, EncodeDate(2200, 1, 1));
}

TEST(ParseIso8601, Table) {
  // Results are in UTC, so an offset is subtracted: 14:00+02:00 is 12:00, and 01:00+02 falls at
  // 23:00 the day before, day - 1/24. Text without an offset is taken as UTC.
  const double day = EncodeDate(2024, 5, 17);
  const struct {
    const char* text;
    double expected;
  } cases[] = {
      {"2024-05-17", day},
      {"2024-05-17T12:00:00Z", day + 0.5},
      {"2024-05-17T12:00:00", day + 0.5},
      {"2024-05-17T14:00:00+02:00", day + 0.5},
      {"2024-05-17T10:30:00-01:30", day + 0.5},
      {"2024-05-17T12:00:00.500Z", day + 0.5 + 0.5 / 86400},
      {"2024-05-17 12:00", day + 0.5},
      {"20240517T120000Z", day + 0.5},
      {"2024-05-17T01:00:00+02", day - 1.0 / 24},
  };
  for (const auto& c : cases) {
    EXPECT_NEAR(ParseIso8601(c.text), c.expected, 1e-9) << c.text;
  }
}

TEST(ParseIso8601, RejectsOtherText) {
  // The whole text has to match: a lone "+" without hours or extra words after a complete time are
  // refused rather than ignored.
  for (const char* text : {"", "2024", "2024-13-01", "2024-02-30", "17.05.2024", "2024-05-17T25:00",
                           "2024-05-17Tx", "2024-05-17T12:00:00+", "2024-05-17T12:00:00 junk"}) {
    EXPECT_THROW(ParseIso8601(text), std::invalid_argument) << text;
  }
}

}  // namespace
}  // namespace kelvano

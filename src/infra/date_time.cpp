// Date-times as days since 1899-12-30. Before that day the whole part counts backwards while
// the fraction still gives the time of day forwards (-1.25 is 1899-12-29 06:00), as the field
// software's platform has always stored them.
#include "infra/date_time.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "infra/text_utils.h"
#include "infra/time_zone.h"

namespace kelvano {

namespace {

constexpr long long kMsPerDay = 86400000LL;
constexpr long long kUnixEpochDays = 25569;  // 1970-01-01 as a day number

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at the very end of it.
  y -= m <= 2;
  // A 400-year era has 146097 days. Integer division rounds towards zero, so a negative year is
  // shifted by 399 first to round down; that keeps yoe within 0..399.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // With March as month 0, (153 * month + 2) / 5 gives the days before a month: 0 for March, 31
  // for April, 61 for May, 92 for June.
  const unsigned doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // 719468 moves the zero point from 0000-03-01 to 1970-01-01. That date itself has era 4, yoe
  // 369, doy 306 and doe 135080: 584388 + 135080 - 719468 = 0.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// The inverse of DaysFromCivil, going through the same eras and March-based years.
void CivilFromDays(long long z, int& year, int& month, int& day) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // Takes the leap days out before dividing by 365. Day 1460, the leap day that closes the first
  // four years, gives (1460 - 1) / 365 = 3; a plain division would already say year 4.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = static_cast<long long>(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February were counted with the March-based year before, so the calendar year is
  // one higher.
  year = static_cast<int>(y + (month <= 2));
}

// The calendar day number and the milliseconds of the day, a time that rounds up to
// 24:00 carried into the next day. A value outside the calendar's years 1..9999 (or not a
// number) gives day 0 at midnight: the callers show it as no date at all.
void SplitDateTime(TDateTime t, long long& dayNumber, long long& ms) {
  if (!IsValidDateTime(t)) {
    dayNumber = 0;
    ms = 0;
    return;
  }
  if (t >= 0) {
    // Rounding the whole value at once carries by itself: 1.9999999999 becomes 172800000 ms, which
    // is day 2 at midnight.
    long long total = std::llround(t * static_cast<double>(kMsPerDay));
    dayNumber = total / kMsPerDay;
    ms = total % kMsPerDay;
    return;
  }
  // Truncation, not floor, because the fraction runs forwards here: -1.25 splits into day -1 and
  // 0.25, which is 21600000 ms or 06:00.
  double whole = std::trunc(t);
  dayNumber = static_cast<long long>(whole);
  ms = std::llround(std::fabs(t - whole) * static_cast<double>(kMsPerDay));
  // The fraction was rounded apart from the day, so a full day has to be carried by hand. The next
  // day is one up here too: -1.9999999999 becomes day 0, midnight.
  if (ms >= kMsPerDay) {
    ms -= kMsPerDay;
    dayNumber += 1;
  }
}

std::string Pad(long long v, int width) {
  std::string out;
  AppendZeroPadded(out, v, width);
  return out;
}

// Reads exactly `count` digits and moves pos past them. On a short text or another character it
// throws and leaves pos where it was; ParseIso8601 turns that exception into its own message.
int ReadDigits(std::string_view s, size_t& pos, size_t count) {
  if (pos + count > s.size()) throw std::invalid_argument("not a digit");
  int v = 0;
  for (size_t i = 0; i < count; ++i) {
    char c = s[pos + i];
    if (c < '0' || c > '9') throw std::invalid_argument("not a digit");
    v = v * 10 + (c - '0');
  }
  pos += count;
  return v;
}

const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January", "February", "March",     "April",
                                   "May",     "June",     "July",      "August",
                                   "September", "October", "November", "December"};
const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                 "Thursday", "Friday", "Saturday"};

}  // namespace

// Both limits are exclusive. 0001-01-01 is day -693593 and its times run away from zero, so
// -693593.75 (18:00 that day) has to pass while -693594 does not.
bool IsValidDateTime(TDateTime t) {
  // 0001-01-01 up to the end of 9999-12-31.
  return std::isfinite(t) && t > -693594.0 && t < 2958466.0;
}

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// Gives 0 for a month outside 1..12, so no day number can pass a check against it.
int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// On a date that does not exist it returns false and leaves result untouched.
bool TryEncodeDate(int year, int month, int day, TDateTime& result) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month)) {
    return false;
  }
  result = static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month),
                                             static_cast<unsigned>(day)) +
                               kUnixEpochDays);
  return true;
}

TDateTime EncodeDate(int year, int month, int day) {
  TDateTime t;
  if (!TryEncodeDate(year, month, day, t)) {
    throw std::invalid_argument("Invalid date: " + std::to_string(year) + "-" +
                                std::to_string(month) + "-" + std::to_string(day));
  }
  return t;
}

// The result is a fraction from 0 up to just below 1; 06:00 is 21600000 / 86400000 = 0.25. Hour 24
// and second 60 are refused, so callers have to deal with them first.
TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
      millisecond < 0 || millisecond > 999) {
    throw std::invalid_argument("Invalid time: " + std::to_string(hour) + ":" +
                                std::to_string(minute) + ":" + std::to_string(second));
  }
  long long ms = ((hour * 60LL + minute) * 60 + second) * 1000 + millisecond;
  return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond) {
  TDateTime d = EncodeDate(year, month, day);
  TDateTime t = EncodeTime(hour, minute, second, millisecond);
  // Before day 0 the time is subtracted, so that SplitDateTime finds it again: 1899-12-29 is -1,
  // and 06:00 on it is -1 - 0.25 = -1.25.
  return d < 0 ? d - t : d + t;
}

// Uses the same split as DecodeTime, so when a time rounds up to midnight both move to the next
// day together.
void DecodeDate(TDateTime t, int& year, int& month, int& day) {
  long long dayNumber, ms;
  SplitDateTime(t, dayNumber, ms);
  CivilFromDays(dayNumber - kUnixEpochDays, year, month, day);
}

void DecodeTime(TDateTime t, int& hour, int& minute, int& second, int& millisecond) {
  long long dayNumber, ms;
  SplitDateTime(t, dayNumber, ms);
  millisecond = static_cast<int>(ms % 1000);
  long long s = ms / 1000;
  second = static_cast<int>(s % 60);
  minute = static_cast<int>(s / 60 % 60);
  hour = static_cast<int>(s / 3600);
}

namespace {

// "aa<sep>bb<sep>c…": two numbers of two digits and one of `thirdWidth`, as the clock and the
// calendar of a valid date give them (none has more digits than its width).
std::string ThreeNumbers(int first, int second, int third, char separator, int thirdWidth) {
  // Ten characters are just enough for the longest form, dd-mm-yyyy. There is no terminating zero,
  // which is why the string is built from a start and an end pointer.
  char text[10];
  char* at = text;
  const auto put = [&at](int value, int width) {
    // Fills the digits from the right, so smaller numbers get their leading zeros: 7 in width 2
    // becomes "07".
    for (int i = width - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
    at += width;
  };
  put(first, 2);
  *at++ = separator;
  put(second, 2);
  *at++ = separator;
  put(third, thirdWidth);
  return std::string(text, at);
}

}  // namespace

std::string FormatTimeOfDay(TDateTime t) {
  if (!IsValidDateTime(t)) return {};
  int hour, minute, second, ms;
  DecodeTime(t, hour, minute, second, ms);
  return ThreeNumbers(hour, minute, second, ':', 2);
}

std::string FormatDayMonthYear(TDateTime t) {
  // Tested before decoding, since DecodeDate would turn such a value into 30-12-1899, which looks
  // like a real date.
  if (!IsValidDateTime(t)) return {};
  int year, month, day;
  DecodeDate(t, year, month, day);
  return ThreeNumbers(day, month, year, '-', 4);
}

std::string FormatDateTime(const std::string& format, TDateTime t) {
  if (!IsValidDateTime(t)) return {};
  int year, month, day, hour, minute, second, ms;
  DecodeDate(t, year, month, day);
  DecodeTime(t, hour, minute, second, ms);
  long long dayNumber, msOfDay;
  // The weekday needs the day number itself. Adding 7 keeps the remainder positive before day 0:
  // day -1 gives (-1 + 7 + 6) % 7 = 5, a Friday, counted from Sunday as 0.
  SplitDateTime(t, dayNumber, msOfDay);
  // 1899-12-30 was a Saturday.
  int weekday = static_cast<int>(((dayNumber % 7) + 7 + 6) % 7);

  std::string out;
  // The last letter seen outside quotes, which decides what a following "m" means. Punctuation,
  // blanks and quoted text leave it alone.
  char lastLetter = 0;
  size_t i = 0;
  while (i < format.size()) {
    char c = format[i];
    if (c == '"' || c == '\'') {
      size_t end = format.find(c, i + 1);
      // A quote without its partner takes the rest of the format as literal text; i then lies
      // beyond the end and the loop stops.
      if (end == std::string::npos) end = format.size();
      out.append(format, i + 1, end - i - 1);
      i = end + 1;
      continue;
    }
    char u = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
    size_t run = 1;
    while (i + run < format.size()) {
      char d = format[i + run];
      char du = (d >= 'a' && d <= 'z') ? static_cast<char>(d - 32) : d;
      if (du != u) break;
      ++run;
    }
    if (u >= 'A' && u <= 'Z') {
      // In "hh:mm" the M becomes N, minutes. N is then remembered as the last letter, so a second
      // "mm" means the month again. An unquoted letter in between, as in "hhTmm", also breaks the
      // link and gives the month.
      if (u == 'M' && lastLetter == 'H') u = 'N';
      lastLetter = u;
    }
    switch (u) {
      case 'Y':
        // The run is not shortened here: one or two letters give two digits, and three or more
        // give one four-digit year.
        out += run <= 2 ? Pad(year % 100, 2) : Pad(year, 4);
        break;
      case 'M':
        if (run >= 4) {
          out += kLongMonths[month - 1];
        } else if (run == 3) {
          out += kShortMonths[month - 1];
        } else {
          out += Pad(month, static_cast<int>(run));
        }
        // A run uses up at most four letters; what is left over is read as a new token, so "mmmmm"
        // gives the long name followed by the month number.
        run = std::min<size_t>(run, 4);
        break;
      case 'D':
        if (run >= 4) {
          out += kLongDays[weekday];
        } else if (run == 3) {
          out += kShortDays[weekday];
        } else {
          out += Pad(day, static_cast<int>(run));
        }
        run = std::min<size_t>(run, 4);
        break;
      case 'H':
        run = std::min<size_t>(run, 2);
        out += Pad(hour, static_cast<int>(run));
        break;
      case 'N':
        run = std::min<size_t>(run, 2);
        out += Pad(minute, static_cast<int>(run));
        break;
      case 'S':
        run = std::min<size_t>(run, 2);
        out += Pad(second, static_cast<int>(run));
        break;
      case 'Z':
        // Three letters give padded milliseconds ("007"). Shorter runs are taken letter by letter,
        // each giving the bare number ("7").
        run = run >= 3 ? 3 : 1;
        out += Pad(ms, static_cast<int>(run));
        break;
      default:
        // Copied from the format itself, not from u, so the letter case is kept.
        out.append(format, i, run);
        break;
    }
    i += run;
  }
  return out;
}

std::string FormatShortDateTime(TDateTime t) { return FormatDateTime("yyyy-mm-dd hh:nn:ss", t); }

// A static inside the function is created on first use, so the lock is ready even for code that
// runs before main. The mutex is not recursive: a caller holding it must not call Now,
// StandardTimeBiasSeconds or CurrentUtcOffsetMinutes.
std::mutex& TimeZoneLock() {
  static std::mutex lock;
  return lock;
}

// Takes the UTC clock reading of `utc`, has mktime read it as local standard time and returns the
// difference. One hour ahead of UTC, 12:00 read as local is 11:00 UTC, which gives +3600. When ok
// is false the 0 returned means nothing.
double StandardTimeBiasSeconds(std::time_t utc, bool& ok) {
  ok = false;
  std::tm broken{};
  const std::lock_guard<std::mutex> hold(TimeZoneLock());
#ifdef _WIN32
  if (gmtime_s(&broken, &utc) != 0) return 0;
#else
  if (!gmtime_r(&utc, &broken)) return 0;
#endif
  // Tells mktime to read the fields as standard time, so summer time does not enter the result.
  broken.tm_isdst = 0;
  const std::time_t asLocal = std::mktime(&broken);
  if (asLocal == static_cast<std::time_t>(-1)) return 0;
  ok = true;
  return std::difftime(utc, asLocal);
}

TDateTime Now() {
  using namespace std::chrono;
  auto now = system_clock::now();
  std::time_t secs = system_clock::to_time_t(now);
  long long ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  // The remainder is negative for a clock set before 1970, and EncodeTime would refuse it.
  if (ms < 0) ms += 1000;
  std::tm local{};
  {
    const std::lock_guard<std::mutex> hold(TimeZoneLock());
#ifdef _WIN32
    localtime_s(&local, &secs);
#else
    localtime_r(&secs, &local);
#endif
  }
  // tm counts years from 1900 and months from 0. Its seconds may reach 60 in a leap second, which
  // EncodeTime would refuse, hence the limit of 59.
  return EncodeDateTime(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour,
                        local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(ms));
}

double DateTimeToUnixSeconds(TDateTime t) { return (t - kUnixEpochDays) * 86400.0; }

TDateTime UnixSecondsToDateTime(double seconds) { return seconds / 86400.0 + kUnixEpochDays; }

// Accepts the extended and the basic form: 2024-05-17, 2024-05-17T08:15:30.25Z,
// 20240517T081530+0200, with "T" or a blank between date and time.
double ParseIso8601(std::string_view text) {
  auto fail = [text]() -> std::invalid_argument {
    return std::invalid_argument("'" + std::string(text) + "' is not a valid ISO 8601 date-time");
  };
  const std::string_view s = TrimView(text);
  try {
    size_t p = 0;
    int year = ReadDigits(s, p, 4);
    // The character after the year settles the form for the rest: with a dash, the second dash and
    // the colons of the time are required too.
    bool extended = p < s.size() && s[p] == '-';
    if (extended) ++p;
    int month = ReadDigits(s, p, 2);
    if (extended) {
      if (p >= s.size() || s[p] != '-') throw fail();
      ++p;
    }
    int day = ReadDigits(s, p, 2);
    TDateTime date;
    if (!TryEncodeDate(year, month, day, date)) throw fail();
    if (p == s.size()) return date;
    if (s[p] != 'T' && s[p] != 't' && s[p] != ' ') throw fail();
    ++p;
    int hour = ReadDigits(s, p, 2);
    int minute = 0, second = 0;
    double fraction = 0;
    // Tells whether another part of the time follows. The extended form consumes its colon; the
    // basic form has no separator, so a digit is just looked at and left for ReadDigits.
    auto sep = [&]() {
      if (extended && p < s.size() && s[p] == ':') {
        ++p;
        return true;
      }
      return !extended && p < s.size() && s[p] >= '0' && s[p] <= '9';
    };
    if (sep()) {
      minute = ReadDigits(s, p, 2);
      if (sep()) {
        second = ReadDigits(s, p, 2);
        if (p < s.size() && (s[p] == '.' || s[p] == ',')) {
          ++p;
          double scale = 0.1;
          size_t start = p;
          while (p < s.size() && s[p] >= '0' && s[p] <= '9') {
            fraction += (s[p] - '0') * scale;
            scale /= 10;
            ++p;
          }
          if (p == start) throw fail();
        }
      }
    }
    bool leapSecond = second == 60;
    // 24:00:00 is the end of the day and becomes 00:00 of the next. Hour 24 with anything after it
    // stays 24 and fails the range check below.
    if (hour == 24 && minute == 0 && second == 0 && fraction == 0) {
      hour = 0;
      date += 1;
    }
    if (hour > 23 || minute > 59 || second > 60) throw fail();
    double offsetMinutes = 0;
    if (p < s.size()) {
      if (s[p] == 'Z' || s[p] == 'z') {
        ++p;
      } else if (s[p] == '+' || s[p] == '-') {
        int sign = s[p] == '-' ? -1 : 1;
        ++p;
        int oh = ReadDigits(s, p, 2);
        int om = 0;
        // The colon and the minutes are both optional: +02, +0200 and +02:00 each give 120.
        if (p < s.size() && s[p] == ':') ++p;
        if (p < s.size()) om = ReadDigits(s, p, 2);
        if (oh > 23 || om > 59) throw fail();
        offsetMinutes = sign * (oh * 60 + om);
      } else {
        throw fail();
      }
    }
    if (p != s.size()) throw fail();
    // A leap second counts as second 59, its fraction kept: 23:59:60.5 gives the same value as
    // 23:59:59.5.
    double seconds = hour * 3600.0 + minute * 60.0 + (leapSecond ? 59 : second) + fraction;
    // Subtracting the offset gives UTC: 08:15:30+0200 becomes 06:15:30. Without a zone the offset
    // is 0 and the time is taken as written.
    return date + (seconds - offsetMinutes * 60.0) / 86400.0;
  } catch (const std::invalid_argument&) {
    // Replaces the bare "not a digit" of ReadDigits by a message that quotes the whole text.
    throw fail();
  }
}

int CurrentUtcOffsetMinutes() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  std::tm utc{};
  {
    const std::lock_guard<std::mutex> hold(TimeZoneLock());
#ifdef _WIN32
    localtime_s(&local, &now);
    gmtime_s(&utc, &now);
#else
    localtime_r(&now, &local);
    gmtime_r(&now, &utc);
#endif
  }
  int dayDiff = local.tm_yday - utc.tm_yday;
  // Across New Year the day-of-year numbers cannot be compared, so the years decide. With local
  // time 01:00 on 1 January and UTC 23:00 on 31 December, the result is 1440 - 22 * 60 = 120.
  if (local.tm_year != utc.tm_year) dayDiff = local.tm_year > utc.tm_year ? 1 : -1;
  return dayDiff * 1440 + (local.tm_hour - utc.tm_hour) * 60 + (local.tm_min - utc.tm_min);
}

TDateTime UtcToLocal(TDateTime utc, int localMinusUtcMinutes) {
  // No date stays no date (moving it forward by days could make one of it).
  if (!IsValidDateTime(utc)) return utc;
  TDateTime t = utc + localMinusUtcMinutes / 1440.0;
  // For example, 0.0 with an offset of -360 minutes gives -0.25, and adding ceil(0.25) = 1 makes
  // it 0.75, 18:00.
  if (t < 0) t += std::ceil(-t);  // whole days, so the time of day stays
  return t;
}

TDateTime UtcToLocal(TDateTime utc) { return UtcToLocal(utc, UtcOffsetMinutesAt(utc)); }

}  // namespace kelvano

// Date-times as days since 30 December 1899, the time of day as the fraction (0 = none).
#pragma once

#include <string>

namespace kelvano {

using TDateTime = double;

TDateTime EncodeDate(int year, int month, int day);  // throws std::invalid_argument
TDateTime EncodeTime(int hour, int minute, int second, int millisecond = 0);
bool TryEncodeDate(int year, int month, int day, TDateTime& result);
void DecodeDate(TDateTime t, int& year, int& month, int& day);
void DecodeTime(TDateTime t, int& hour, int& minute, int& second, int& millisecond);

// A number that stands for a moment in the years 1..9999. Any other value (a time worked out
// from a damaged record, infinity, not a number) is no date: DecodeDate and DecodeTime give
// 1899-12-30 00:00 for it, FormatDateTime an empty text.
bool IsValidDateTime(TDateTime t);

// Formats with the tokens yyyy, yy, mm, m, dd, d, hh, h, nn, n, ss, s, zzz
// (as the field software writes them; "mm" after "h"/"hh" means minutes).
// Empty for a value that is no date (see IsValidDateTime).
std::string FormatDateTime(const std::string& format, TDateTime t);
// "hh:nn:ss" and "dd-mm-yyyy" as FormatDateTime writes them, without reading a format.
std::string FormatTimeOfDay(TDateTime t);
std::string FormatDayMonthYear(TDateTime t);

TDateTime Now();  // local time

// A UTC date-time in the computer's local time, with the offset the zone's rules give for
// that moment (UtcOffsetMinutesAt, time_zone.h), so a summer measurement keeps its summer
// time whenever it is reported; a negative result is moved forward by whole days. A value
// that is no date (IsValidDateTime) is returned as it is.
TDateTime UtcToLocal(TDateTime utc);

// The same with a given offset of local time from UTC, in minutes (+120 two hours ahead).
TDateTime UtcToLocal(TDateTime utc, int localMinusUtcMinutes);

// The computer's current offset of local time from UTC, in minutes.
int CurrentUtcOffsetMinutes();

TDateTime EncodeDateTime(int year, int month, int day, int hour, int minute, int second,
                         int millisecond = 0);  // throws std::invalid_argument
bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
// The date and time in the short form the program writes in logs: "yyyy-mm-dd hh:nn:ss".
std::string FormatShortDateTime(TDateTime t);

// Seconds since 1970-01-01 and back (no time zone applied).
double DateTimeToUnixSeconds(TDateTime t);
TDateTime UnixSecondsToDateTime(double seconds);

}  // namespace kelvano

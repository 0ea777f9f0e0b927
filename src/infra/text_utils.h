// Field splitting, key look-ups, tolerant number reading and fixed-decimal writing
// shared by every reader and writer of survey files, settings and reports.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace kelvano {

using StringList = std::vector<std::string>;

// Flags of the field splitter (a bit set).
enum FieldFlags : int {
  kFieldBlanksInField = 1,      // blanks belong to the field
  kFieldHighCharsSeparate = 2,  // every character above '|' separates fields
  kFieldEmptyCount = 4,         // empty fields count
  kFieldQuotesOff = 8,          // double quotes do not protect separators
};

// Separators are the codes 0..30, "|", the blank (unless kFieldBlanksInField) and, with
// kFieldHighCharsSeparate, every character above "|" (a whole UTF-8 sequence is one
// character). Double quotes are dropped and protect separators unless kFieldQuotesOff.
// Runs of separators count as one unless kFieldEmptyCount; an empty last field never counts.
// Commas are ordinary characters. Stops after maxFields fields.
StringList SplitFields(std::string_view text, int flags, int maxFields = 1000);
// The fields of SplitFields as views into `text`, when its bytes are plain ASCII without
// quotes; false otherwise (`fields` is then of no use).
bool SplitPlainFields(std::string_view text, int flags, int maxFields,
                      std::vector<std::string_view>& fields);
// Field n (from 1) or empty text when there are fewer fields.
std::string GetField(std::string_view text, int flags, int n);
int FieldCount(std::string_view text, int flags);

// Value of ",KEY..." in an RW5-style line, up to the next comma.
std::string GetRw5Value(std::string_view line, std::string_view key);
// The same as a view into `line` (empty when missing).
std::string_view Rw5ValueView(std::string_view line, std::string_view key);

struct KeyValueResult {
  std::string value;
  std::string group;  // text of a key group "KEY(...)"
  bool found = false;
};
// Value of KEY in "k1=v1;KEY=(a;b);k3" style lists (sep ";" or "|"): up to the next separator
// outside parentheses. allowGroupStart also finds "(KEY="; without it an occurrence inside
// parentheses is skipped. "KEY(group)=value" fills group as well.
KeyValueResult GetKeyValue(std::string_view list, std::string_view key, std::string_view sep,
                           bool allowGroupStart);

struct SplitResult {
  std::string before;
  std::string after;
  bool found = false;
};
SplitResult SplitAt(std::string_view text, std::string_view sub);
SplitResult SplitAtTopLevel(std::string_view text, std::string_view sub);
StringList SplitToList(std::string_view text, std::string_view sep, bool topLevelOnly);

// 10^0 to 10^22: the powers of ten a double holds exactly.
inline constexpr double kExactPowersOfTen[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                               1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                               1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

inline bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
inline bool Contains(std::string_view text, std::string_view part) {
  return text.find(part) != std::string_view::npos;
}

std::string ReplaceAll(std::string_view text, std::string_view oldText, std::string_view newText);
// Pads to |n| characters (UTF-8 characters, not bytes): blanks after for n > 0, before for n < 0.
std::string PadText(std::string_view text, int n);

// The text without blanks and control characters around it, as a view into it.
std::string_view TrimView(std::string_view text);
// Removes characters up to and including the blank (control characters too) at both ends.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);
// Removes in place the control characters (codes 0-31 and 127) other than tab, carriage
// return and line feed, which text layouts and line structure need; false when there were none.
bool RemoveControlCharacters(std::string& text);
// Whether RemoveControlCharacters would remove anything from the text.
bool HoldsControlCharacters(std::string_view text);
// Letter case of ASCII letters only; other bytes are kept.
std::string UpperCaseAscii(std::string_view text);
std::string LowerCaseAscii(std::string_view text);
bool SameTextAscii(std::string_view a, std::string_view b);
// Number of characters of UTF-8 text.
size_t Utf8Length(std::string_view text);

// "," or "." as the decimal point; empty or non-numeric text gives 0.
double StrToFloatDot(std::string_view text);
// Keeps digits, ",", "." "-", "E", "e" and reads what is left ("N 52.25 m" is 52.25, "1,234.5"
// is 1.2345); empty text gives 0, and a malformed rest is read as far as it makes a number.
double StrToFloatLenient(std::string_view text);
bool IsNumber(std::string_view text);
// Reads a whole decimal number ("." point, optional sign, exponent, blanks around); false otherwise.
bool TryStrToFloat(std::string_view text, double& value);
// The whole number a text holds ("13", " -2 "); `fallback` when it holds anything else or a
// number out of the int range.
int WholeNumberOr(std::string_view text, int fallback);

// `value` after `out` with zeros in front up to `width` characters, the sign first, as
// "%0*lld" writes it.
void AppendZeroPadded(std::string& out, long long value, int width);

// Exactly `digits` decimals, '.' as the point, ties to even, never "-0.000". NaN and
// infinity, which no measured value is, give empty text: no report or file shows them.
std::string FormatFixed(int digits, double x);
std::string FormatFixedExt(int digits, long double x);
std::string FormatG(double x);

// Saves text (lines separated by '\n') as the whole file in the ANSI code page, CR LF.
void WriteTextFile(const std::string& path, std::string_view text);

// An ISO 8601 date-time as days since 30 December 1899 (UTC); throws std::invalid_argument.
double ParseIso8601(std::string_view text);
double DaysToSeconds(double days);

// Reverses a list in place.
template <typename List>
void ReverseList(List& list) {
  std::reverse(list.begin(), list.end());
}

}  // namespace kelvano

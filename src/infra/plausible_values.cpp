/*
 * Decides whether a number, or the text of a field, can be a measurement of a given quantity, and
 * builds the warnings for those that cannot. Text takes a quick path first: a short plain decimal
 * is accepted from its digits alone, and the rest is converted and checked against the range. The
 * warnings share one builder for the message and one for the diagnostic, so they differ only in
 * key, wording and what the place number counts.
 */
#include "infra/plausible_values.h"

#include <cmath>

#include "infra/language.h"
#include "infra/text_utils.h"

namespace kelvano {

// The limits themselves are allowed: a latitude of exactly 90 or -90 passes.
bool PlausibleValue(double value, TQuantity quantity) {
  if (!std::isfinite(value)) return false;
  const double magnitude = std::fabs(value);
  switch (quantity) {
    case TQuantity::Length: return magnitude <= kMaxPlausibleLength;
    case TQuantity::Latitude: return magnitude <= 90.0;
    case TQuantity::Longitude: return magnitude <= 360.0;
    case TQuantity::Angle: return magnitude <= kMaxPlausibleAngle;
  }
  // Reached only by a value that is none of the enumerators; a new quantity needs its own case
  // here and in ShortPlainDecimal.
  return false;
}

namespace {

// Whether `text` is a plain decimal ("-" first or not, digits with at most one "." among
// them) whose whole part is too short to leave the quantity's range: any such text reads as
// a number of the quantity, without being read. A whole part of the most digits allowed
// must begin with a digit below `topDigitBelow` (latitudes below 90, longitudes below 300).
bool ShortPlainDecimal(std::string_view text, TQuantity quantity) {
  // False means "not decided here", not "implausible". For a latitude "89.5" is accepted, as it
  // has two whole digits and begins below '9'; "90" is turned down and left to the conversion,
  // which accepts it. The limits may be stricter than PlausibleValue but never looser, or values
  // out of range would pass unread.
  std::size_t wholeDigitsAllowed = 0;
  // One past '9', so that no digit is refused unless a quantity sets a lower limit.
  char topDigitBelow = '9' + 1;
  switch (quantity) {
    case TQuantity::Length:
    case TQuantity::Angle: wholeDigitsAllowed = 9; break;  // below 1e9
    case TQuantity::Latitude:
      wholeDigitsAllowed = 2;
      topDigitBelow = '9';
      break;
    case TQuantity::Longitude:
      wholeDigitsAllowed = 3;
      topDigitBelow = '3';
      break;
  }
  std::size_t at = !text.empty() && text[0] == '-' ? 1 : 0;
  const std::size_t wholeStart = at;
  while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
  const std::size_t wholeDigits = at - wholeStart;
  // A text such as ".5" has no whole digits and takes the slower path; "5." passes here.
  if (wholeDigits == 0 || wholeDigits > wholeDigitsAllowed) return false;
  if (wholeDigits == wholeDigitsAllowed && text[wholeStart] >= topDigitBelow) return false;
  if (at == text.size()) return true;
  if (text[at] != '.') return false;
  for (++at; at < text.size(); ++at)
    if (text[at] < '0' || text[at] > '9') return false;
  return true;
}

}  // namespace

// Runs from cheap to costly: the digit scan, then empty text, then the first character, and the
// list of words only for text that does not begin like a number.
bool PlausibleValueText(std::string_view text, TQuantity quantity) {
  if (ShortPlainDecimal(text, quantity)) return true;
  std::string_view word = TrimView(text);
  if (word.empty()) return true;
  // The sign is dropped only to look at what follows it; the conversions below read the whole
  // text, sign included.
  if (word[0] == '-' || word[0] == '+') word.remove_prefix(1);
  // A digit or a point first is a number, never one of the words below.
  const bool numberFirst = !word.empty() && ((word[0] >= '0' && word[0] <= '9') || word[0] == '.');
  if (numberFirst) return PlausibleValue(StrToFloatLenient(text), quantity);
  // The words a writer of non-numbers leaves ("NAN", "-INF", "inf", "Infinity").
  for (std::string_view nonNumber : {"nan", "inf", "infinity", "nan(ind)"})
    if (SameTextAscii(word, nonNumber)) return false;
  // Other words are judged by the number StrToFloatLenient makes of them.
  return PlausibleValue(StrToFloatLenient(text), quantity);
}

// The text is cut before it is cleaned, so the result can be shorter than 24 characters and still
// end in "...". The dots depend on the trimmed length: 24 characters are shown in full, 25 as the
// first 24 and the dots.
std::string ValueTextForMessage(std::string_view text) {
  constexpr std::size_t kShown = 24;
  std::string shown(TrimView(text).substr(0, kShown));
  RemoveControlCharacters(shown);
  for (char& c : shown)
    if (c == '\t' || c == '\r' || c == '\n') c = ' ';
  if (TrimView(text).size() > kShown) shown += "...";
  return shown;
}

namespace {

std::string FilledMessage(std::string message, const std::string& file, long long place,
                          std::string_view what, std::string_view text) {
  message = ReplaceAll(message, "%1", file);
  message = ReplaceAll(message, "%2", std::to_string(place));
  message = ReplaceAll(message, "%3", std::string(what));
  // The field's text goes in last, so a "%1" or "%2" that happens to stand in it is shown as
  // written.
  return ReplaceAll(message, "%4", ValueTextForMessage(text));
}


TDiagnostic ImplausibleWarning(const std::string& file, long long place, std::string_view key,
                               std::string_view text, std::string message) {
  TDiagnostic d;
  d.severity = TSeverity::Warning;
  d.file = file;
  d.line = place;
  // The diagnostic keeps the whole text, while the message shows the shortened one.
  d.value = std::string(text);
  d.key = std::string(key);
  d.text = std::move(message);
  return d;
}

}  // namespace

TDiagnostic ImplausibleValueDiagnostic(const std::string& file, long long line,
                                       std::string_view what, std::string_view text) {
  return ImplausibleWarning(
      file, line, diagnostic_key::kImplausibleValue, text,
      FilledMessage(Tr("msgImplausibleValue",
                       "%1: wiersz %2: %3 \"%4\" nie może być wartością pomiaru; "
                       "przyjęto brak wartości"),
                    file, line, what, text));
}

// Here `line` of the diagnostic carries the record number; the key tells the two kinds apart.
TDiagnostic ImplausibleRecordDiagnostic(const std::string& file, long long record,
                                        std::string_view what, std::string_view text) {
  return ImplausibleWarning(
      file, record, diagnostic_key::kImplausibleRecord, text,
      FilledMessage(Tr("msgImplausibleRecord",
                       "%1: rekord %2: %3 \"%4\" nie może być wartością pomiaru; "
                       "przyjęto brak wartości"),
                    file, record, what, text));
}

TDiagnostic MoreImplausibleValuesDiagnostic(const std::string& file, std::size_t count) {
  std::string message = Tr("msgImplausibleMore",
                           "%1: jeszcze %2 wartości, które nie mogą być wartościami pomiaru; "
                           "przyjęto ich brak");
  message = ReplaceAll(message, "%1", file);
  return ImplausibleWarning(file, 0, diagnostic_key::kImplausibleMore, {},
                            ReplaceAll(message, "%2", std::to_string(count)));
}

TDiagnostics ImplausibleValuesDiagnostics(const TDiagnostics& named, std::size_t count,
                                          const std::string& file) {
  TDiagnostics all = named;
  // `count` includes the named values: with 10 named and a count of 13 the last warning speaks of
  // 3 more. The comparison also keeps the unsigned subtraction from wrapping when `count` is the
  // smaller.
  if (count > named.size()) all.push_back(MoreImplausibleValuesDiagnostic(file, count - named.size()));
  return all;
}

}  // namespace kelvano

#include "infra/dms.h"

#include "infra/text_utils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <string>

namespace kelvano {

namespace {


int TwoDigits(std::string_view text, std::string_view full, const char* what) {
  const auto digit = [](char c) { return c >= '0' && c <= '9'; };
  if (!digit(text[0]) || !digit(text[1]))
    throw std::invalid_argument("packed angle '" + std::string(full) + "': " + what + " '" +
                                std::string(text.substr(0, 2)) + "' is not two digits");
  return (text[0] - '0') * 10 + (text[1] - '0');
}

// The usual packed angle: an optional "-", whole degrees, a point and digits, 15 digits at
// most. Read straight from its digits to the value the general reading below gives: such a
// decimal read as a double keeps its whole part (its distance from the next whole number is
// larger than a rounding), and the fraction of the seconds is the plain decimal "0.sss".
bool ReadPlainPackedAngle(std::string_view text, double& angle) {
  const auto digit = [](char c) { return static_cast<unsigned>(c) - unsigned{'0'}; };
  const bool negative = !text.empty() && text[0] == '-';
  std::size_t at = negative ? 1 : 0;
  const std::size_t wholeStart = at;
  std::uint64_t whole = 0;
  for (; at < text.size() && digit(text[at]) < 10; ++at) whole = whole * 10 + digit(text[at]);
  const std::size_t wholeDigits = at - wholeStart;
  if (wholeDigits == 0 || at == text.size() || text[at] != '.') return false;
  const std::string_view fraction = text.substr(at + 1);
  if (wholeDigits + fraction.size() > 15) return false;
  for (const char c : fraction)
    if (digit(c) >= 10) return false;
  double degrees = static_cast<double>(static_cast<std::int64_t>(whole));
  if (fraction.size() >= 2) degrees += (digit(fraction[0]) * 10 + digit(fraction[1])) / 60.0;
  if (fraction.size() >= 4) {
    degrees += (digit(fraction[2]) * 10 + digit(fraction[3])) / 3600.0;
    if (fraction.size() > 4) {
      std::uint64_t rest = 0;
      for (const char c : fraction.substr(4)) rest = rest * 10 + digit(c);
      degrees += static_cast<double>(static_cast<std::int64_t>(rest)) /
                 kExactPowersOfTen[fraction.size() - 4] / 3600.0;
    }
  }
  angle = negative ? -degrees : degrees;
  return true;
}

}  // namespace

double ParseDms(std::string_view text) {
  if (double angle; ReadPlainPackedAngle(text, angle)) return angle;
  const double whole = StrToFloatLenient(text);
  double degrees = std::trunc(std::fabs(whole));
  const size_t firstNonBlank = text.find_first_not_of(" \t");
  const bool negative =
      whole < 0 || (firstNonBlank != std::string_view::npos && text[firstNonBlank] == '-');
  const size_t point = text.find('.');
  if (point != std::string_view::npos) {
    std::string_view rest = text.substr(point + 1);
    if (rest.size() >= 2) {
      degrees += TwoDigits(rest, text, "minutes") / 60.0;
      rest.remove_prefix(2);
      if (rest.size() >= 2) {
        degrees += TwoDigits(rest, text, "seconds") / 3600.0;
        rest.remove_prefix(2);
        if (!rest.empty()) {
          // "0." and the rest, read as one number (on the stack when it is short).
          char shortText[64];
          if (rest.size() + 2 <= sizeof shortText) {
            shortText[0] = '0';
            shortText[1] = '.';
            rest.copy(shortText + 2, rest.size());
            degrees += StrToFloatLenient(std::string_view(shortText, rest.size() + 2)) / 3600.0;
          } else {
            degrees += StrToFloatLenient("0." + std::string(rest)) / 3600.0;
          }
        }
      }
    }
  }
  return negative ? -degrees : degrees;
}

std::string FormatDms(double degrees) { return std::string(DmsText(degrees).view()); }

TDmsText DmsText(double degrees) {
  TDmsText out;
  const auto put = [&out](std::string_view text) {
    text.copy(out.text, text.size());
    out.size = text.size();
    return out;
  };
  if (std::isnan(degrees)) return put("nan");
  if (std::isinf(degrees)) return put(degrees < 0 ? "-inf" : "inf");
  // Whole units of 1e-9 arc-second, rounded once, so that a carry from 59.9999999995" shows
  // as the next minute (and 60' as the next degree), never as "60". Kept in long double
  // (exact integers up to 1.8e19, i.e. five million degrees) so that no value overflows.
  constexpr long double kPerSecond = 1e9L;
  const long double total = std::round(std::fabs(static_cast<long double>(degrees)) * 3600.0L *
                                       kPerSecond);
  // The parts as whole numbers: below 2^63 units the total converts exactly, and remainders
  // and quotients need no long double division; above, they are exact in long double.
  unsigned long long whole, minutes, seconds, fraction;
  if (total < 9.2e18L) {
    const auto units = static_cast<unsigned long long>(total);
    const unsigned long long allSeconds = units / 1000000000ULL;
    fraction = units % 1000000000ULL;
    seconds = allSeconds % 60;
    minutes = allSeconds / 60 % 60;
    whole = allSeconds / 3600;
  } else {
    const long double fractionPart = std::fmod(total, kPerSecond);
    const long double allSeconds = std::round((total - fractionPart) / kPerSecond);
    const long double wholePart = std::floor(allSeconds / 3600.0L);
    fraction = static_cast<unsigned long long>(fractionPart);
    seconds = static_cast<unsigned long long>(std::fmod(allSeconds, 60.0L));
    minutes = static_cast<unsigned long long>(std::fmod(std::floor(allSeconds / 60.0L), 60.0L));
    if (wholePart >= 9.2e18L) {
      const int n = std::snprintf(out.text, sizeof out.text, "%s%.0Lf.%02d%02d%09lld",
                                  degrees < 0 ? "-" : "", wholePart, static_cast<int>(minutes),
                                  static_cast<int>(seconds), static_cast<long long>(fraction));
      out.size = static_cast<std::size_t>(std::min<int>(n, sizeof out.text - 1));
      return out;
    }
    whole = static_cast<unsigned long long>(wholePart);
  }
  // "-DDD.MMSSfffffffff" from whole numbers, without a printf.
  char* at = out.text;
  if (degrees < 0) *at++ = '-';
  at = std::to_chars(at, out.text + sizeof out.text, whole).ptr;
  *at++ = '.';
  const auto putDigits = [&at](unsigned long long value, int count) {
    for (int i = count - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
    at += count;
  };
  putDigits(minutes, 2);
  putDigits(seconds, 2);
  putDigits(fraction, 9);
  out.size = static_cast<std::size_t>(at - out.text);
  return out;
}

}  // namespace kelvano

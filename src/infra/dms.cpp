#include "infra/dms.h"

#include "infra/text_utils.h"

#include <charconv>
#include <cmath>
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

}  // namespace

double ParseDms(std::string_view text) {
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

std::string FormatDms(double degrees) {
  if (std::isnan(degrees)) return "nan";
  if (std::isinf(degrees)) return degrees < 0 ? "-inf" : "inf";
  // Whole units of 1e-9 arc-second, rounded once, so that a carry from 59.9999999995" shows
  // as the next minute (and 60' as the next degree), never as "60". Kept in long double
  // (exact integers up to 1.8e19, i.e. five million degrees) so that no value overflows.
  constexpr long double kPerSecond = 1e9L;
  const long double total = std::round(std::fabs(static_cast<long double>(degrees)) * 3600.0L *
                                       kPerSecond);
  if (total < 9.2e18L) {
    // A whole number below 2^63 converts exactly, and the parts below are then the same
    // remainders and quotients in whole numbers, without a long double division.
    const auto units = static_cast<unsigned long long>(total);
    const unsigned long long allSeconds = units / 1000000000ULL;
    char buffer[48];
    char* at = buffer;
    if (degrees < 0) *at++ = '-';
    at = std::to_chars(at, buffer + sizeof buffer, allSeconds / 3600).ptr;
    *at++ = '.';
    const auto putDigits = [&at](unsigned long long value, int count) {
      for (int i = count - 1; i >= 0; --i, value /= 10)
        at[i] = static_cast<char>('0' + value % 10);
      at += count;
    };
    putDigits(allSeconds / 60 % 60, 2);
    putDigits(allSeconds % 60, 2);
    putDigits(units % 1000000000ULL, 9);
    return std::string(buffer, at);
  }
  const long double fraction = std::fmod(total, kPerSecond);
  const long double allSeconds = std::round((total - fraction) / kPerSecond);
  const long double seconds = std::fmod(allSeconds, 60.0L);
  const long double minutes = std::fmod(std::floor(allSeconds / 60.0L), 60.0L);
  const long double whole = std::floor(allSeconds / 3600.0L);
  if (whole >= 9.2e18L) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%s%.0Lf.%02d%02d%09lld", degrees < 0 ? "-" : "", whole,
                  static_cast<int>(minutes), static_cast<int>(seconds),
                  static_cast<long long>(fraction));
    return buffer;
  }
  // "-DDD.MMSSfffffffff" from whole numbers, without a printf.
  char buffer[48];
  char* at = buffer;
  if (degrees < 0) *at++ = '-';
  at = std::to_chars(at, buffer + sizeof buffer, static_cast<unsigned long long>(whole)).ptr;
  *at++ = '.';
  auto putDigits = [&at](long long value, int count) {
    for (int i = count - 1; i >= 0; --i, value /= 10) at[i] = static_cast<char>('0' + value % 10);
    at += count;
  };
  putDigits(static_cast<long long>(minutes), 2);
  putDigits(static_cast<long long>(seconds), 2);
  putDigits(static_cast<long long>(fraction), 9);
  return std::string(buffer, at);
}

}  // namespace kelvano

// Packed surveying angles "D.MMSSsss": whole degrees, a point, two digits of minutes, two
// digits of seconds, then the decimal fraction of the seconds (52.1530123 is 52 deg 15' 30.123").
// A leading minus sign applies to the whole angle. Written with nine digits of the seconds'
// fraction, i.e. to 1e-9 arc-seconds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvano {

// Decimal degrees of a packed angle. Text without a point is whole degrees; a lone minute or
// seconds digit ends the reading there. Throws std::invalid_argument when a minute or
// seconds pair is not two digits.
double ParseDms(std::string_view text);

// The packed text of an angle in decimal degrees, e.g. 21.5 -> "21.3000000000000".
std::string FormatDms(double degrees);

// The same text held in the value, for writers that copy it on at once.
struct TDmsText {
  char text[96];  // the text of an absurdly large angle is cut at 95 characters
  std::size_t size = 0;
  std::string_view view() const { return {text, size}; }
};
TDmsText DmsText(double degrees);

}  // namespace kelvano

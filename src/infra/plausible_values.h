// Values no measurement can have: a coordinate, height or distance beyond a million
// kilometres, a latitude beyond 90 degrees, a longitude beyond 360, an angle beyond any
// count of turns, NaN or infinity. Where raw files and their companions are read, such a
// value reads as missing, and the report's warning names the file and the line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "infra/diagnostic.h"

namespace kelvano {

enum class TQuantity {
  Length,     // coordinates, heights, distances, metres
  Latitude,   // degrees (decimal or packed DDD.MMSS)
  Longitude,  // degrees (decimal or packed)
  Angle,      // a circle reading in any unit
};

inline constexpr double kMaxPlausibleLength = 1e9;  // metres
inline constexpr double kMaxPlausibleAngle = 1e9;   // in any unit
// A warning names this many such values of a file; it counts the others.
inline constexpr std::size_t kImplausibleValuesNamed = 10;

// Whether a number can be a value of the quantity.
bool PlausibleValue(double value, TQuantity quantity);
// Whether the text of a field can hold a value of the quantity: empty text can (it is a
// missing value already), "nan" or "inf" and numbers beyond the quantity's range cannot.
bool PlausibleValueText(std::string_view text, TQuantity quantity);
// The quantity of an RW5 field (by its key: "N ", "EL", "LA", "SD", "AR", ...), if it has one.
// Asked for every field a record handler reads, so it is defined here.
inline std::optional<TQuantity> Rw5FieldQuantity(std::string_view key) {
  // Every key with a quantity has two characters: decided on them without comparing texts.
  if (key.size() != 2) return std::nullopt;
  switch (key[0]) {
    case 'N':
    case 'E':
      if (key[1] == ' ') return TQuantity::Length;
      if (key == "EL") return TQuantity::Length;
      return std::nullopt;
    case 'H':
      if (key[1] == 'T' || key[1] == 'D' || key[1] == 'I' || key[1] == 'R')
        return TQuantity::Length;
      if (key[1] == 'A') return TQuantity::Angle;
      return std::nullopt;
    case 'S': return key[1] == 'D' ? std::optional(TQuantity::Length) : std::nullopt;
    case 'V': return key[1] == 'D' ? std::optional(TQuantity::Length) : std::nullopt;
    case 'M': return key[1] == 'A' ? std::optional(TQuantity::Length) : std::nullopt;
    case 'A':
      if (key[1] == 'R' || key[1] == 'Z') return TQuantity::Angle;
      return std::nullopt;
    case 'Z': return key[1] == 'E' ? std::optional(TQuantity::Angle) : std::nullopt;
    case 'B':
      if (key[1] == 'C' || key[1] == 'R') return TQuantity::Angle;
      return std::nullopt;
    case 'D': return key[1] == 'A' ? std::optional(TQuantity::Angle) : std::nullopt;
    case 'L':
      if (key[1] == 'A') return TQuantity::Latitude;
      if (key[1] == 'N') return TQuantity::Longitude;
      return std::nullopt;
  }
  return std::nullopt;
}

// The text of a value for a message: at most 24 characters, control characters left out.
std::string ValueTextForMessage(std::string_view text);
// "<file>: line <n>: <what> "<text>" ...": one value read as missing (a warning whose value
// is `text`); of a binary file, whose records have no lines, "<file>: record <n>: ...".
TDiagnostic ImplausibleValueDiagnostic(const std::string& file, long long line,
                                       std::string_view what, std::string_view text);
TDiagnostic ImplausibleRecordDiagnostic(const std::string& file, long long record,
                                        std::string_view what, std::string_view text);
// "<file>: <count> more values ...": those beyond the ones named.
TDiagnostic MoreImplausibleValuesDiagnostic(const std::string& file, std::size_t count);
// The named values, and the count of the others when `count` (of all) is larger; none when
// there were none.
TDiagnostics ImplausibleValuesDiagnostics(const TDiagnostics& named, std::size_t count,
                                          const std::string& file);

}  // namespace kelvano

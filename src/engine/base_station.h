// Base stations: the current base of a report run, the pending base table, and the pieces
// that make base records from rover vectors and from collector statistics.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "geodesy/grid_conversions.h"
#include "infra/text_lines.h"
#include "infra/text_utils.h"

namespace kelvano {

struct TBaseStation {
  std::string BaseName;
  std::string BaseLat, BaseLon;        // packed angles as in the record
  double BaseLatDeg = 0, BaseLonDeg = 0;
  std::string BaseHeight;              // ellipsoidal height text
  std::string BaseN, BaseE;            // plane coordinates, may be empty
  std::string BaseTableH;              // height of the base table as shown
  // The base's ellipsoidal height (as the table rounds it) while its table waits for the
  // geoid separation of the first point measured from it; BaseTableH is then empty.
  std::optional<double> BaseHeightAwaitingSeparation;
  double BaseX = 0, BaseY = 0, BaseZ = 0;
  std::string BaseTime;
  bool BaseLineWritten = false;
};

// Packed angles closer than this (read as plain numbers) are the same base under one name.
inline constexpr double kSameBaseTolerance = 0.00005;
// ... and under another name, for files of collectors that repeat one base under new names.
inline constexpr double kSameBaseOtherNameTolerance = 0.0000005;

// Whether a base record (name, packed LA, LN) repeats the current base.
bool IsSameBase(const TBaseStation& base, const std::string& name, std::string_view la,
                std::string_view ln, bool namedCollector);

// The ellipsoidal height of a base as its table keeps it while the geoid separation is not
// known (3 decimals).
double BaseHeightForLaterSeparation(double ellipsoidalHeight);
// The height a base table shows for the kept ellipsoidal height once the separation is
// known (`decimals`); nothing while it is not.
std::optional<std::string> BaseTableHeightText(double keptHeight, std::optional<double> geoidSep,
                                               int decimals);

// Whether the GPS record at `index` is an offset point: scanning upwards through the comment
// lines above it and the first other line (not above the second line of the file).
bool HasOffsetMarkerAbove(const TTextLines& lines, std::size_t index);
// The base record made from the GPS record at `index` and the "G1" vector three lines below,
// or nothing when the file does not hold one. `gpsLine` is the GPS line as read; `field`
// reads a field of a line as the reader does (collector conversions included); `systems`
// gives the ellipsoids of the vector.
using TFieldReader = std::string (*)(const void* context, std::string_view line,
                                     std::string_view prefix);
std::optional<std::string> BaseRecordFromRoverVector(const TTextLines& lines, std::size_t index,
                                                     const std::string& gpsLine,
                                                     const std::string& firmwareName,
                                                     const TFieldReader field,
                                                     const void* context,
                                                     const TCoordinateSystems& systems);

// The base record of a statistics comment with "RefLat=" naming another base than
// `currentBaseName`; nothing when the comment holds none (or a latitude that reads 0). Its
// angles are packed, or decimal degrees for a reader that takes them so (`decimalAngles`).
std::optional<std::string> BaseRecordFromStatistics(std::string_view line,
                                                    const std::string& currentBaseName,
                                                    bool decimalAngles = true);

}  // namespace kelvano

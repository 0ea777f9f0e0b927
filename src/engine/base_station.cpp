/*
 * Decides whether a base record repeats the current base, works out the height a base table shows,
 * and builds "BP" record text from other lines of a raw file. The functions keep no state; what
 * they need comes in as arguments. One builder turns the rover's position into Cartesian
 * coordinates, goes back along the measured vector and converts the result to angles; the other
 * takes the position from a statistics comment. Both return text with the fields HandleBP reads,
 * or nothing when the lines give no base.
 */
#include "engine/base_station.h"

#include <cmath>
#include <stdexcept>

#include "engine/pending_observation.h"
#include "geodesy/grid_conversions.h"
#include "infra/dms.h"

namespace kelvano {

namespace {

double PackedToDegrees(std::string_view packed) {
  try {
    return ParseDms(Trim(packed));
  } catch (const std::exception&) {
    return 0;  // a malformed angle reads as 0, like any malformed number
  }
}

std::string Fixed(int decimals, double value) { return FormatFixed(decimals, value); }

}  // namespace

// Angles are compared as plain numbers, without unpacking, and the height takes no part. With
// 52.12345 against 52.12349 the difference is 0.00004: the same base under the same name, another
// base under a different one.
bool IsSameBase(const TBaseStation& base, const std::string& name, std::string_view la,
                std::string_view ln, bool namedCollector) {
  const double dLat = std::fabs(StrToFloatLenient(la) - StrToFloatLenient(base.BaseLat));
  const double dLon = std::fabs(StrToFloatLenient(ln) - StrToFloatLenient(base.BaseLon));
  // A little slack for the binary reading of the decimal texts.
  const double eps = 1e-12;
  if (name == base.BaseName)
    return dLat <= kSameBaseTolerance + eps && dLon <= kSameBaseTolerance + eps;
  return !namedCollector && dLat <= kSameBaseOtherNameTolerance + eps &&
         dLon <= kSameBaseOtherNameTolerance + eps;
}

// Rounds by way of text, so a later subtraction starts from the figure a table would show:
// 190.50049 is kept as 190.5.
double BaseHeightForLaterSeparation(double ellipsoidalHeight) {
  return StrToFloatLenient(Fixed(3, ellipsoidalHeight));
}

std::optional<std::string> BaseTableHeightText(double keptHeight, std::optional<double> geoidSep,
                                               int decimals) {
  // The separation is ellipsoidal minus orthometric height, so taking it away leaves the
  // orthometric one: 190.500 with 34.200 gives 156.300 at 3 decimals.
  if (!geoidSep) return std::nullopt;
  return Fixed(decimals, keptHeight - *geoidSep);
}

bool HasOffsetMarkerAbove(const TTextLines& lines, std::size_t index) {
  // The test comes before the decrement, so j runs from index - 1 down to 1, and an index of 0 or
  // 1 skips the loop. The marker is tested before the break because an "OF," line is itself no
  // comment.
  for (std::size_t j = index; j-- > 1;) {
    const std::string_view line = lines[j];
    if (StartsWith(line, "--Offset GPS,") || StartsWith(line, "OF,")) return true;
    if (!StartsWith(line, "--")) break;
  }
  return false;
}

std::optional<std::string> BaseRecordFromRoverVector(const TTextLines& lines, std::size_t index,
                                                     const std::string& gpsLine,
                                                     const std::string& firmwareName,
                                                     const TFieldReader field,
                                                     const void* context,
                                                     const TCoordinateSystems& systems) {
  // This bound also covers the read of index + 3 below.
  if (index + 4 >= lines.size()) return std::nullopt;  // at least four lines after it
  const std::string_view g1 = lines[index + 3];
  if (!StartsWith(g1, "G1,BP")) return std::nullopt;
  if (UpperCaseAscii(firmwareName).find("BETA") != std::string::npos) return std::nullopt;
  if (HasOffsetMarkerAbove(lines, index)) return std::nullopt;

  const double lat = PackedToDegrees(field(context, gpsLine, "LA"));
  const double lon = PackedToDegrees(field(context, gpsLine, "LN"));
  std::string height = field(context, gpsLine, "HT");
  if (height.empty()) height = field(context, gpsLine, "EL");
  const TCartesian rover = systems.GeodeticToCartesian(lat, lon, StrToFloatLenient(height));
  // The vector runs from base to rover, so subtracting it from the rover gives the base: rover X
  // 100 with DX 30 puts the base at 70.
  const long double x = rover.X - StrToFloatLenient(field(context, g1, "DX"));
  const long double y = rover.Y - StrToFloatLenient(field(context, g1, "DY"));
  const long double z = rover.Z - StrToFloatLenient(field(context, g1, "DZ"));
  const TGeodetic base = systems.CartesianToGeodetic(x, y, z);
  // The height goes under EL without an HT, which HandleBP takes as ellipsoidal and not as a ready
  // table height.
  return "BP,PN" + field(context, g1, "BP") + ",LA" + FormatDms(static_cast<double>(base.B)) +
         ",LN" + FormatDms(static_cast<double>(base.L)) + ",EL" +
         FormatFixedExt(4, base.H);
}

std::optional<std::string> BaseRecordFromStatistics(std::string_view line,
                                                    const std::string& currentBaseName,
                                                    bool decimalAngles) {
  if (line.find(" Statistics") == std::string_view::npos) return std::nullopt;
  if (line.find("RefLat=") == std::string_view::npos) return std::nullopt;
  // Commas and blanks both become one separator, so a key is found whichever of them divides the
  // fields.
  const std::string list = ReplaceAll(ReplaceAll(line, ",", ";"), " ", ";");
  auto value = [&](std::string_view key) { return GetKeyValue(list, key, ";", false).value; };
  const std::string refId = value("RefID");
  if (refId == currentBaseName) return std::nullopt;
  // The blanks inside "N 52°12'34.5"" became ";" with the others: read the texts from the
  // comment itself, up to the next key.
  auto dmsText = [&](std::string_view key) {
    const std::string marker = std::string(key) + "=";
    const std::size_t at = line.find(marker);
    if (at == std::string_view::npos) return std::string();
    std::string_view rest = line.substr(at + marker.size());
    const std::size_t comma = rest.find(',');
    if (comma != std::string_view::npos) rest = rest.substr(0, comma);
    // The next "Key=" ends the value when fields are separated by blanks only.
    const std::size_t eq = rest.find('=');
    // In "N 52°12'34.5" RefLon=E" the first "=" follows RefLon, and the last blank before it marks
    // where the latitude ends.
    if (eq != std::string_view::npos) {
      const std::size_t blank = rest.substr(0, eq).find_last_of(' ');
      if (blank != std::string_view::npos) rest = rest.substr(0, blank);
    }
    return std::string(rest);
  };
  const double lat = ParseDmsText(dmsText("RefLat"));
  if (lat == 0) return std::nullopt;
  const double lon = ParseDmsText(dmsText("RefLon"));
  // Nine decimals of a degree are about 0.1 mm on the ground in latitude.
  auto angle = [&](double degrees) { return decimalAngles ? Fixed(9, degrees) : FormatDms(degrees); };
  return "BP,PN" + refId + ",LA" + angle(lat) + ",LN" + angle(lon) + ",HT" +
         value("RefHgt") + "," + std::string(line);
}

}  // namespace kelvano

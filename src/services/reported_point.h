// A point of the report as the hand-offs and the cloud upload pass it on, and the plain
// point file they write: "name x y h code", one point a line.
#pragma once

#include <string>
#include <vector>

#include "infra/text_utils.h"

namespace kelvano {

inline constexpr double kNoCoordinate = 1e20;

struct TReportedPoint {
  std::string name;
  std::string code;
  double x = 0;              // northing, metres
  double y = 0;              // easting, metres
  double h = kNoCoordinate;  // height, metres; kNoCoordinate = none
  bool HasHeight() const { return h <= 1e19; }
};

// One line per point: name, x, y, h, code separated by single blanks; x and y with precXY
// decimals, h with precH, "." as the point; a point without height gets an empty h field.
StringList PointFileLines(const std::vector<TReportedPoint>& points, int precXY, int precH);

}  // namespace kelvano

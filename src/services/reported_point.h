// A point of the report as the hand-offs and the cloud upload pass it on, and the plain
// point file they write: "name x y h code", one point a line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "infra/text_utils.h"

namespace kelvano {

struct TReportedPoint {
  std::string name;
  std::string code;
  double x = 0;              // northing, metres
  double y = 0;              // easting, metres
  std::optional<double> h;  // height, metres; none for a point without height
};

// One line per point: name, x, y, h, code separated by single blanks; x and y with precXY
// decimals, h with precH, "." as the point; a point without height gets an empty h field.
StringList PointFileLines(const std::vector<TReportedPoint>& points, int precXY, int precH);

}  // namespace kelvano

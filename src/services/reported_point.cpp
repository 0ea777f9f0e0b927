#include "services/reported_point.h"

namespace kelvano {

StringList PointFileLines(const std::vector<TReportedPoint>& points, int precXY, int precH) {
  StringList lines;
  lines.reserve(points.size());
  for (const TReportedPoint& point : points) {
    const std::string height = point.h ? FormatFixed(precH, *point.h) : std::string{};
    lines.push_back(point.name + " " + FormatFixed(precXY, point.x) + " " +
                    FormatFixed(precXY, point.y) + " " + height + " " + point.code);
  }
  return lines;
}

}  // namespace kelvano

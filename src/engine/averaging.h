// Averaging of repeated measurements: points of the point list that lie within a search
// radius of a first point form a group, and the group is replaced by one averaged point.
//
// Grouping is greedy and in list order: each point not yet taken gathers every later point
// not yet taken whose distance from it (plane, or spatial when both have heights and the
// 3D search is on) is at most the radius (within kAveragingRadiusTolerance). Distances are
// taken from the first point of the group only, so members may lie up to twice the radius
// apart.
//
// Means: plain, or weighted by 1/mp^2 (plane) and 1/mh^2 (height). The weighted precision of
// the averaged point is the mean of the members' precisions under the same weights, not the
// precision of the mean. A member without a height takes no part in the height mean; a group
// without any height gives a point without height (no h, mh 0).
#pragma once

#include <string>
#include <vector>

#include "engine/gps_raw_report.h"

namespace kelvano {

// Points this much farther apart than the radius still lie within it: two points written
// exactly the radius apart may be a few rounding steps farther apart as doubles, more or
// fewer with the size of their coordinates. Far below any shown decimal.
inline constexpr double kAveragingRadiusTolerance = 1e-9;  // metres

struct TAveragingSettings {
  double radius = 0.05;  // metres
  bool useHeight = true;  // spatial distance when both points have heights
  bool weighted = false;  // weights 1/mp^2 and 1/mh^2
  // Only points of `day` are grouped (one run per observation day); earlier averaged points
  // still lend their names to a day's averages.
  bool byDay = false;
  std::string day;
};

// One group of repeated measurements.
struct TAveragedGroup {
  std::vector<tsppoint> members;  // the first point, then the others in list order
  tsppoint average;               // named after the first member, or by the day rule
};

struct TAveragingResult {
  std::vector<tsppoint> points;        // the point list with each group replaced by its average
  std::vector<TAveragedGroup> groups;  // in the order they were found
};

TAveragingResult AverageRepeats(const std::vector<tsppoint>& points,
                                const TAveragingSettings& settings);

}  // namespace kelvano

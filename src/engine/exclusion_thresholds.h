// The quality exclusion thresholds: quality control sets them for a single report run, so
// that points failing them are left out of the report; otherwise they are off.
#pragma once

namespace kelvano {

inline constexpr double kExclusionOff = 1e20;
inline constexpr int kExclusionMinSatOff = -1;

struct TExclusionThresholds {
  double MaxPDOP = kExclusionOff;
  double MaxRMS2D = kExclusionOff;
  double MaxRMS1D = kExclusionOff;
  int MinSat = kExclusionMinSatOff;
};

}  // namespace kelvano

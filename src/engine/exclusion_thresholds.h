// The quality exclusion thresholds: quality control sets them for a single report run, so
// that points failing them are left out of the report; otherwise they are off (no limit).
#pragma once

#include <optional>

namespace kelvano {

struct TExclusionThresholds {
  std::optional<double> MaxPDOP;
  std::optional<double> MaxRMS2D;
  std::optional<double> MaxRMS1D;
  std::optional<int> MinSat;
};

// Whether `value` lies above an upper limit; never when there is no limit.
inline bool AboveLimit(double value, const std::optional<double>& limit) {
  return limit && value > *limit;
}
// Whether `value` lies below a lower limit; never when there is no limit.
inline bool BelowLimit(double value, const std::optional<int>& limit) {
  return limit && value < static_cast<double>(*limit);
}

}  // namespace kelvano

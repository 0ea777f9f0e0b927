// The quality exclusion thresholds: quality control sets them for a single reopen of the raw
// file, so that points failing them are left out of the report; otherwise they are off.
#pragma once

namespace kelvano {

inline constexpr double kExclusionOff = 1e20;
inline constexpr int kExclusionMinSatOff = -1;

extern double ExclMaxPDOP;   // off = 1e20
extern double ExclMaxRMS2D;  // off = 1e20
extern double ExclMaxRMS1D;  // off = 1e20
extern int ExclMinSat;       // off = -1

// Switches all four off.
void ResetExclusionThresholds();

}  // namespace kelvano

/*
 * Holds the thresholds as global variables that start switched off; ResetExclusionThresholds puts
 * all four back to that state.
 */
#include "engine/exclusion_thresholds.h"

namespace kelvano {

double ExclMaxPDOP = kExclusionOff;
double ExclMaxRMS2D = kExclusionOff;
double ExclMaxRMS1D = kExclusionOff;
int ExclMinSat = kExclusionMinSatOff;

void ResetExclusionThresholds() {
  ExclMaxPDOP = kExclusionOff;
  ExclMaxRMS2D = kExclusionOff;
  ExclMaxRMS1D = kExclusionOff;
  ExclMinSat = kExclusionMinSatOff;
}

}  // namespace kelvano

/*
 * Evaluates the zone polynomials on centred, scaled coordinates, with both output sums sharing one
 * pass over the powers. A missing set returns the input as it came.
 */
#include "geodesy/pl1965_correction.h"

#include <cstring>

namespace kelvano {

namespace pl1965 {

const TCorrectionSet* FindCorrectionSet(int direction, int zone) {
  if (zone < 1 || zone > 5) return nullptr;
  if (direction == 1) return &kForwardSets[zone - 1];
  if (direction == 2) return &kInverseSets[zone - 1];
  return nullptr;
}

}  // namespace pl1965

TCorrected1965 Correct1965(long double X, long double Y, int zone, int direction) {
  const pl1965::TCorrectionSet* set = pl1965::FindCorrectionSet(direction, zone);
  if (!set) return TCorrected1965{X, Y};
  const long double u = set->k * (X - set->Xc);
  const long double v = set->k * (Y - set->Yc);
  long double sumX = 0, sumY = 0;
  long double up = 1;  // u^p
  int index = 0;
  // Coefficients lie in the order of this double loop; for degree 2 that is 1, v, v^2, u, uv, u^2.
  for (int p = 0; p <= set->n; ++p) {
    long double term = up;  // u^p * v^q
    for (int q = 0; q <= set->n - p; ++q, ++index) {
      sumX += set->A[index] * term;
      sumY += set->B[index] * term;
      term *= v;
    }
    up *= u;
  }
  return TCorrected1965{set->X0 + sumX, set->Y0 + sumY};
}

int Zone1965(const char* name) {
  const char* at = std::strstr(name, "1965/");
  if (!at) return 0;
  // When nothing follows the slash this reads the terminating zero, which gives zone 0.
  const char c = at[5];
  return (c >= '0' && c <= '9') ? c - '0' : 0;
}

}  // namespace kelvano

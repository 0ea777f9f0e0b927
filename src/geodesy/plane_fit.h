// The inclined plane of a vertical localisation: height differences dh fitted by least
// squares as dh = p1 * N + p2 * E - p3, solved through the matrix class as
// x = (A'A)^-1 A' l with one design row (N, E, -1) per control point.
// The design is centred on the mean N and E before the solution (and p3 moved back after
// it): with national-grid coordinates of millions of metres the uncentred normal matrix would
// lose almost every significant digit. Residuals are then exact to rounding (well below a
// millimetre) for control points a few kilometres apart.
#pragma once

#include <span>

namespace kelvano {

struct TPlanePoint {
  double n = 0, e = 0;  // plan position
  double dh = 0;        // height difference to fit
};

struct TPlaneFit {
  // False for fewer than three points, and when the points do not fix a plane: all on one
  // line or on one spot (the normal matrix has no inverse).
  bool Ok = false;
  double p1 = 0, p2 = 0, p3 = 0;
  // p1 * n + p2 * e - p3; meaningful only when Ok.
  double At(double n, double e) const { return p1 * n + p2 * e - p3; }
};

TPlaneFit FitInclinedPlane(std::span<const TPlanePoint> points);

}  // namespace kelvano

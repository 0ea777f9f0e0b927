// Small plane helpers shared by the reports and the plane fits: Euclidean distances (each
// coordinate difference rounded to double before squaring, as the reports print them),
// the two-argument arctangent and polar-to-rectangular conversion (angles in radians).
#pragma once

namespace kelvano {

double Distance2D(double n1, double e1, double n2, double e2);
double Distance3D(double n1, double e1, double h1, double n2, double e2, double h2);

// Angle of the vector (x, y) in radians.
long double ArcTan2(long double y, long double x);

struct TRect {
  long double x = 0, y = 0;
};
// (distance * cos angle, distance * sin angle), angle in radians.
TRect PolarToRect(long double angle, long double distance);

}  // namespace kelvano

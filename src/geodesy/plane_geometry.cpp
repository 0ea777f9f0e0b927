/*
 * Computes distances from coordinate differences and converts between vectors and angles; angles
 * run from the x axis towards y, so PolarToRect undoes ArcTan2 when given the vector's length.
 */
#include "geodesy/plane_geometry.h"

#include <cmath>

namespace kelvano {

double Distance2D(double n1, double e1, double n2, double e2) {
  const double dn = n2 - n1, de = e2 - e1;
  return std::sqrt(dn * dn + de * de);
}

double Distance3D(double n1, double e1, double h1, double n2, double e2, double h2) {
  const double dn = n2 - n1, de = e2 - e1, dh = h2 - h1;
  return std::sqrt(dn * dn + de * de + dh * dh);
}

long double ArcTan2(long double y, long double x) { return std::atan2(y, x); }

TRect PolarToRect(long double angle, long double distance) {
  return TRect{distance * std::cos(angle), distance * std::sin(angle)};
}

}  // namespace kelvano

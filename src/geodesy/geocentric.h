// Geodetic coordinates (latitude B, longitude L in degrees, ellipsoidal height H in metres)
// to geocentric Cartesian X, Y, Z and back, on a given ellipsoid, in extended precision.
// The way back iterates until the latitude changes by less than 1e-8 rad and the height by
// less than 0.1 mm (a few rounds anywhere on Earth; capped so that no input can hang).
#pragma once

#include "geodesy/ellipsoid.h"

namespace kelvano {

struct TCartesian {
  long double X = 0, Y = 0, Z = 0;
};

struct TGeodetic {
  long double B = 0, L = 0, H = 0;  // degrees, degrees, metres
};

TCartesian GeodeticToCartesianOn(const TEllipsoidConstants& ell, long double B, long double L,
                                 long double H);
TGeodetic CartesianToGeodeticOn(const TEllipsoidConstants& ell, long double X, long double Y,
                                long double Z);

// Rounds of the latitude loop that CartesianToGeodeticOn allows at most.
inline constexpr int kGeodeticLoopCap = 50;

}  // namespace kelvano

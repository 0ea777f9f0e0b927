// Gauss-Krueger (Transverse Mercator) projection of a coordinate-system slot, forward and
// inverse, by the four-term Krueger series through the conformal sphere, with the extra
// conformal step to the stereographic plane of the 1965 zones 1-4 and GUGiK-80.
// Accuracy: the series is good to about 0.01 mm within a few degrees of the central
// meridian; the truncated inverse stereographic series stays well below a millimetre within
// 50 km of a zone's origin (and within a few millimetres over a whole zone).
// Datum shifts and the 1965 correction are not applied here.
#pragma once

#include "geodesy/coordinate_system.h"

namespace kelvano {

struct TGridPoint {
  long double N = 0, E = 0;  // northing, easting, metres
};

struct TLatLon {
  long double B = 0, L = 0;  // latitude, longitude, degrees
};

TGridPoint ProjectForward(const TCoordinateSystemSlot& slot, long double B, long double L);
TLatLon ProjectInverse(const TCoordinateSystemSlot& slot, long double N, long double E);

}  // namespace kelvano

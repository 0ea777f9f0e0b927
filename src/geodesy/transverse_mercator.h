// Gauss-Krueger (Transverse Mercator) projection of a coordinate-system slot, forward and
// inverse, by the four-term Krueger series through the conformal sphere, with the extra
// conformal step to the stereographic plane of the 1965 zones 1-4 and GUGiK-80.
// Accuracy: the series agrees with exact Transverse Mercator (PROJ tmerc) to a few
// micrometres over Poland; the truncated inverse stereographic series (national formulas)
// returns a point to well below a millimetre within 50 km of a zone's origin, within about
// 7 mm over a 1965 zone and 0.14 m at the edges of Poland in GUGiK-80.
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

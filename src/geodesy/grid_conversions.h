// Conversions between the national grid systems, UTM and geodetic coordinates through the
// two process-wide coordinate-system slots: load InputSlot/OutputSlot by name, then convert.
// Datum changes go through geocentric coordinates and the fixed shifts of datum.h; the 1965
// systems can pass through the correction polynomial to the realised catalogue coordinates
// (valid inside each zone only). No conversion reports errors.
// The slots and LastLatitude/LastLongitude are unguarded: call from one thread only.
#pragma once

#include <string>

#include "geodesy/coordinate_system.h"
#include "geodesy/geocentric.h"
#include "geodesy/transverse_mercator.h"

namespace kelvano {

extern TCoordinateSystemSlot InputSlot;
extern TCoordinateSystemSlot OutputSlot;

// Latitude and longitude (degrees, on the OUTPUT datum) of the latest GridToGrid.
extern double LastLatitude;
extern double LastLongitude;

bool SetInputSystem(const std::string& name, bool useCorrection);
bool SetOutputSystem(const std::string& name, bool useCorrection);

// On the INPUT slot's ellipsoid.
TCartesian GeodeticToCartesian(long double B, long double L, long double H);
// On the OUTPUT slot's ellipsoid.
TGeodetic CartesianToGeodetic(long double X, long double Y, long double Z);

// Inverse projection of the INPUT slot; no datum change, no correction.
TLatLon GridToGeodetic(long double N, long double E);
// Forward projection of the OUTPUT slot; no datum change, no correction.
TGridPoint GeodeticToGrid(long double B, long double L);

struct TGridPointD {
  double N = 0, E = 0;
};

// INPUT grid to OUTPUT grid: 1965 correction (inverse) of the input, inverse projection,
// datum shift when the datums differ, forward projection, 1965 correction of the output.
// Sets LastLatitude/LastLongitude.
TGridPointD GridToGrid(long double N, long double E);

// WGS 84 latitude and longitude (height 0) to the OUTPUT grid, with the datum shift and the
// 1965 correction the OUTPUT slot asks for. Leaves LastLatitude/LastLongitude alone.
TGridPointD Wgs84ToGrid(long double B, long double L);

}  // namespace kelvano

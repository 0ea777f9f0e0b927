// Conversions between the national grid systems, UTM and geodetic coordinates through a pair
// of coordinate systems: load the input and output systems by name, then convert. Datum
// changes go through geocentric coordinates and the fixed shifts of datum.h; the 1965
// systems can pass through the correction polynomial to the realised catalogue coordinates
// (valid inside each zone only). No conversion reports errors.
// Each report run (and each reader, each command) holds its own TCoordinateSystems; one
// instance is used by one thread at a time.
#pragma once

#include <string>

#include "geodesy/coordinate_system.h"
#include "geodesy/geocentric.h"
#include "geodesy/transverse_mercator.h"

namespace kelvano {

struct TGridPointD {
  double N = 0, E = 0;
};

class TCoordinateSystems {
 public:
  TCoordinateSystemSlot Input;
  TCoordinateSystemSlot Output;
  // Latitude and longitude (degrees, on the OUTPUT datum) of the latest GridToGrid.
  double LastLatitude = 0;
  double LastLongitude = 0;

  bool SetInputSystem(const std::string& name, bool useCorrection);
  bool SetOutputSystem(const std::string& name, bool useCorrection);

  // On the INPUT system's ellipsoid.
  TCartesian GeodeticToCartesian(long double B, long double L, long double H) const;
  // On the OUTPUT system's ellipsoid.
  TGeodetic CartesianToGeodetic(long double X, long double Y, long double Z) const;

  // Inverse projection of the INPUT system; no datum change, no correction.
  TLatLon GridToGeodetic(long double N, long double E) const;
  // Forward projection of the OUTPUT system; no datum change, no correction.
  TGridPoint GeodeticToGrid(long double B, long double L) const;

  // INPUT grid to OUTPUT grid: 1965 correction (inverse) of the input, inverse projection,
  // datum shift when the datums differ, forward projection, 1965 correction of the output.
  // Sets LastLatitude/LastLongitude.
  TGridPointD GridToGrid(long double N, long double E);

  // WGS 84 latitude and longitude (height 0) to the OUTPUT grid, with the datum shift and the
  // 1965 correction the OUTPUT system asks for. Leaves LastLatitude/LastLongitude alone.
  TGridPointD Wgs84ToGrid(long double B, long double L) const;
};

}  // namespace kelvano

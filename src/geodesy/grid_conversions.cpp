#include "geodesy/grid_conversions.h"

#include "geodesy/datum.h"
#include "geodesy/pl1965_correction.h"

namespace kelvano {

TCoordinateSystemSlot InputSlot;
TCoordinateSystemSlot OutputSlot;
double LastLatitude = 0;
double LastLongitude = 0;

bool SetInputSystem(const std::string& name, bool useCorrection) {
  return LoadCoordinateSystem(InputSlot, name, useCorrection);
}

bool SetOutputSystem(const std::string& name, bool useCorrection) {
  return LoadCoordinateSystem(OutputSlot, name, useCorrection);
}

TCartesian GeodeticToCartesian(long double B, long double L, long double H) {
  return GeodeticToCartesianOn(InputSlot.Ellipsoid, B, L, H);
}

TGeodetic CartesianToGeodetic(long double X, long double Y, long double Z) {
  return CartesianToGeodeticOn(OutputSlot.Ellipsoid, X, Y, Z);
}

TLatLon GridToGeodetic(long double N, long double E) { return ProjectInverse(InputSlot, N, E); }

TGridPoint GeodeticToGrid(long double B, long double L) {
  return ProjectForward(OutputSlot, B, L);
}

TGridPointD GridToGrid(long double N, long double E) {
  if (InputSlot.UseCorrection) {
    const TCorrected1965 c = Correct1965(N, E, Zone1965(InputSlot.Name.c_str()), 2);
    N = c.X;
    E = c.Y;
  }
  TLatLon g = ProjectInverse(InputSlot, N, E);
  if (InputSlot.Datum != OutputSlot.Datum) {
    TCartesian xyz = GeodeticToCartesianOn(InputSlot.Ellipsoid, g.B, g.L, 0);
    xyz = ShiftDatum(InputSlot.Datum, OutputSlot.Datum, xyz);
    const TGeodetic shifted = CartesianToGeodeticOn(OutputSlot.Ellipsoid, xyz.X, xyz.Y, xyz.Z);
    g.B = shifted.B;
    g.L = shifted.L;
  }
  LastLatitude = static_cast<double>(g.B);
  LastLongitude = static_cast<double>(g.L);
  TGridPoint out = ProjectForward(OutputSlot, g.B, g.L);
  if (OutputSlot.UseCorrection) {
    const TCorrected1965 c = Correct1965(out.N, out.E, Zone1965(OutputSlot.Name.c_str()), 1);
    out.N = c.X;
    out.E = c.Y;
  }
  return TGridPointD{static_cast<double>(out.N), static_cast<double>(out.E)};
}

TGridPointD Wgs84ToGrid(long double B, long double L) {
  if (OutputSlot.Datum != TDatumCode::Wgs84) {
    // WGS 84 positions always sit on GRS80, whatever the INPUT slot holds.
    TCartesian xyz = GeodeticToCartesianOn(Grs80Constants(), B, L, 0);
    if (OutputSlot.Datum == TDatumCode::Etrf89) xyz = Wgs84ToEtrf89(xyz);
    else xyz = Wgs84ToPulkovo42(xyz);
    const TGeodetic g = CartesianToGeodeticOn(OutputSlot.Ellipsoid, xyz.X, xyz.Y, xyz.Z);
    B = g.B;
    L = g.L;
  }
  TGridPoint out = ProjectForward(OutputSlot, B, L);
  if (OutputSlot.UseCorrection) {
    const TCorrected1965 c = Correct1965(out.N, out.E, Zone1965(OutputSlot.Name.c_str()), 1);
    out.N = c.X;
    out.E = c.Y;
  }
  return TGridPointD{static_cast<double>(out.N), static_cast<double>(out.E)};
}

}  // namespace kelvano

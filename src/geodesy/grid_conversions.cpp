/*
 * Chains inverse projection, datum shift and forward projection over two system slots, Input and
 * Output. Both setters load a slot through the same loader, and the conversions then read
 * projection, ellipsoid, datum and correction flag from it, so the slots have to be set first. The
 * short methods run one step on one slot, while GridToGrid and Wgs84ToGrid run the chain in long
 * double and round to double at the end.
 */
#include "geodesy/grid_conversions.h"

#include "geodesy/datum.h"
#include "geodesy/pl1965_correction.h"

namespace kelvano {

bool TCoordinateSystems::SetInputSystem(const std::string& name, bool useCorrection) {
  return LoadCoordinateSystem(Input, name, useCorrection);
}

bool TCoordinateSystems::SetOutputSystem(const std::string& name, bool useCorrection) {
  return LoadCoordinateSystem(Output, name, useCorrection);
}

TCartesian TCoordinateSystems::GeodeticToCartesian(long double B, long double L,
                                                   long double H) const {
  return GeodeticToCartesianOn(Input.Ellipsoid, B, L, H);
}

TGeodetic TCoordinateSystems::CartesianToGeodetic(long double X, long double Y,
                                                  long double Z) const {
  return CartesianToGeodeticOn(Output.Ellipsoid, X, Y, Z);
}

TLatLon TCoordinateSystems::GridToGeodetic(long double N, long double E) const {
  return ProjectInverse(Input, N, E);
}

TGridPoint TCoordinateSystems::GeodeticToGrid(long double B, long double L) const {
  return ProjectForward(Output, B, L);
}

TGridPointD TCoordinateSystems::GridToGrid(long double N, long double E) {
  // The projection formulas work on theoretical 1965 coordinates, so realised input has to be
  // carried back (direction 2) before ProjectInverse. A name without "1965/" gives zone 0, which
  // leaves the point unchanged.
  if (Input.UseCorrection) {
    const TCorrected1965 c = Correct1965(N, E, Zone1965(Input.Name.c_str()), 2);
    N = c.X;
    E = c.Y;
  }
  TLatLon g = ProjectInverse(Input, N, E);
  if (Input.Datum != Output.Datum) {
    // The point enters at height 0, and the height that comes back from the shift is dropped.
    TCartesian xyz = GeodeticToCartesianOn(Input.Ellipsoid, g.B, g.L, 0);
    xyz = ShiftDatum(Input.Datum, Output.Datum, xyz);
    const TGeodetic shifted = CartesianToGeodeticOn(Output.Ellipsoid, xyz.X, xyz.Y, xyz.Z);
    g.B = shifted.B;
    g.L = shifted.L;
  }
  // Taken after the shift, so the values are on the output datum.
  LastLatitude = static_cast<double>(g.B);
  LastLongitude = static_cast<double>(g.L);
  TGridPoint out = ProjectForward(Output, g.B, g.L);
  if (Output.UseCorrection) {
    const TCorrected1965 c = Correct1965(out.N, out.E, Zone1965(Output.Name.c_str()), 1);
    out.N = c.X;
    out.E = c.Y;
  }
  return TGridPointD{static_cast<double>(out.N), static_cast<double>(out.E)};
}

TGridPointD TCoordinateSystems::Wgs84ToGrid(long double B, long double L) const {
  if (Output.Datum != TDatumCode::Wgs84) {
    // WGS 84 positions always sit on GRS80, whatever the INPUT slot holds.
    TCartesian xyz = GeodeticToCartesianOn(Grs80Constants(), B, L, 0);
    // Targets other than ETRF89 take the Pulkovo 42 shift.
    if (Output.Datum == TDatumCode::Etrf89) xyz = Wgs84ToEtrf89(xyz);
    else xyz = Wgs84ToPulkovo42(xyz);
    const TGeodetic g = CartesianToGeodeticOn(Output.Ellipsoid, xyz.X, xyz.Y, xyz.Z);
    B = g.B;
    L = g.L;
  }
  TGridPoint out = ProjectForward(Output, B, L);
  if (Output.UseCorrection) {
    const TCorrected1965 c = Correct1965(out.N, out.E, Zone1965(Output.Name.c_str()), 1);
    out.N = c.X;
    out.E = c.Y;
  }
  return TGridPointD{static_cast<double>(out.N), static_cast<double>(out.E)};
}

}  // namespace kelvano

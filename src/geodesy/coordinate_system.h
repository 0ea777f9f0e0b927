// The national grid systems by name: the defining parameters of each Gauss-Krueger system
// of the Polish regulations (1992, 2000 zones, 1965 zones, GUGiK-80, 1942 zones) and UTM,
// exact as stored, and the rules that turn a system name into a coordinate-system slot
// (" ETRF89" suffix, UTM zone names and hemisphere).
#pragma once

#include <string>

#include "geodesy/ellipsoid.h"

namespace kelvano {

struct TCoordinateSystemSlot {
  std::string Name;  // as last loaded, suffix included
  TDatumCode Datum = TDatumCode::Etrf89;
  TEllipsoidConstants Ellipsoid;  // all zero until the slot is first loaded
  long double CentralMeridian = 0;  // degrees
  long double ScaleFactor = 0;
  long double FalseEasting = 0;
  long double FalseNorthing = 0;
  bool Stereographic = false;
  long double SphereRadius = 0;    // stereographic systems only
  long double OriginNorthing = 0;  // Gauss-Krueger northing of the stereographic touch point
  bool UseCorrection = false;      // apply the 1965 correction polynomial
};

// Loads the slot by name. True when the name is in the system table. Either way Name and
// UseCorrection (requested and the name contains "1965") are set; an unknown name keeps the
// slot's earlier projection parameters and datum, with a false northing of 0.
bool LoadCoordinateSystem(TCoordinateSystemSlot& slot, const std::string& name,
                          bool useCorrection);

}  // namespace kelvano

// The four fixed datum shifts between Pulkovo 1942, WGS 84 and ETRF89, on geocentric
// coordinates in metres, and the chains between any two datum codes (always through WGS 84).
// The Pulkovo shifts are the national seven-parameter sets (they agree with EPSG's
// "Pulkovo 1942(58) to WGS 84 (1)" within about 3 cm in Poland); the ETRF89 shifts are a
// centimetre-level similarity about the Polish centroid. The two directions of each are
// separate tables, not exact inverses (they return to within about 1 cm).
#pragma once

#include "geodesy/ellipsoid.h"
#include "geodesy/geocentric.h"

namespace kelvano {

// Each returns the shifted point; the argument is taken by value, so the result may be
// assigned back to the same variable.
TCartesian Pulkovo42ToWgs84(TCartesian p);
TCartesian Wgs84ToPulkovo42(TCartesian p);
TCartesian Etrf89ToWgs84(TCartesian p);
TCartesian Wgs84ToEtrf89(TCartesian p);

// Identity for equal codes; otherwise the chain through WGS 84.
TCartesian ShiftDatum(TDatumCode from, TDatumCode to, TCartesian p);

}  // namespace kelvano

// The systems shipped in data/Projections/Projections.csv and how their boxes are made.
//
// Each box is computed with our own geodesy: the system's area of use (a latitude/longitude
// rectangle on WGS 84, taken from the EPSG area of use and limited to Poland) is sampled on a
// 41 x 41 grid, edges included, every sample is projected with Wgs84ToGrid (datum shift
// included, no 1965 correction polynomial), and the box is the smallest whole-metre box that
// holds every sample. The order of the lines decides recognition where boxes overlap: the
// systems surveyors use today come first (1992, then the 2000 zones), then the 1965 zones,
// GUGiK-80, UTM, and last the 1942 zones, whose boxes almost coincide with the 2000 zones that
// share their false eastings.
//
// Used by tools/make_projections.cpp and by the test that checks the shipped file.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "geodesy/grid_conversions.h"
#include "geodesy/projection_data.h"

namespace kelvano::tools {

struct PolishSystem {
  const char* name;
  int epsg;
  double south, west, north, east;  // area of use, degrees
  const char* proj4;
};

inline const std::vector<PolishSystem>& PolishSystems() {
  // Poland: 49.00 to 54.89 N onshore (55.93 N with the offshore zone), 14.14 to 24.15 E.
#define KELVANO_PULKOVO " +ellps=krass +towgs84=33.4,-146.6,-76.3,-0.359,-0.053,0.844,-0.84"
  static const std::vector<PolishSystem> systems = {
      {"1992", 2180, 49.00, 14.14, 55.93, 24.15,
       "+proj=tmerc +lat_0=0 +lon_0=19 +k=0.9993 +x_0=500000 +y_0=-5300000 +ellps=GRS80 "
       "+units=m +no_defs"},
      {"2000/5", 2176, 50.26, 14.14, 55.35, 16.50,
       "+proj=tmerc +lat_0=0 +lon_0=15 +k=0.999923 +x_0=5500000 +y_0=0 +ellps=GRS80 +units=m "
       "+no_defs"},
      {"2000/6", 2177, 49.39, 16.50, 55.93, 19.50,
       "+proj=tmerc +lat_0=0 +lon_0=18 +k=0.999923 +x_0=6500000 +y_0=0 +ellps=GRS80 +units=m "
       "+no_defs"},
      {"2000/7", 2178, 49.09, 19.50, 54.55, 22.50,
       "+proj=tmerc +lat_0=0 +lon_0=21 +k=0.999923 +x_0=7500000 +y_0=0 +ellps=GRS80 +units=m "
       "+no_defs"},
      {"2000/8", 2179, 49.00, 22.50, 54.41, 24.15,
       "+proj=tmerc +lat_0=0 +lon_0=24 +k=0.999923 +x_0=8500000 +y_0=0 +ellps=GRS80 +units=m "
       "+no_defs"},
      // 1965 zones: I south of 52°20'N and east of 18°E; II north of 51°20'N and east of 19°E;
      // III north of 52°10'N and west of 20°E; IV south of 53°20'N and west of 19°05'E;
      // V between 18°35'E and 19°35'E.
      {"1965/1", 3120, 49.00, 18.00, 52.34, 24.15,
       "+proj=sterea +lat_0=50.625 +lon_0=21.08333333333333 +k=0.9998 +x_0=4637000 "
       "+y_0=5467000" KELVANO_PULKOVO " +units=m +no_defs"},
      {"1965/2", 2172, 51.33, 19.00, 54.89, 24.15,
       "+proj=sterea +lat_0=53.00194444444445 +lon_0=21.50277777777778 +k=0.9998 +x_0=4603000 "
       "+y_0=5806000" KELVANO_PULKOVO " +units=m +no_defs"},
      {"1965/3", 2173, 52.16, 14.14, 54.89, 20.00,
       "+proj=sterea +lat_0=53.58333333333334 +lon_0=17.00833333333333 +k=0.9998 +x_0=3501000 "
       "+y_0=5999000" KELVANO_PULKOVO " +units=m +no_defs"},
      {"1965/4", 2174, 49.39, 14.14, 53.34, 19.09,
       "+proj=sterea +lat_0=51.67083333333333 +lon_0=16.67222222222222 +k=0.9998 +x_0=3703000 "
       "+y_0=5627000" KELVANO_PULKOVO " +units=m +no_defs"},
      {"1965/5", 2175, 49.39, 18.58, 54.89, 19.59,
       "+proj=tmerc +lat_0=0 +lon_0=18.95833333333333 +k=0.999983 +x_0=237000 +y_0=-4700000"
       KELVANO_PULKOVO " +units=m +no_defs"},
      {"GUGiK-80", 3328, 49.00, 14.14, 54.89, 24.15,
       "+proj=sterea +lat_0=52.16666666666666 +lon_0=19.16666666666667 +k=0.999714 "
       "+x_0=500000 +y_0=500000" KELVANO_PULKOVO " +units=m +no_defs"},
      // UTM: the parts of Poland in each zone; zone 34N first, it covers most of the country.
      {"WGS 84 / UTM zone 34N", 32634, 49.00, 18.00, 55.93, 24.00,
       "+proj=utm +zone=34 +datum=WGS84 +units=m +no_defs"},
      {"WGS 84 / UTM zone 33N", 32633, 49.00, 14.14, 55.93, 18.00,
       "+proj=utm +zone=33 +datum=WGS84 +units=m +no_defs"},
      {"WGS 84 / UTM zone 35N", 32635, 49.00, 24.00, 54.89, 24.15,
       "+proj=utm +zone=35 +datum=WGS84 +units=m +no_defs"},
      // 1942: the 3-degree zones 5 to 8 (the bands of the 2000 zones) and the 6-degree
      // zones 3 and 4, within Poland.
      {"1942/15", 3329, 50.26, 14.14, 54.89, 16.50,
       "+proj=tmerc +lat_0=0 +lon_0=15 +k=1 +x_0=5500000 +y_0=0" KELVANO_PULKOVO
       " +units=m +no_defs"},
      {"1942/18", 3330, 49.39, 16.50, 54.89, 19.50,
       "+proj=tmerc +lat_0=0 +lon_0=18 +k=1 +x_0=6500000 +y_0=0" KELVANO_PULKOVO
       " +units=m +no_defs"},
      {"1942/21", 3331, 49.09, 19.50, 54.89, 22.50,
       "+proj=tmerc +lat_0=0 +lon_0=21 +k=1 +x_0=7500000 +y_0=0" KELVANO_PULKOVO
       " +units=m +no_defs"},
      {"1942/24", 3332, 49.00, 22.50, 54.89, 24.15,
       "+proj=tmerc +lat_0=0 +lon_0=24 +k=1 +x_0=8500000 +y_0=0" KELVANO_PULKOVO
       " +units=m +no_defs"},
      {"1942/15(6)", 3333, 49.00, 14.14, 54.89, 18.00,
       "+proj=tmerc +lat_0=0 +lon_0=15 +k=1 +x_0=3500000 +y_0=0" KELVANO_PULKOVO
       " +units=m +no_defs"},
      {"1942/21(6)", 3334, 49.00, 18.00, 54.89, 24.00,
       "+proj=tmerc +lat_0=0 +lon_0=21 +k=1 +x_0=4500000 +y_0=0" KELVANO_PULKOVO
       " +units=m +no_defs"},
  };
#undef KELVANO_PULKOVO
  return systems;
}

// The database record of one system, its box computed from its area of use. Nothing when the
// name is unknown.
inline bool MakeProjectionData(const PolishSystem& s, TProjectionData& d) {
  TCoordinateSystems systems;
  if (!systems.SetOutputSystem(s.name, false)) return false;
  constexpr int kSteps = 40;
  double minN = HUGE_VAL, minE = HUGE_VAL, maxN = -HUGE_VAL, maxE = -HUGE_VAL;
  for (int i = 0; i <= kSteps; ++i) {
    for (int j = 0; j <= kSteps; ++j) {
      const double b = s.south + (s.north - s.south) * i / kSteps;
      const double l = s.west + (s.east - s.west) * j / kSteps;
      const TGridPointD p = systems.Wgs84ToGrid(b, l);
      minN = std::min(minN, p.N);
      maxN = std::max(maxN, p.N);
      minE = std::min(minE, p.E);
      maxE = std::max(maxE, p.E);
    }
  }
  d = TProjectionData{};
  d.Enabled = true;
  d.Name = s.name;
  d.Countries = "PL";
  d.EPSGcode = s.epsg;
  d.MinProjectedN = std::floor(minN);
  d.MinProjectedE = std::floor(minE);
  d.MaxProjectedN = std::ceil(maxN);
  d.MaxProjectedE = std::ceil(maxE);
  d.Proj4definition = s.proj4;
  return true;
}

}  // namespace kelvano::tools

// Differential tests against PROJ: the Gauss-Krueger systems must agree with PROJ's tmerc on
// the same ellipsoid and parameters within 0.1 mm both ways over each system's area. For the
// stereographic systems (PROJ's sterea is a different formula for the same systems) and for
// the WGS 84 datum shifts the largest differences are measured and printed.
#ifdef KELVANO_HAVE_PROJ

#include <gtest/gtest.h>
#include <proj.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "geodesy/grid_conversions.h"

namespace kelvano {
namespace {

// Sends the same lattice of latitudes and longitudes through the program's conversions and through
// PROJ, and keeps the largest disagreement. ForGrid produces the points, CompareWithProj passes
// them to both sides, and the tests create the PROJ operation before it and destroy it afterwards.
// The units and axis orders differ: the projection strings take radians with longitude first and
// give easting first, while the program takes degrees with latitude first. Nothing here is
// compiled unless KELVANO_HAVE_PROJ is defined.
constexpr double kPi = 3.14159265358979323846;
// Turns differences in degrees into metres on the ground. A degree of latitude differs from this
// by less than one percent, which does not matter for measuring small differences: 0.1 mm is about
// 9e-10 degrees.
constexpr double kMetresPerDegree = 111320;

struct Area {
  double latMin, latMax, lonMin, lonMax;
};

template <typename F>
void ForGrid(const Area& area, double step, F f) {
  // Repeated adding of a step such as 0.1 gathers rounding error; the 1e-9 keeps the upper edge
  // in. From 49.0 to 55.0 that makes 61 latitudes.
  for (double lat = area.latMin; lat <= area.latMax + 1e-9; lat += step)
    for (double lon = area.lonMin; lon <= area.lonMax + 1e-9; lon += step) f(lat, lon);
}

class ProjFixture : public ::testing::Test {
 protected:
  // Each test has its own context, and the operations made in it must be destroyed before TearDown
  // destroys the context.
  void SetUp() override { ctx_ = proj_context_create(); }
  void TearDown() override { proj_context_destroy(ctx_); }

  // Operation from radians (lon, lat) to metres (E, N).
  PJ* Operation(const std::string& def) {
    // The caller owns the result and releases it with proj_destroy.
    PJ* p = proj_create(ctx_, def.c_str());
    // ASSERT_NE cannot be used in a function that returns a value, so null is passed on and the
    // callers assert on it.
    EXPECT_NE(p, nullptr) << def;
    return p;
  }
  PJ_CONTEXT* ctx_ = nullptr;
};

// Both maxima are taken per axis, not as the length of the difference vector.
struct Differences {
  double forward = 0;   // metres, grid coordinates
  double backward = 0;  // metres on the ground, geodetic coordinates
  int points = 0;
};

Differences CompareWithProj(PJ* op, const char* system, const Area& area, double step) {
  Differences d;
  TCoordinateSystems cs;
  // The correction is off, so the bare projection is compared. Input and output are the same
  // system because points are converted both into it and out of it.
  EXPECT_TRUE(cs.SetInputSystem(system, false));
  EXPECT_TRUE(cs.SetOutputSystem(system, false));
  ForGrid(area, step, [&](double lat, double lon) {
    // PROJ expects longitude first, in radians.
    PJ_COORD in = proj_coord(lon * kPi / 180, lat * kPi / 180, 0, 0);
    PJ_COORD out = proj_trans(op, PJ_FWD, in);
    const TGridPoint ours = cs.GeodeticToGrid(lat, lon);
    // Northing is matched with y and easting with x.
    d.forward = std::max({d.forward, std::fabs(static_cast<double>(ours.N) - out.xy.y),
                          std::fabs(static_cast<double>(ours.E) - out.xy.x)});
    // The inverse starts from PROJ's grid coordinates, not from ours, so an error in our forward
    // conversion cannot cancel or add to it.
    const TLatLon back = cs.GridToGeodetic(out.xy.y, out.xy.x);
    const double dn = (static_cast<double>(back.B) - lat) * kMetresPerDegree;
    // Meridians draw together towards the pole: at latitude 52 a degree of longitude is about 68.5
    // km, so the difference is scaled by the cosine.
    const double de =
        (static_cast<double>(back.L) - lon) * kMetresPerDegree * std::cos(lat * kPi / 180);
    d.backward = std::max({d.backward, std::fabs(dn), std::fabs(de)});
    ++d.points;
  });
  return d;
}

TEST_F(ProjFixture, GaussKruegerSystemsAgreeWithTmercWithinATenthOfAMillimetre) {
  // The parameters are written out here instead of being read from the program, so a wrong
  // meridian, scale or false origin on either side shows as a difference. The 1942/15 and
  // 1942/15(6) rows share a meridian but differ in false easting and in zone width.
  struct Case {
    const char* system;
    const char* proj;
    Area area;
  } cases[] = {
      {"1992", "+proj=tmerc +lat_0=0 +lon_0=19 +k=0.9993 +x_0=500000 +y_0=-5300000 +ellps=GRS80",
       {49.0, 55.0, 14.0, 24.2}},
      {"2000/5", "+proj=tmerc +lon_0=15 +k=0.999923 +x_0=5500000 +y_0=0 +ellps=GRS80",
       {50.2, 54.9, 13.5, 16.5}},
      {"2000/6", "+proj=tmerc +lon_0=18 +k=0.999923 +x_0=6500000 +y_0=0 +ellps=GRS80",
       {49.0, 54.9, 16.5, 19.5}},
      {"2000/7", "+proj=tmerc +lon_0=21 +k=0.999923 +x_0=7500000 +y_0=0 +ellps=GRS80",
       {49.0, 54.6, 19.5, 22.5}},
      {"2000/8", "+proj=tmerc +lon_0=24 +k=0.999923 +x_0=8500000 +y_0=0 +ellps=GRS80",
       {49.0, 54.5, 22.5, 24.2}},
      {"WGS 84 / UTM zone 33N", "+proj=tmerc +lon_0=15 +k=0.9996 +x_0=500000 +ellps=GRS80",
       {49.0, 55.0, 12.0, 18.0}},
      {"WGS 84 / UTM zone 34N", "+proj=tmerc +lon_0=21 +k=0.9996 +x_0=500000 +ellps=GRS80",
       {49.0, 55.0, 18.0, 24.0}},
      {"WGS 84 / UTM zone 35N", "+proj=tmerc +lon_0=27 +k=0.9996 +x_0=500000 +ellps=GRS80",
       {49.0, 55.0, 24.0, 30.0}},
      {"1942/15", "+proj=tmerc +lon_0=15 +k=1 +x_0=5500000 +ellps=krass", {49.0, 55.0, 13.5, 16.5}},
      {"1942/18", "+proj=tmerc +lon_0=18 +k=1 +x_0=6500000 +ellps=krass", {49.0, 55.0, 16.5, 19.5}},
      {"1942/21", "+proj=tmerc +lon_0=21 +k=1 +x_0=7500000 +ellps=krass", {49.0, 55.0, 19.5, 22.5}},
      {"1942/24", "+proj=tmerc +lon_0=24 +k=1 +x_0=8500000 +ellps=krass", {49.0, 55.0, 22.5, 25.5}},
      {"1942/15(6)", "+proj=tmerc +lon_0=15 +k=1 +x_0=3500000 +ellps=krass",
       {49.0, 55.0, 12.0, 18.0}},
      {"1942/21(6)", "+proj=tmerc +lon_0=21 +k=1 +x_0=4500000 +ellps=krass",
       {49.0, 55.0, 18.0, 24.0}},
      // The stored central meridian of zone 5, not EPSG's 18 deg 57' 30".
      {"1965/5",
       "+proj=tmerc +lon_0=18.95833333 +k=0.999983 +x_0=237000 +y_0=-4700000 +ellps=krass",
       {49.6, 50.6, 19.3, 20.4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    PJ* op = Operation(c.proj);
    // Leaves the whole test, not just this case; there is no operation to release at this point.
    ASSERT_NE(op, nullptr);
    const Differences d = CompareWithProj(op, c.system, c.area, 0.1);
    // The measured values are printed even on success, so a shrinking margin is visible before a
    // bound is broken.
    std::printf("  %-24s vs tmerc: forward %.3g m, inverse %.3g m over %d points\n", c.system,
                d.forward, d.backward, d.points);
    EXPECT_LT(d.forward, 1e-4);
    EXPECT_LT(d.backward, 1e-4);
    proj_destroy(op);
  }
}

TEST_F(ProjFixture, StereographicZonesAgainstSterea) {
  // CompareWithProj sets up a converter of its own; this one serves the round trip below.
  TCoordinateSystems cs;
  struct Case {
    const char* system;
    const char* proj;
    Area area;
    double roundTripBound;  // the truncated inverse stereographic series, metres
  } cases[] = {
      {"1965/1",
       "+proj=sterea +lat_0=50.625 +lon_0=21.0833333333333 +k=0.9998 +x_0=4637000 "
       "+y_0=5467000 +ellps=krass",
       {49.0, 51.6, 19.0, 24.2}, 0.01},
      {"1965/2",
       "+proj=sterea +lat_0=53.0019444444444 +lon_0=21.5027777777778 +k=0.9998 +x_0=4603000 "
       "+y_0=5806000 +ellps=krass",
       {51.3, 54.5, 19.5, 23.9}, 0.01},
      {"1965/3",
       "+proj=sterea +lat_0=53.5833333333333 +lon_0=17.0083333333333 +k=0.9998 +x_0=3501000 "
       "+y_0=5999000 +ellps=krass",
       {52.5, 54.9, 14.1, 19.7}, 0.01},
      {"1965/4",
       "+proj=sterea +lat_0=51.6708333333333 +lon_0=16.6722222222222 +k=0.9998 +x_0=3703000 "
       "+y_0=5627000 +ellps=krass",
       {50.2, 53.0, 14.1, 19.1}, 0.01},
      {"GUGiK-80",
       "+proj=sterea +lat_0=52.1666666666667 +lon_0=19.1666666666667 +k=0.999714 "
       "+x_0=500000 +y_0=500000 +ellps=krass",
       {49.0, 54.9, 14.1, 24.2}, 0.2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    PJ* op = Operation(c.proj);
    ASSERT_NE(op, nullptr);
    const Differences d = CompareWithProj(op, c.system, c.area, 0.1);
    // The system has to be selected again for every case, since the converter is shared by the
    // whole loop.
    cs.SetInputSystem(c.system, false);
    cs.SetOutputSystem(c.system, false);
    // Our own round trip over the same area (truncated inverse stereographic series).
    double roundTrip = 0;
    ForGrid(c.area, 0.1, [&](double lat, double lon) {
      // Our own forward result goes into our own inverse, which leaves out the difference between
      // the two formulas and shows the error of the series alone.
      const TGridPoint p = cs.GeodeticToGrid(lat, lon);
      const TLatLon g = cs.GridToGeodetic(p.N, p.E);
      roundTrip = std::max({roundTrip, std::fabs(static_cast<double>(g.B) - lat) *
                                           kMetresPerDegree,
                            std::fabs(static_cast<double>(g.L) - lon) * kMetresPerDegree *
                                std::cos(lat * kPi / 180)});
    });
    std::printf("  %-10s vs sterea: largest grid difference %.4f m, inverse %.4f m; "
                "own round trip %.2g m (%d points)\n",
                c.system, d.forward, d.backward, roundTrip, d.points);
    // Different formulas for the same system: agreement at the decimetre level is expected.
    EXPECT_LT(d.forward, 1.0);
    // The bound follows the size of the area: GUGiK-80 reaches about 5 degrees of longitude from
    // its centre and is allowed 0.2 m, while 1965/1 reaches about 3 and is allowed 0.01 m.
    EXPECT_LT(roundTrip, c.roundTripBound);
    proj_destroy(op);
  }
}

TEST_F(ProjFixture, Wgs84ShiftsAgainstEpsgTransformations) {
  TCoordinateSystems cs;
  struct Case {
    const char* system;
    // Passed to SetOutputSystem. The two 1965/3 rows differ in it, and the corrected one has a
    // smaller area and a looser bound.
    bool correction;
    const char* epsg;
    Area area;
    double bound;  // metres; a loose guard against gross errors
  } cases[] = {
      {"2000/6", false, "EPSG:2177", {49.0, 54.9, 16.5, 19.5}, 1e-3},
      {"2000/6 ETRF89", false, "EPSG:2177", {49.0, 54.9, 16.5, 19.5}, 0.2},
      {"1965/3", false, "EPSG:2173", {52.5, 54.9, 14.1, 19.7}, 0.1},
      // The degree-16 correction holds only inside its zone (it runs away to kilometres a few
      // tens of kilometres outside), so the corrected comparison stays inland.
      {"1965/3", true, "EPSG:2173", {52.8, 54.3, 15.0, 19.0}, 2.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    // No area of use is given, so PROJ may choose between several candidate operations by
    // position.
    PJ* t = proj_create_crs_to_crs(ctx_, "EPSG:4326", c.epsg, nullptr);
    ASSERT_NE(t, nullptr);
    // The converter is reused between cases, so system and correction are both set each time.
    ASSERT_TRUE(cs.SetOutputSystem(c.system, c.correction));
    double largest = 0, meanN = 0, meanE = 0;
    int points = 0;
    ForGrid(c.area, 0.1, [&](double lat, double lon) {
      // EPSG:4326 is latitude first; both projected systems are northing first.
      const PJ_COORD out = proj_trans(t, PJ_FWD, proj_coord(lat, lon, 0, 0));
      const TGridPointD ours = cs.Wgs84ToGrid(lat, lon);
      // The first output value is the northing, unlike in the projection strings above, where x is
      // the easting.
      const double dn = ours.N - out.v[0], de = ours.E - out.v[1];
      // Here the length of the horizontal difference is kept, not the larger of the two axes.
      largest = std::max(largest, std::hypot(dn, de));
      // The signs are kept in the sums. A constant shift then gives means close to the largest
      // difference, while scattered differences cancel out.
      meanN += dn;
      meanE += de;
      ++points;
    });
    // This can only be asked after points have been transformed, and it gives an object that must
    // be destroyed separately. The description printed below belongs to it, so it is released
    // after printing.
    PJ* used = proj_trans_get_last_used_operation(t);
    std::printf("  WGS84 -> %-14s (correction %s) vs %s: largest %.4f m, mean dN %.4f m, "
                "mean dE %.4f m (%d points)\n    PROJ used: %s\n",
                c.system, c.correction ? "on" : "off", c.epsg, largest, meanN / points,
                meanE / points, points, used ? proj_pj_info(used).description : "?");
    EXPECT_LT(largest, c.bound);
    if (used) proj_destroy(used);
    proj_destroy(t);
  }
}

}  // namespace
}  // namespace kelvano

#endif  // KELVANO_HAVE_PROJ

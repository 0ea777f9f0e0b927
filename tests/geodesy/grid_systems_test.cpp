// Loading coordinate-system slots by name and the grid conversions built on them.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/datum.h"
#include "geodesy/grid_conversions.h"
#include "geodesy/pl1965_correction.h"

namespace kelvano {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Meridian arc from the equator on GRS80 (exact flattening), by Simpson's rule: an
// independent check of the series.
long double MeridianArcGrs80(long double latDeg) {
  // The squared eccentricity follows from the flattening as f * (2 - f).
  const long double a = 6378137.0L, f = 1.0L / 298.257222101L, e2 = f * (2 - f);
  // Simpson's rule needs an even number of intervals, so n has to stay even if it is changed.
  const int n = 20000;
  const long double h = latDeg * kPi / 180 / n;
  long double sum = 0;
  for (int i = 0; i <= n; ++i) {
    const long double s = std::sin(i * h);
    // This is the meridian radius of curvature at the sample latitude; its integral over latitude
    // in radians is the arc length.
    const long double m = a * (1 - e2) / std::pow(1 - e2 * s * s, 1.5L);
    // The weights run 1, 4, 2, 4, ..., 4, 1: the two ends count once, odd samples four times and
    // inner even samples twice.
    sum += m * (i == 0 || i == n ? 1 : (i % 2 ? 4 : 2));
  }
  return sum * h / 3;
}

struct SlotCase {
  const char* name;
  bool known;
  TDatumCode datum;
  // The meridian is in degrees, the false easting and northing in metres, and k0 is the scale on
  // the central meridian.
  double lambda0, k0, fe, fn;
  bool stereo;
};

TEST(SetInputSystem, LoadsTheTableValues) {
  TCoordinateSystems cs;
  // Zone numbers tie the columns together. For 2000/5 the meridian is 3 * 5 = 15 and the false
  // easting 5 * 1000000 + 500000 = 5500000. UTM zone 34 gives 6 * 34 - 183 = 21. 1942/21 would
  // count as zone 7 in three-degree strips, but 1942/21(6) is zone 4 in six-degree strips, hence
  // 4500000.
  const SlotCase cases[] = {
      {"1992", true, TDatumCode::Wgs84, 19, 0.9993, 500000, -5300000, false},
      {"1992 ETRF89", true, TDatumCode::Etrf89, 19, 0.9993, 500000, -5300000, false},
      {"2000/5", true, TDatumCode::Wgs84, 15, 0.999923, 5500000, 0, false},
      {"2000/6 ETRF89", true, TDatumCode::Etrf89, 18, 0.999923, 6500000, 0, false},
      {"2000/8", true, TDatumCode::Wgs84, 24, 0.999923, 8500000, 0, false},
      {"WGS 84 / UTM zone 34N", true, TDatumCode::Wgs84, 21, 0.9996, 500000, 0, false},
      {"WGS 84 / UTM zone 34S", true, TDatumCode::Wgs84, 21, 0.9996, 500000, 10000000, false},
      {"UTM 33N", true, TDatumCode::Wgs84, 15, 0.9996, 500000, 0, false},
      {"1965/1", true, TDatumCode::Pulkovo1942, 21 + 5 / 60.0, 0.9998, 4637000, 5467000, true},
      {"1965/2", true, TDatumCode::Pulkovo1942, 21 + 30 / 60.0 + 10 / 3600.0, 0.9998, 4603000,
       5806000, true},
      {"1965/3", true, TDatumCode::Pulkovo1942, 17 + 30 / 3600.0, 0.9998, 3501000, 5999000,
       true},
      {"1965/4", true, TDatumCode::Pulkovo1942, 16 + 40 / 60.0 + 20 / 3600.0, 0.9998, 3703000,
       5627000, true},
      {"1965/5", true, TDatumCode::Pulkovo1942, 18.95833333, 0.999983, 237000, -4700000, false},
      {"GUGiK-80", true, TDatumCode::Pulkovo1942, 19 + 10 / 60.0, 0.9997142857, 500000, 500000,
       true},
      {"1942/15", true, TDatumCode::Pulkovo1942, 15, 1, 5500000, 0, false},
      {"1942/24", true, TDatumCode::Pulkovo1942, 24, 1, 8500000, 0, false},
      {"1942/15(6)", true, TDatumCode::Pulkovo1942, 15, 1, 3500000, 0, false},
      {"1942/21(6)", true, TDatumCode::Pulkovo1942, 21, 1, 4500000, 0, false},
  };
  // One object serves all the cases, so each load must overwrite what the previous one left.
  // 1965/5, for example, has to clear the stereographic flag set by 1965/4.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(cs.SetInputSystem(c.name, false), c.known);
    EXPECT_EQ(cs.Input.Name, c.name);
    EXPECT_EQ(cs.Input.Datum, c.datum);
    EXPECT_NEAR(static_cast<double>(cs.Input.CentralMeridian), c.lambda0, 1e-12);
    EXPECT_DOUBLE_EQ(static_cast<double>(cs.Input.ScaleFactor), c.k0);
    EXPECT_DOUBLE_EQ(static_cast<double>(cs.Input.FalseEasting), c.fe);
    EXPECT_DOUBLE_EQ(static_cast<double>(cs.Input.FalseNorthing), c.fn);
    EXPECT_EQ(cs.Input.Stereographic, c.stereo);
    // The ellipsoid follows the datum: WGS 84 and ETRF89 systems share a = 6378137, and only
    // Pulkovo uses 6378245.
    EXPECT_EQ(cs.Input.Ellipsoid.a, c.datum == TDatumCode::Pulkovo1942 ? 6378245 : 6378137);
  }
}

// After a failed load the slot is a mixture: the new name, a zero false northing, and the
// meridian, easting and datum of the last good system. Callers must check the result before they
// convert anything with it.
TEST(SetInputSystem, UnknownNameFailsKeepsTheRestAndZeroesFalseNorthing) {
  TCoordinateSystems cs;
  ASSERT_TRUE(cs.SetInputSystem("1992", false));
  EXPECT_FALSE(cs.SetInputSystem("1992 nowhere", true));
  EXPECT_EQ(cs.Input.Name, "1992 nowhere");
  EXPECT_EQ(cs.Input.FalseNorthing, 0);
  EXPECT_EQ(cs.Input.CentralMeridian, 19);
  EXPECT_EQ(cs.Input.FalseEasting, 500000);
  EXPECT_FALSE(cs.SetInputSystem("2000/9", false));
  // The trailing space alone makes the name unknown, since names are matched exactly and not
  // trimmed.
  EXPECT_FALSE(cs.SetInputSystem("1965/3 ", false));
  // The near miss on a 1965 name must not have switched the datum, which still comes from 1992.
  EXPECT_EQ(cs.Input.Datum, TDatumCode::Wgs84);
  EXPECT_FALSE(cs.SetInputSystem("gugik-80", false));  // names are case-sensitive
}

// The flag is set only when the caller asks for it and the name is a 1965 zone. GUGiK-80 shares
// the datum and the stereographic projection of zones 1 to 4 but gets no correction, while zone 5
// gets one without being stereographic.
TEST(SetInputSystem, CorrectionOnlyFor1965Names) {
  TCoordinateSystems cs;
  struct Case {
    const char* name;
    bool request, expected;
  } cases[] = {{"1965/3", true, true},  {"1965/3", false, false}, {"1965/5", true, true},
               {"1992", true, false},   {"GUGiK-80", true, false}};
  for (const auto& c : cases) {
    cs.SetOutputSystem(c.name, c.request);
    EXPECT_EQ(cs.Output.UseCorrection, c.expected) << c.name;
  }
}

TEST(GeodeticToGrid, Poland1992AtFiftyTwoNineteen) {
  TCoordinateSystems cs;
  ASSERT_TRUE(cs.SetOutputSystem("1992", false));
  const TGridPoint p = cs.GeodeticToGrid(52, 19);
  // Longitude 19 is the central meridian, so the easting is just the false easting.
  EXPECT_NEAR(static_cast<double>(p.E), 500000.0, 1e-9);
  // On the central meridian the northing is the scaled meridian arc plus the false northing, so
  // the integral checks the projection series to 0.1 mm.
  const long double expectedN = 0.9993L * MeridianArcGrs80(52) - 5300000;
  EXPECT_NEAR(static_cast<double>(p.N), static_cast<double>(expectedN), 1e-4);
}

TEST(GeodeticToGrid, Zone1965OneOriginMapsToFalseOrigin) {
  TCoordinateSystems cs;
  ASSERT_TRUE(cs.SetOutputSystem("1965/1", false));
  // The point whose Gauss-Krueger coordinates are (X0, 0): plain inverse on unit scale.
  TCoordinateSystemSlot plain = cs.Output;
  // Clearing the stereographic step, the scale and the offsets in a copy leaves the bare
  // Gauss-Krueger inverse, while cs.Output keeps the full zone definition for the forward run.
  plain.Stereographic = false;
  plain.ScaleFactor = 1;
  plain.FalseNorthing = plain.FalseEasting = 0;
  // The northing comes before the easting here, as it does in GridToGeodetic and GridToGrid.
  const TLatLon origin = ProjectInverse(plain, cs.Output.OriginNorthing, 0);
  const TGridPoint p = cs.GeodeticToGrid(origin.B, origin.L);
  EXPECT_NEAR(static_cast<double>(p.N), 5467000.0, 1e-6);
  EXPECT_NEAR(static_cast<double>(p.E), 4637000.0, 1e-6);
}

TEST(GridToGeodetic, RoundTripsEveryZoneNearItsOrigin) {
  TCoordinateSystems cs;
  struct Case {
    const char* name;
    // Stereographic zones are allowed 0.1 mm, because they add a second step to the projection;
    // the others must close to a micrometre.
    double B, L, tolMetres;
  } cases[] = {
      {"1992", 52.1, 19.7, 1e-6},          {"2000/6", 53.5, 18.9, 1e-6},
      {"WGS 84 / UTM zone 35N", 50.2, 25.1, 1e-6},
      {"1965/1", 50.6, 21.4, 1e-4},        {"1965/2", 53.2, 21.8, 1e-4},
      {"1965/3", 53.4, 17.3, 1e-4},        {"1965/4", 51.9, 16.4, 1e-4},
      {"1965/5", 50.05, 19.95, 1e-6},      {"GUGiK-80", 52.3, 19.5, 1e-4},
      {"1942/21(6)", 51.0, 22.5, 1e-6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(cs.SetInputSystem(c.name, false));
    // GeodeticToGrid works from the output slot and GridToGeodetic from the input slot, so a round
    // trip needs the same system in both.
    ASSERT_TRUE(cs.SetOutputSystem(c.name, false));
    const TGridPoint p = cs.GeodeticToGrid(c.B, c.L);
    const TLatLon g = cs.GridToGeodetic(p.N, p.E);
    const double metresPerDegree = 111000;
    EXPECT_NEAR(static_cast<double>(g.B), c.B, c.tolMetres / metresPerDegree);
    // A degree of longitude is shorter than one of latitude by the cosine of the latitude, about
    // 0.6 at 53 degrees, so the same distance in metres spans more degrees.
    EXPECT_NEAR(static_cast<double>(g.L), c.L, c.tolMetres / metresPerDegree / 0.6);
  }
}

TEST(GridToGrid, SuffixChangesOnlyTheEtrf89Shift) {
  TCoordinateSystems cs;
  ASSERT_TRUE(cs.SetOutputSystem("2000/6", false));
  const TGridPoint a = cs.GeodeticToGrid(53.1, 18.2);
  ASSERT_TRUE(cs.SetOutputSystem("2000/6 ETRF89", false));
  const TGridPoint b = cs.GeodeticToGrid(53.1, 18.2);
  // The ETRF89 suffix leaves the projection alone; the shift appears only when GridToGrid crosses
  // between datums.
  EXPECT_EQ(a.N, b.N);
  EXPECT_EQ(a.E, b.E);

  ASSERT_TRUE(cs.SetInputSystem("2000/6", false));
  // The output slot is still 2000/6 ETRF89 and the input is the same zone on WGS 84, so the whole
  // difference is the datum shift of a few centimetres.
  const TGridPointD c = cs.GridToGrid(a.N, a.E);
  const double shift = std::hypot(c.N - static_cast<double>(a.N), c.E - static_cast<double>(a.E));
  EXPECT_GT(shift, 0.005);
  EXPECT_LT(shift, 0.10);
  // GridToGrid leaves the geographic position of the point in these two fields. The tolerance of
  // 1e-6 degrees, about 11 cm, is wider than the shift.
  EXPECT_NEAR(cs.LastLatitude, 53.1, 1e-6);
  EXPECT_NEAR(cs.LastLongitude, 18.2, 1e-6);
}

TEST(GridToGrid, SameSystemReturnsTheInput) {
  TCoordinateSystems cs;
  for (const char* name : {"1992", "1965/3", "1965/5", "GUGiK-80"}) {
    SCOPED_TRACE(name);
    // The correction is requested for every name, but only the two 1965 zones take it up.
    cs.SetInputSystem(name, true);
    cs.SetOutputSystem(name, true);
    const TGridPoint p = cs.GeodeticToGrid(52.0, 18.0);
    const TGridPointD q = cs.GridToGrid(p.N, p.E);
    // The inverse 1965 correction is a separate fit: millimetres, not exact.
    EXPECT_NEAR(q.N, static_cast<double>(p.N), 5e-3);
    EXPECT_NEAR(q.E, static_cast<double>(p.E), 5e-3);
  }
}

TEST(GridToGrid, From1965ToEtrf89PassesThroughWgs84BothWays) {
  TCoordinateSystems cs;
  ASSERT_TRUE(cs.SetInputSystem("1965/3", true));
  ASSERT_TRUE(cs.SetOutputSystem("2000/6 ETRF89", false));
  const double n65 = 5990000, e65 = 3520000;
  // This single call covers correction, inverse projection, datum shift and forward projection,
  // which the steps below repeat one at a time.
  const TGridPointD p = cs.GridToGrid(n65, e65);

  // The same chain by hand.
  cs.SetInputSystem("1965/3", false);
  // Correct1965 runs before the inverse projection, because it works on grid coordinates. The slot
  // was reloaded without the correction, so that it is applied only by this call.
  const TCorrected1965 theo = Correct1965(n65, e65, 3, 2);
  const TLatLon g = cs.GridToGeodetic(theo.X, theo.Y);
  // Grid points carry no height, so the ellipsoid height is taken as 0, and the height that comes
  // out of the shift is dropped.
  TCartesian xyz = GeodeticToCartesianOn(KrassowskiConstants(), g.B, g.L, 0);
  xyz = Wgs84ToEtrf89(Pulkovo42ToWgs84(xyz));
  // The ellipsoid changes along with the datum: Krassowski on the way into geocentric coordinates,
  // GRS80 on the way out.
  const TGeodetic w = CartesianToGeodeticOn(Grs80Constants(), xyz.X, xyz.Y, xyz.Z);
  const TGridPoint expected = cs.GeodeticToGrid(w.B, w.L);
  EXPECT_NEAR(p.N, static_cast<double>(expected.N), 1e-6);
  EXPECT_NEAR(p.E, static_cast<double>(expected.E), 1e-6);

  // And back.
  ASSERT_TRUE(cs.SetInputSystem("2000/6 ETRF89", false));
  ASSERT_TRUE(cs.SetOutputSystem("1965/3", true));
  const TGridPointD back = cs.GridToGrid(p.N, p.E);
  EXPECT_NEAR(back.N, n65, 0.01);
  EXPECT_NEAR(back.E, e65, 0.01);
}

TEST(Wgs84ToGrid, MatchesGridToGridFromGeographicWgs84) {
  TCoordinateSystems cs;
  // WGS 84 to 1965/3 by Wgs84ToGrid equals 1992 (WGS 84) to 1965/3 by GridToGrid.
  ASSERT_TRUE(cs.SetOutputSystem("1992", false));
  // The 1992 system is on WGS 84, so its grid point stands for the same latitude and longitude
  // that Wgs84ToGrid receives directly.
  const TGridPoint p92 = cs.GeodeticToGrid(53.7, 17.4);
  ASSERT_TRUE(cs.SetInputSystem("1992", false));
  ASSERT_TRUE(cs.SetOutputSystem("1965/3", true));
  const TGridPointD viaGrid = cs.GridToGrid(p92.N, p92.E);
  // The value is saved before the direct call, since Wgs84ToGrid must not overwrite the position
  // stored by GridToGrid.
  const double lastB = cs.LastLatitude;
  const TGridPointD direct = cs.Wgs84ToGrid(53.7, 17.4);
  EXPECT_NEAR(direct.N, viaGrid.N, 1e-5);
  EXPECT_NEAR(direct.E, viaGrid.E, 1e-5);
  EXPECT_EQ(cs.LastLatitude, lastB);  // left alone
}

TEST(Wgs84ToGrid, DoesNotDisturbTheInputSlot) {
  TCoordinateSystems cs;
  ASSERT_TRUE(cs.SetInputSystem("1965/2", true));
  ASSERT_TRUE(cs.SetOutputSystem("1965/3", true));
  // The source is already geographic WGS 84, so only the output slot matters, and a caller can mix
  // this call with GridToGrid without loading the input system again.
  cs.Wgs84ToGrid(53.7, 17.4);
  EXPECT_EQ(cs.Input.Name, "1965/2");
  EXPECT_TRUE(cs.Input.UseCorrection);
  EXPECT_EQ(cs.Input.Datum, TDatumCode::Pulkovo1942);
}

TEST(GridConversions, NanPropagatesWithoutHanging) {
  TCoordinateSystems cs;
  ASSERT_TRUE(cs.SetInputSystem("1965/3", true));
  ASSERT_TRUE(cs.SetOutputSystem("2000/6", false));
  // Any comparison with NaN is false, so a loop that waits for its error to drop below a limit
  // would never stop. The test gets past this line only if every loop on the path ends.
  const TGridPointD p = cs.GridToGrid(std::nan(""), 3500000);
  EXPECT_TRUE(std::isnan(p.N));
}

}  // namespace
}  // namespace kelvano

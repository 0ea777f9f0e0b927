// Geocentric conversions, datum shifts and the small plane helpers.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/datum.h"
#include "geodesy/grid_conversions.h"
#include "geodesy/plane_geometry.h"

namespace kelvano {
namespace {

constexpr double kPi = 3.14159265358979323846;

TEST(GeodeticToCartesian, EquatorPointOnGrs80AndBack) {
  TCoordinateSystems cs;
  ASSERT_TRUE(cs.SetInputSystem("1992", false));
  // Both slots hold the same system, so the two directions work on one ellipsoid.
  ASSERT_TRUE(cs.SetOutputSystem("1992", false));
  const TCartesian c = cs.GeodeticToCartesian(0, 0, 0);
  // At latitude and longitude zero the point lies on the X axis at the equatorial radius, and the
  // result must be exact, with no rounding left over.
  EXPECT_EQ(static_cast<double>(c.X), 6378137.0);
  EXPECT_EQ(static_cast<double>(c.Y), 0.0);
  EXPECT_EQ(static_cast<double>(c.Z), 0.0);
  const TGeodetic g = cs.CartesianToGeodetic(c.X, c.Y, c.Z);
  // The latitude tolerance is 1e-8 radians turned into degrees, about 6 cm on the ground;
  // longitude is held much tighter.
  EXPECT_NEAR(static_cast<double>(g.B), 0, 1e-8 * 180 / kPi);
  EXPECT_NEAR(static_cast<double>(g.L), 0, 1e-12);
  EXPECT_NEAR(static_cast<double>(g.H), 0, 1e-4);
}

// The 1965 and 1942 systems run on the ellipsoid with a = 6378245, the others on the one with
// 6378137. The cases also cover a negative height, a southern latitude and a point almost on the
// equator.
TEST(CartesianToGeodetic, RoundTripsOnBothEllipsoids) {
  TCoordinateSystems cs;
  struct Case {
    const char* system;
    double B, L, H;
  } cases[] = {
      {"1965/3", 52.5, 17.25, 123.456}, {"1942/21", 49.1, 23.9, -20},
      {"1992", 54.8, 14.1, 1500},       {"2000/7", 50.0, 21.0, 0},
      {"1992", -33.9, 151.2, 40},       {"1992", 0.001, -0.001, 8848},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.system);
    ASSERT_TRUE(cs.SetInputSystem(c.system, false));
    ASSERT_TRUE(cs.SetOutputSystem(c.system, false));
    const TCartesian x = cs.GeodeticToCartesian(c.B, c.L, c.H);
    const TGeodetic g = cs.CartesianToGeodetic(x.X, x.Y, x.Z);
    EXPECT_NEAR(static_cast<double>(g.B), c.B, 1e-8 * 180 / kPi);
    EXPECT_NEAR(static_cast<double>(g.L), c.L, 1e-12);
    EXPECT_NEAR(static_cast<double>(g.H), c.H, 1e-4);
  }
}

// These inputs strain the latitude loop: no distance from the axis, NaN, the origin, and very
// large or very small coordinates.
TEST(CartesianToGeodetic, EndsOnOddInputs) {
  const TEllipsoidConstants& grs = Grs80Constants();
  // On the axis: latitude 90 and the true polar height.
  const long double b = 6378137.0L * std::sqrt(1 - grs.e * grs.e);
  // With X = Y = 0 the height cannot come from the axis distance divided by cos B, because both
  // are zero at the pole. It has to come from Z less the polar radius b, here (b + 10) - b = 10.
  const TGeodetic pole = CartesianToGeodeticOn(grs, 0, 0, b + 10);
  EXPECT_NEAR(static_cast<double>(pole.B), 90, 1e-9);
  EXPECT_NEAR(static_cast<double>(pole.H), 10, 1e-6);
  // NaN leaves the loop at once; the origin and huge values end too.
  EXPECT_TRUE(std::isnan(static_cast<double>(CartesianToGeodeticOn(grs, NAN, 1, 1).B)));
  // The results are discarded because the check is only that each call returns; an endless loop
  // would never reach SUCCEED.
  CartesianToGeodeticOn(grs, 0, 0, 0);
  CartesianToGeodeticOn(grs, 1e300L, 1e300L, 1e300L);
  CartesianToGeodeticOn(grs, 1e-300L, 0, 1e-300L);
  SUCCEED();
}

TEST(DatumShift, Etrf89CentroidShiftIsTheTranslation) {
  // At this point the rotation and scale terms add nothing, so what remains is the bare
  // translation, a few centimetres on each axis.
  const TCartesian c = Etrf89ToWgs84({3696570.6591L, 1297521.5905L, 5011111.1273L});
  EXPECT_NEAR(static_cast<double>(c.X - 3696570.6591L), -0.0322, 1e-9);
  EXPECT_NEAR(static_cast<double>(c.Y - 1297521.5905L), -0.0347, 1e-9);
  EXPECT_NEAR(static_cast<double>(c.Z - 5011111.1273L), -0.0507, 1e-9);
}

// Going there and back need not be exact. The pair without Pulkovo must close within 1 mm, while
// those using the separate Pulkovo tables are allowed 2 cm.
TEST(DatumShift, RoundTripsReturnToTheStart) {
  struct Case {
    TDatumCode from, to;
    double tolerance;  // the two Pulkovo sets are separate tables
  } cases[] = {
      {TDatumCode::Etrf89, TDatumCode::Wgs84, 1e-3},
      {TDatumCode::Wgs84, TDatumCode::Pulkovo1942, 0.02},
      {TDatumCode::Pulkovo1942, TDatumCode::Etrf89, 0.02},
  };
  const TCartesian points[] = {{3655000, 1189000, 5055000}, {3870000, 1530000, 4880000}};
  for (const auto& c : cases) {
    for (const auto& p : points) {
      const TCartesian there = ShiftDatum(c.from, c.to, p);
      const TCartesian back = ShiftDatum(c.to, c.from, there);
      EXPECT_NEAR(static_cast<double>(back.X), static_cast<double>(p.X), c.tolerance);
      EXPECT_NEAR(static_cast<double>(back.Y), static_cast<double>(p.Y), c.tolerance);
      EXPECT_NEAR(static_cast<double>(back.Z), static_cast<double>(p.Z), c.tolerance);
    }
  }
}

// There is no direct path between Pulkovo and ETRF89: both directions go through WGS 84. The exact
// comparisons hold only while ShiftDatum makes the same calls in the same order as the chains
// written out here.
TEST(DatumShift, ChainsPassThroughWgs84AndEqualCodesAreIdentity) {
  const TCartesian p{3655000.125L, 1189000.25L, 5055000.5L};
  for (TDatumCode d : {TDatumCode::Etrf89, TDatumCode::Wgs84, TDatumCode::Pulkovo1942}) {
    // Equal codes must hand the point back unchanged to the last bit, which a shift there and back
    // would not ensure.
    const TCartesian same = ShiftDatum(d, d, p);
    EXPECT_EQ(same.X, p.X);
    EXPECT_EQ(same.Y, p.Y);
    EXPECT_EQ(same.Z, p.Z);
  }
  const TCartesian chained = ShiftDatum(TDatumCode::Pulkovo1942, TDatumCode::Etrf89, p);
  const TCartesian byHand = Wgs84ToEtrf89(Pulkovo42ToWgs84(p));
  EXPECT_EQ(chained.X, byHand.X);
  EXPECT_EQ(chained.Z, byHand.Z);
  const TCartesian toPulkovo = ShiftDatum(TDatumCode::Etrf89, TDatumCode::Pulkovo1942, p);
  const TCartesian byHand2 = Wgs84ToPulkovo42(Etrf89ToWgs84(p));
  EXPECT_EQ(toPulkovo.Y, byHand2.Y);
  // The Pulkovo shift is about a hundred metres in Poland.
  const TCartesian w = Pulkovo42ToWgs84(p);
  // The lower bound of 50 m catches a Pulkovo shift that is skipped or applied in the wrong unit.
  EXPECT_GT(std::hypot(static_cast<double>(w.X - p.X), static_cast<double>(w.Y - p.Y)), 50);
}

TEST(PlaneGeometry, DistancesAngleAndPolar) {
  EXPECT_DOUBLE_EQ(Distance2D(0, 0, 3, 4), 5);
  // The same 3-4-5 triangle at the size of real grid coordinates shows that the differences lose
  // no precision.
  EXPECT_DOUBLE_EQ(Distance2D(5500000, 4600000, 5500003, 4600004), 5);
  EXPECT_DOUBLE_EQ(Distance3D(1, 1, 1, 3, 4, 7), 7);
  // The arguments go in the order y, x, as in std::atan2, and the result keeps the quadrant: (-1,
  // -1) gives -135 degrees.
  EXPECT_NEAR(static_cast<double>(ArcTan2(1, 0)), kPi / 2, 1e-15);
  EXPECT_NEAR(static_cast<double>(ArcTan2(-1, -1)), -3 * kPi / 4, 1e-15);
  // The angle comes first, in radians, then the radius: 30 degrees and 2 give x = 2 cos 30 = 1.732
  // and y = 2 sin 30 = 1.
  const TRect r = PolarToRect(kPi / 6, 2);
  EXPECT_NEAR(static_cast<double>(r.x), std::sqrt(3.0), 1e-15);
  EXPECT_NEAR(static_cast<double>(r.y), 1, 1e-15);
}

}  // namespace
}  // namespace kelvano

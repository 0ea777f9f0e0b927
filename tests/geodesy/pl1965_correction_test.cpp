// The 1965 correction polynomials against the 22 published control points (Kadaj's test
// file): theoretical -> realised within 0.01 mm, realised -> theoretical within 2 mm.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/pl1965_correction.h"

namespace kelvano {
namespace {

// Checks Correct1965 in both directions on a table of control points, then looks directly at the
// coefficient sets returned by FindCorrectionSet. Direction 1 leads from theoretical to realised
// coordinates and direction 2 leads back. A set is chosen by direction and zone and carries a
// degree, a scale, a centre, offsets and two triangular tables, A and B. The last tests cover
// zones and directions that have no set, and how the zone is read from a system name.
struct ControlPoint {
  int zone;
  // Numbers repeat between zones (40 occurs in zones 1, 4 and 5), so a point is identified only
  // together with its zone.
  int point;
  // Metres, with X as the northing and Y as the easting.
  double theoreticalX, theoreticalY;
  double realisedX, realisedY;
};

// The corrections are small beside the coordinates: the first row moves by +0.18362 m in X and
// -0.02923 m in Y.
const ControlPoint kControlPoints[] = {
    {1, 40, 5555090.67391, 4499130.75730, 5555090.85753, 4499130.72807},
    {1, 50, 5544227.35941, 4784711.61613, 5544227.28850, 4784711.69631},
    {1, 60, 5320281.86674, 4718333.23263, 5320281.92444, 4718332.95870},
    {1, 70, 5343133.01149, 4522449.11592, 5343133.24144, 4522448.95114},
    {1, 210, 5432244.87051, 4517217.58423, 5432245.26404, 4517217.61085},
    {1, 220, 5399416.38159, 4494961.43989, 5399416.79489, 4494961.35872},
    {2, 80, 5751109.43013, 4507882.08219, 5751108.98309, 4507882.30505},
    {2, 90, 5929121.38200, 4511370.59872, 5929121.31579, 4511370.61833},
    {2, 100, 5929388.75171, 4707595.25153, 5929388.88756, 4707595.20553},
    {2, 110, 5728990.33217, 4705240.24364, 5728990.32765, 4705240.36993},
    {3, 130, 6047264.65611, 3369464.18446, 6047264.02223, 3369464.34621},
    {3, 140, 6090464.61802, 3572012.39221, 6090464.84299, 3572012.34467},
    {4, 40, 5599713.61183, 3872026.96414, 5599713.80897, 3872026.90682},
    {4, 150, 5698190.56149, 3595894.72687, 5698190.52623, 3595894.79264},
    {4, 160, 5676026.88472, 3814642.06588, 5676026.79802, 3814641.71068},
    {4, 170, 5486011.51454, 3761974.13471, 5486012.00804, 3761973.94271},
    {4, 180, 5564576.99089, 3600022.77367, 5564577.02196, 3600022.86200},
    {4, 200, 5553685.61097, 3817366.63450, 5553686.19138, 3817366.49582},
    {5, 40, 996633.78669, 246983.41612, 996633.98642, 246983.36144},
    {5, 200, 952330.34657, 190911.74365, 952330.93837, 190911.62686},
    {5, 210, 874348.90528, 268592.10007, 874349.30710, 268592.10962},
    {5, 220, 840896.01781, 247281.07047, 840896.43004, 247280.97269},
};

TEST(Correct1965, ForwardGivesRealisedCoordinatesOfEveryControlPoint) {
  for (const auto& p : kControlPoints) {
    // The trace adds zone and point to a failure, which would otherwise not tell which row it came
    // from.
    SCOPED_TRACE("zone " + std::to_string(p.zone) + " point " + std::to_string(p.point));
    const TCorrected1965 r = Correct1965(p.theoreticalX, p.theoreticalY, p.zone, 1);
    // The bound equals one unit in the last decimal of the table.
    EXPECT_NEAR(static_cast<double>(r.X), p.realisedX, 1e-5);
    EXPECT_NEAR(static_cast<double>(r.Y), p.realisedY, 1e-5);
  }
}

TEST(Correct1965, InverseGivesBackTheoreticalCoordinatesOfEveryControlPoint) {
  for (const auto& p : kControlPoints) {
    SCOPED_TRACE("zone " + std::to_string(p.zone) + " point " + std::to_string(p.point));
    const TCorrected1965 r = Correct1965(p.realisedX, p.realisedY, p.zone, 2);
    // The way back uses a coefficient set of its own and does not undo the forward polynomial
    // exactly, hence the wider bound.
    EXPECT_NEAR(static_cast<double>(r.X), p.theoreticalX, 2e-3);
    EXPECT_NEAR(static_cast<double>(r.Y), p.theoreticalY, 2e-3);
  }
}

TEST(Correct1965, InverseAfterForwardReturnsWithinMillimetres) {
  for (const auto& p : kControlPoints) {
    // The offsets move each position more than a kilometre off its control point, so the two
    // polynomials are also compared between the points they are checked at elsewhere.
    const TCorrected1965 f = Correct1965(p.theoreticalX + 1234.5, p.theoreticalY - 987.6,
                                         p.zone, 1);
    // The forward result goes in unrounded, so what is left over comes from the two polynomials
    // and not from rounded input.
    const TCorrected1965 b = Correct1965(f.X, f.Y, p.zone, 2);
    EXPECT_NEAR(static_cast<double>(b.X), p.theoreticalX + 1234.5, 3e-3);
    EXPECT_NEAR(static_cast<double>(b.Y), p.theoreticalY - 987.6, 3e-3);
  }
}

TEST(Correct1965, TablesHoldTheQuotedEntries) {
  struct Entry {
    int direction, zone;
    char table;
    int p, q;
    long double value;  // as quoted, rounded to 12 significant digits
  };
  const Entry entries[] = {
      {1, 1, 'A', 0, 0, 0.0193539931273L},  {1, 1, 'A', 1, 0, 315754.537279L},
      {1, 1, 'A', 0, 1, -1.3899307064L},    {1, 1, 'B', 0, 0, 0.358936079011L},
      {1, 1, 'B', 1, 0, 0.168909843308L},   {1, 1, 'B', 0, 1, 315754.558772L},
      {1, 1, 'A', 16, 0, -10649.6363337L},  {1, 5, 'A', 1, 0, 213399.833419L},
      {1, 5, 'B', 0, 1, 213400.288972L},
  };
  for (const auto& e : entries) {
    const auto* set = pl1965::FindCorrectionSet(e.direction, e.zone);
    // The pointer is dereferenced below, so a null set has to end the test here.
    ASSERT_NE(set, nullptr);
    // Index of (p, q) with p outer and q = 0..n-p inner.
    int index = 0;
    // Row p of the triangle holds n - p + 1 entries. With n = 16, entry (1, 0) is at index 17, and
    // (16, 0) at 17 + 16 + ... + 2 = 152, the last of 153.
    for (int p = 0; p < e.p; ++p) index += set->n - p + 1;
    index += e.q;
    const long double v = (e.table == 'A' ? set->A : set->B)[index];
    // The tolerance is relative because the entries run from about 0.02 to over 300000. Rounding
    // to 12 significant digits changes a value by at most 5 parts in 1e12, which is within it.
    EXPECT_NEAR(static_cast<double>(v), static_cast<double>(e.value),
                std::fabs(static_cast<double>(e.value)) * 1e-11)
        << e.table << "[" << e.p << "][" << e.q << "] zone " << e.zone;
  }
}

TEST(Correct1965, SetsHaveTheirDegreeCentreAndOffsets) {
  struct Expected {
    int direction, zone, n;
    double k, Xc, Yc, X0, Y0;
  };
  // The two directions mirror each other: in zone 5 the centre Xc, Yc of direction 1 is the offset
  // X0, Y0 of direction 2, and the other way round. That zone has degree 12, the others listed
  // here 16.
  const Expected expected[] = {
      {1, 1, 16, 0.00000316701285208058, 5517488.50603, 4598889.1111, 5517488.53158,
       4598889.14168},
      {1, 5, 12, 0.00000468604484483043, 908669.91787, 244104.09992, 908670.18005,
       244104.06678},
      {2, 3, 16, 0.00000376507921820784, 5970419.3611, 3548547.29359, 5970419.49328,
       3548547.30784},
      {2, 5, 12, 0.0000046860488749539, 908670.18005, 244104.06678, 908669.91787,
       244104.09992},
  };
  for (const auto& e : expected) {
    const auto* set = pl1965::FindCorrectionSet(e.direction, e.zone);
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->n, e.n);
    // The comparison allows only a few units in the last place of a double, so a digit dropped
    // from a constant shows up.
    EXPECT_DOUBLE_EQ(static_cast<double>(set->k), e.k);
    EXPECT_DOUBLE_EQ(static_cast<double>(set->Xc), e.Xc);
    EXPECT_DOUBLE_EQ(static_cast<double>(set->Yc), e.Yc);
    EXPECT_DOUBLE_EQ(static_cast<double>(set->X0), e.X0);
    EXPECT_DOUBLE_EQ(static_cast<double>(set->Y0), e.Y0);
  }
}

TEST(Correct1965, UnknownZoneOrDirectionLeavesThePointAlone) {
  // Zones 0 and 6 lie just outside 1 to 5, directions 0 and 3 just outside 1 and 2.
  for (auto [zone, direction] : {std::pair{0, 1}, {6, 1}, {1, 0}, {1, 3}}) {
    const TCorrected1965 r = Correct1965(5500000.25L, 4600000.5L, zone, direction);
    // Exact equality is fair here: .25 and .5 have exact binary forms, and the point must come
    // back without any arithmetic done on it.
    EXPECT_EQ(r.X, 5500000.25L);
    EXPECT_EQ(r.Y, 4600000.5L);
  }
}

TEST(Zone1965, IsTheDigitAfterTheSlash) {
  EXPECT_EQ(Zone1965("1965/1"), 1);
  EXPECT_EQ(Zone1965("1965/5"), 5);
  // Names without a usable zone give 0, which Correct1965 treats as a zone without correction.
  EXPECT_EQ(Zone1965("1965"), 0);
  EXPECT_EQ(Zone1965("1992"), 0);
  EXPECT_EQ(Zone1965("1965/x"), 0);
}

}  // namespace
}  // namespace kelvano

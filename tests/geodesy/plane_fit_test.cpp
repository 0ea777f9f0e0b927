// The inclined plane of the vertical localisation.
#include <gtest/gtest.h>

#include <vector>

#include "geodesy/plane_fit.h"

namespace kelvano {
namespace {

TEST(PlaneFit, PassesThroughThreePointsAtNationalGridMagnitudes) {
  const std::vector<TPlanePoint> points = {{5785100.000, 7500950.000, 0.350},
                                           {5785149.601, 7501350.058, 0.410},
                                           {5785599.922, 7501050.494, 0.290}};
  const TPlaneFit fit = FitInclinedPlane(points);
  ASSERT_TRUE(fit.Ok);
  for (const TPlanePoint& p : points) EXPECT_NEAR(fit.At(p.n, p.e), p.dh, 1e-6);
}

TEST(PlaneFit, RecoversAKnownPlaneFromMorePoints) {
  // dh = 0.0002 n - 0.0001 e - 0.5 on a grid of five points, plus residuals that sum to zero
  // and are orthogonal to n and e, so the least-squares plane is the known one.
  auto plane = [](double n, double e) { return 0.0002 * n - 0.0001 * e - 0.5; };
  std::vector<TPlanePoint> points = {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}, {100, 100, 0}, {50, 50, 0}};
  const double noise[] = {0.01, 0.01, 0.01, 0.01, -0.04};
  for (std::size_t i = 0; i < points.size(); ++i)
    points[i].dh = plane(points[i].n, points[i].e) + noise[i];
  const TPlaneFit fit = FitInclinedPlane(points);
  ASSERT_TRUE(fit.Ok);
  EXPECT_NEAR(fit.p1, 0.0002, 1e-12);
  EXPECT_NEAR(fit.p2, -0.0001, 1e-12);
  EXPECT_NEAR(fit.p3, 0.5, 1e-9);
}

TEST(PlaneFit, NoPlaneFromTooFewCollinearOrRepeatedPoints) {
  const struct Case {
    const char* what;
    std::vector<TPlanePoint> points;
  } cases[] = {
      {"two points", {{0, 0, 1}, {10, 5, 2}}},
      {"collinear", {{0, 0, 1}, {10, 5, 2}, {20, 10, 4}}},
      {"collinear at grid magnitudes",
       {{5785000.0, 7501000.0, 1}, {5785100.0, 7501050.0, 2}, {5785300.0, 7501150.0, 4}}},
      {"one spot", {{5, 5, 1}, {5, 5, 2}, {5, 5, 3}}},
      {"north only", {{0, 3, 1}, {10, 3, 2}, {20, 3, 4}, {30, 3, 0}}},
  };
  for (const Case& c : cases) EXPECT_FALSE(FitInclinedPlane(c.points).Ok) << c.what;
}

}  // namespace
}  // namespace kelvano

// The projections against a plain transcription of the national formulas (every sine,
// power and logarithm called directly): the fast evaluation must agree to far below a
// micrometre in every system, including the stereographic step.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geodesy/transverse_mercator.h"

namespace kelvano {
namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;

// Goes from the ellipsoid to the conformal sphere, projects that transversely, corrects with a
// four-term series and scales by A. Systems with the stereographic step bend the result once more
// before scale and false origin are applied.
TGridPoint PlainForward(const TCoordinateSystemSlot& s, long double B, long double L) {
  const TEllipsoidConstants& el = s.Ellipsoid;
  const long double phi = B * kPi / 180, dl = (L - s.CentralMeridian) * kPi / 180, e = el.e;
  const long double chi =
      2 * std::atan(std::tan(phi / 2 + kPi / 4) *
                    std::pow((1 - e * std::sin(phi)) / (1 + e * std::sin(phi)), e / 2)) -
      kPi / 2;
  const long double xi = std::atan(std::sin(chi) / (std::cos(chi) * std::cos(dl)));
  // This is the inverse hyperbolic tangent written as a logarithm. It has no value where cos(chi)
  // * sin(dl) reaches 1, which the 8 degree span of the test stays far from.
  const long double eta =
      0.5L * std::log((1 + std::cos(chi) * std::sin(dl)) / (1 - std::cos(chi) * std::sin(dl)));
  const long double a[4] = {el.Alpha1, el.Alpha2, el.Alpha3, el.Alpha4};
  long double x = xi, y = eta;
  // The terms are taken from xi and eta while x and y collect the sum, so no term sees an already
  // corrected value.
  for (int j = 1; j <= 4; ++j) {
    x += a[j - 1] * std::sin(2 * j * xi) * std::cosh(2 * j * eta);
    y += a[j - 1] * std::cos(2 * j * xi) * std::sinh(2 * j * eta);
  }
  x *= el.A;
  y *= el.A;
  // Real and imaginary part of 2R * tan((u + iv) / 2). At the origin u = v = 0 and D = 2, so the
  // point stays at 0.
  if (s.Stereographic) {
    const long double R = s.SphereRadius, u = (x - s.OriginNorthing) / R, v = y / R;
    const long double D = std::cos(u) + std::cosh(v);
    x = 2 * R * std::sin(u) / D;
    y = 2 * R * std::sinh(v) / D;
  }
  return {s.ScaleFactor * x + s.FalseNorthing, s.ScaleFactor * y + s.FalseEasting};
}

TLatLon PlainInverse(const TCoordinateSystemSlot& s, long double N, long double E) {
  const TEllipsoidConstants& el = s.Ellipsoid;
  long double x = (N - s.FalseNorthing) / s.ScaleFactor, y = (E - s.FalseEasting) / s.ScaleFactor;
  if (s.Stereographic) {
    const long double R = s.SphereRadius;
    // A truncated power series undoes the stereographic step. Both new values need the old x and
    // y, so x is replaced only after ny is known.
    const long double nx = x + s.OriginNorthing - std::pow(x, 3) / (12 * R * R) +
                           x * y * y / (4 * R * R);
    const long double ny = y - x * x * y / (4 * R * R) + std::pow(y, 3) / (12 * R * R) +
                           std::pow(x, 4) * y / (16 * std::pow(R, 4)) -
                           x * x * std::pow(y, 3) / (8 * std::pow(R, 4)) +
                           std::pow(y, 5) / (80 * std::pow(R, 4)) -
                           std::pow(x, 6) * y / (64 * std::pow(R, 6));
    x = nx;
    y = ny;
  }
  const long double xp = x / el.A, ep = y / el.A;
  const long double b[4] = {el.Beta1, el.Beta2, el.Beta3, el.Beta4};
  long double xi = xp, eta = ep;
  for (int j = 1; j <= 4; ++j) {
    xi += b[j - 1] * std::sin(2 * j * xp) * std::cosh(2 * j * ep);
    eta += b[j - 1] * std::cos(2 * j * xp) * std::sinh(2 * j * ep);
  }
  const long double g = 2 * std::atan(std::exp(eta)) - kPi / 2;
  const long double sv = std::cos(g) * std::sin(xi);
  // The same as the arcsine of sv, written with atan2.
  const long double chi = std::atan2(sv, std::sqrt(1 - sv * sv));
  const long double phi = chi + el.Delta1 * std::sin(2 * chi) + el.Delta2 * std::sin(4 * chi) +
                          el.Delta3 * std::sin(6 * chi) + el.Delta4 * std::sin(8 * chi);
  const long double lambda = std::atan(std::tan(g) / std::cos(xi));
  return {phi * 180 / kPi, lambda * 180 / kPi + s.CentralMeridian};
}

TEST(ProjectionFormulas, FastEvaluationMatchesThePlainFormulas) {
  for (const char* name : {"1992", "2000/8", "WGS 84 / UTM zone 33S", "1942/15(6)", "1965/1",
                           "1965/3", "1965/5", "GUGiK-80"}) {
    SCOPED_TRACE(name);
    TCoordinateSystemSlot slot;
    ASSERT_TRUE(LoadCoordinateSystem(slot, name, false));
    long double forward = 0, inverse = 0;
    // 53 latitudes by 18 longitudes, 954 points for each system. Only the largest difference is
    // kept.
    for (long double B = -10; B <= 80; B += 1.7L) {
      for (long double dl = -8; dl <= 8; dl += 0.9L) {
        const long double L = slot.CentralMeridian + dl;
        const TGridPoint fast = ProjectForward(slot, B, L);
        const TGridPoint plain = PlainForward(slot, B, L);
        forward = std::max({forward, std::fabs(fast.N - plain.N), std::fabs(fast.E - plain.E)});
        // Both inverses get the same plain N and E, so an error of the fast forward projection
        // can't leak into this comparison. They are compared with each other, not with B and L.
        const TLatLon g = ProjectInverse(slot, plain.N, plain.E);
        const TLatLon h = PlainInverse(slot, plain.N, plain.E);
        inverse = std::max({inverse, std::fabs(g.B - h.B), std::fabs(g.L - h.L)});
      }
    }
    EXPECT_LT(static_cast<double>(forward), 1e-8);          // metres
    EXPECT_LT(static_cast<double>(inverse), 1e-8 / 1.1e5);  // degrees, ~1e-8 m
  }
}

}  // namespace
}  // namespace kelvano

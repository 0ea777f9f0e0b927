#include "geodesy/geocentric.h"

#include <cmath>

namespace kelvano {

namespace {
constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kDegToRad = kPi / 180.0L;
constexpr long double kRadToDeg = 57.295779513082320877L;

// Radius of curvature in the prime vertical, kept as a double like the stored values of the
// original loop so that its stopping behaviour is the same.
double PrimeVertical(const TEllipsoidConstants& ell, long double phi) {
  const long double s = std::sin(phi);
  return static_cast<double>(ell.a / std::sqrt(1.0L - ell.e * ell.e * s * s));
}
}  // namespace

TCartesian GeodeticToCartesianOn(const TEllipsoidConstants& ell, long double B, long double L,
                                 long double H) {
  const long double phi = B * kDegToRad, lambda = L * kDegToRad;
  const long double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const long double e2 = ell.e * ell.e;
  const long double N = ell.a / std::sqrt(1.0L - e2 * sinPhi * sinPhi);
  TCartesian c;
  c.X = (N + H) * cosPhi * std::cos(lambda);
  c.Y = (N + H) * cosPhi * std::sin(lambda);
  c.Z = (N * (1.0L - e2) + H) * sinPhi;
  return c;
}

TGeodetic CartesianToGeodeticOn(const TEllipsoidConstants& ell, long double X, long double Y,
                                long double Z) {
  TGeodetic g;
  g.L = std::atan2(Y, X) * kRadToDeg;
  const long double e2 = ell.e * ell.e;
  const long double p = static_cast<double>(std::sqrt(X * X + Y * Y));
  long double phi = std::atan2(Z, p);
  long double N = PrimeVertical(ell, phi);
  long double H = p / std::cos(phi) - N;
  for (int round = 0; round < kGeodeticLoopCap; ++round) {
    const double prevPhi = static_cast<double>(phi);
    const double prevH = static_cast<double>(H);
    N = PrimeVertical(ell, phi);
    phi = std::atan2(Z + e2 * N * std::sin(phi), p);
    H = p / std::cos(phi) - N;
    // Written as "keep going" so that NaN (unordered comparisons) ends the loop at once.
    const bool moving = std::fabs(phi - prevPhi) >= 1e-8L || std::fabs(H - prevH) >= 1e-4L;
    if (!moving) break;
  }
  if (p == 0) {
    // On the axis p / cos(phi) is 0 / ~0 and the height comes out as -N; the polar distance
    // from the ellipsoid's surface is |Z| minus the semi-minor axis.
    H = std::fabs(Z) - ell.a * std::sqrt(1.0L - e2);
  }
  g.B = phi * kRadToDeg;
  g.H = H;
  return g;
}

}  // namespace kelvano

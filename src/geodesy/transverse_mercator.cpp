#include "geodesy/transverse_mercator.h"

#include <cmath>

namespace kelvano {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kDegToRad = kPi / 180.0L;
constexpr long double kRadToDeg = 180.0L / kPi;

// Harmonics 2j*t (j = 1..4) built from the first one by the angle-addition rules instead of
// eight more calls of sin/cos and sinh/cosh; the values agree to the last bits of the
// extended type and the projection runs several times faster.
struct THarmonics {
  long double s[4], c[4];
};

THarmonics Circular(long double sin2t, long double cos2t) {
  THarmonics h;
  h.s[0] = sin2t;
  h.c[0] = cos2t;
  for (int j = 1; j < 4; ++j) {
    h.s[j] = h.s[j - 1] * cos2t + h.c[j - 1] * sin2t;
    h.c[j] = h.c[j - 1] * cos2t - h.s[j - 1] * sin2t;
  }
  return h;
}

// From exp(2t): sinh(2jt) and cosh(2jt).
THarmonics Hyperbolic(long double exp2t) {
  THarmonics h;
  long double up = 1, down = 1;
  const long double inv = 1.0L / exp2t;
  for (int j = 0; j < 4; ++j) {
    up *= exp2t;
    down *= inv;
    h.s[j] = 0.5L * (up - down);
    h.c[j] = 0.5L * (up + down);
  }
  return h;
}

}  // namespace

TGridPoint ProjectForward(const TCoordinateSystemSlot& slot, long double B, long double L) {
  const TEllipsoidConstants& ell = slot.Ellipsoid;
  const long double phi = B * kDegToRad;
  const long double dLambda = (L - slot.CentralMeridian) * kDegToRad;
  const long double e = ell.e;

  // Conformal latitude chi, carried as T = tan(pi/4 + chi/2):
  // chi = 2 atan(tan(phi/2 + pi/4) * ((1 - e sin phi) / (1 + e sin phi))^(e/2)) - pi/2.
  const long double sinPhi = std::sin(phi), cosPhi = std::cos(phi);
  const long double tanHalf = (1.0L + sinPhi) / cosPhi;  // tan(phi/2 + pi/4)
  const long double T = tanHalf * std::pow((1.0L - e * sinPhi) / (1.0L + e * sinPhi), e / 2);
  const long double sinChi = (T * T - 1.0L) / (T * T + 1.0L);
  const long double cosChi = 2.0L * T / (T * T + 1.0L);

  // Spherical transverse Mercator on the conformal sphere.
  const long double sinDl = std::sin(dLambda), cosDl = std::cos(dLambda);
  const long double tanXi = sinChi / (cosChi * cosDl);
  const long double xi = std::atan(tanXi);
  const long double w = cosChi * sinDl;
  const long double ratio = (1.0L + w) / (1.0L - w);  // exp(2 eta)
  const long double eta = 0.5L * std::log(ratio);

  // Krueger series.
  const long double tt = tanXi * tanXi;
  const THarmonics circ = Circular(2.0L * tanXi / (1.0L + tt), (1.0L - tt) / (1.0L + tt));
  const THarmonics hyp = Hyperbolic(ratio);
  const long double alpha[4] = {ell.Alpha1, ell.Alpha2, ell.Alpha3, ell.Alpha4};
  long double sx = xi, sy = eta;
  for (int j = 0; j < 4; ++j) {
    sx += alpha[j] * circ.s[j] * hyp.c[j];
    sy += alpha[j] * circ.c[j] * hyp.s[j];
  }
  long double x = ell.A * sx, y = ell.A * sy;

  if (slot.Stereographic) {
    // Exact relation z = 2R tan(w / 2R) between the Gauss-Krueger and stereographic planes.
    const long double R = slot.SphereRadius;
    const long double u = (x - slot.OriginNorthing) / R, v = y / R;
    const long double D = std::cos(u) + std::cosh(v);
    x = 2.0L * R * std::sin(u) / D;
    y = 2.0L * R * std::sinh(v) / D;
  }

  return TGridPoint{slot.ScaleFactor * x + slot.FalseNorthing,
                    slot.ScaleFactor * y + slot.FalseEasting};
}

TLatLon ProjectInverse(const TCoordinateSystemSlot& slot, long double N, long double E) {
  const TEllipsoidConstants& ell = slot.Ellipsoid;
  long double x = (N - slot.FalseNorthing) / slot.ScaleFactor;
  long double y = (E - slot.FalseEasting) / slot.ScaleFactor;

  if (slot.Stereographic) {
    // Series inverse of the stereographic step, truncated as in the national formulas.
    const long double R = slot.SphereRadius;
    const long double R2 = R * R, R4 = R2 * R2, R6 = R4 * R2;
    const long double x2 = x * x, y2 = y * y;
    const long double nx = x + slot.OriginNorthing - x2 * x / (12 * R2) + x * y2 / (4 * R2);
    const long double ny = y - x2 * y / (4 * R2) + y2 * y / (12 * R2) + x2 * x2 * y / (16 * R4) -
                           x2 * y2 * y / (8 * R4) + y2 * y2 * y / (80 * R4) -
                           x2 * x2 * x2 * y / (64 * R6);
    x = nx;
    y = ny;
  }

  const long double xiP = x / ell.A, etaP = y / ell.A;
  const THarmonics circ = Circular(std::sin(2.0L * xiP), std::cos(2.0L * xiP));
  const THarmonics hyp = Hyperbolic(std::exp(2.0L * etaP));
  const long double beta[4] = {ell.Beta1, ell.Beta2, ell.Beta3, ell.Beta4};
  long double xi = xiP, eta = etaP;
  for (int j = 0; j < 4; ++j) {
    xi += beta[j] * circ.s[j] * hyp.c[j];
    eta += beta[j] * circ.c[j] * hyp.s[j];
  }

  // g = 2 atan(exp eta) - pi/2 (the Gudermannian): cos g = 1/cosh eta, tan g = sinh eta.
  const long double expEta = std::exp(eta);
  const long double sinhEta = 0.5L * (expEta - 1.0L / expEta);
  const long double cosG = 2.0L / (expEta + 1.0L / expEta);
  const long double s = cosG * std::sin(xi);
  const long double c = std::sqrt(1.0L - s * s);
  const long double chi = std::atan2(s, c);

  const THarmonics chiH = Circular(2.0L * s * c, 1.0L - 2.0L * s * s);
  const long double phi = chi + ell.Delta1 * chiH.s[0] + ell.Delta2 * chiH.s[1] +
                          ell.Delta3 * chiH.s[2] + ell.Delta4 * chiH.s[3];
  const long double lambda = std::atan(sinhEta / std::cos(xi));

  return TLatLon{phi * kRadToDeg, lambda * kRadToDeg + slot.CentralMeridian};
}

}  // namespace kelvano

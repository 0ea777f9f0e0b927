#include "geodesy/transverse_mercator.h"

#include <cmath>

#include "geodesy/extended_math.h"

namespace kelvano {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
constexpr long double kDegToRad = kPi / 180.0L;
constexpr long double kRadToDeg = 180.0L / kPi;

// The extended-precision elementary functions of the C library cost a few hundred
// nanoseconds each, so the projections avoid them: sines and arctangents come from the inline
// kernels of extended_math.h, cosines from sines (the angles stay within +-90 degrees there),
// harmonics from angle-addition rules, and the small logarithms and exponentials of the
// series from their power series. All of these agree with the direct formulas to the last
// bits of the extended type.

long double CosFromSin(long double angle, long double sine) {
  return std::fabs(angle) <= kPi / 2 ? std::sqrt(1.0L - sine * sine) : std::cos(angle);
}

// atanh(z) = z (1 + z^2/3 + z^4/5 + ...), to full precision for |z| < 1/8 (the first
// omitted term is below 1e-21 relative; nine terms do below |z| = 0.07).
long double Atanh(long double z) {
  const long double z2 = z * z;
  if (!(z2 < 0.015625L)) return 0.5L * std::log((1.0L + z) / (1.0L - z));
  long double sum = 0;
  for (int k = z2 < 0.005L ? 9 : 13; k >= 1; --k) sum = z2 * (xmath::detail::kSeries.odd[k] + sum);
  return z * (1.0L + sum);
}

// 1/n for the Taylor series of exp.
struct TReciprocals {
  long double f[20];
  constexpr TReciprocals() : f() {
    for (int n = 1; n < 20; ++n) f[n] = 1.0L / n;
  }
};
constexpr TReciprocals kReciprocal{};

// exp(z) by its Taylor series, to full precision for |z| < 1/4 (the first omitted term is
// below 1e-23; fewer terms do for smaller z).
long double Exp(long double z) {
  const long double az = std::fabs(z);
  if (!(az < 0.25L)) return std::exp(z);
  long double sum = 1;
  for (int n = az < 0.01L ? 10 : az < 0.1L ? 14 : 19; n >= 1; --n)
    sum = 1.0L + z * sum * kReciprocal.f[n];
  return sum;
}

// Harmonics 2j*t (j = 1..4) built from the first one by the angle-addition rules.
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
  // ((1 - e sin phi) / (1 + e sin phi))^(e/2) = exp(-e atanh(e sin phi)).
  const long double sinPhi = xmath::Sin(phi), cosPhi = CosFromSin(phi, sinPhi);
  const long double tanHalf = (1.0L + sinPhi) / cosPhi;  // tan(phi/2 + pi/4)
  const long double T = tanHalf * Exp(-e * Atanh(e * sinPhi));
  const long double invT2p1 = 1.0L / (T * T + 1.0L);
  const long double sinChi = (T * T - 1.0L) * invT2p1;
  const long double cosChi = 2.0L * T * invT2p1;

  // Spherical transverse Mercator on the conformal sphere.
  const long double sinDl = xmath::Sin(dLambda), cosDl = CosFromSin(dLambda, sinDl);
  const long double tanXi = sinChi / (cosChi * cosDl);
  const long double xi = xmath::Atan(tanXi);
  const long double w = cosChi * sinDl;
  const long double ratio = (1.0L + w) / (1.0L - w);  // exp(2 eta)
  const long double eta = Atanh(w);  // = ln(ratio) / 2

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
    const long double sinU = xmath::Sin(u), cosU = CosFromSin(u, sinU);
    const long double expV = Exp(v);
    const long double coshV = 0.5L * (expV + 1 / expV), sinhV = 0.5L * (expV - 1 / expV);
    const long double D = cosU + coshV;
    x = 2.0L * R * sinU / D;
    y = 2.0L * R * sinhV / D;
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
  const long double sinXiP = xmath::Sin(xiP), cosXiP = CosFromSin(xiP, sinXiP);
  const THarmonics circ =
      Circular(2.0L * sinXiP * cosXiP, (cosXiP - sinXiP) * (cosXiP + sinXiP));
  const THarmonics hyp = Hyperbolic(Exp(2.0L * etaP));
  const long double beta[4] = {ell.Beta1, ell.Beta2, ell.Beta3, ell.Beta4};
  long double xi = xiP, eta = etaP;
  for (int j = 0; j < 4; ++j) {
    xi += beta[j] * circ.s[j] * hyp.c[j];
    eta += beta[j] * circ.c[j] * hyp.s[j];
  }

  // g = 2 atan(exp eta) - pi/2 (the Gudermannian): cos g = 1/cosh eta, tan g = sinh eta.
  const long double expEta = Exp(eta);
  const long double sinhEta = 0.5L * (expEta - 1.0L / expEta);
  const long double cosG = 2.0L / (expEta + 1.0L / expEta);
  // sin and cos of xi from those of xi' and the small series change d = xi - xi'.
  const long double d = xi - xiP, d2 = d * d;
  const long double sinD = d * (1 - d2 / 6 * (1 - d2 / 20 * (1 - d2 / 42 * (1 - d2 / 72))));
  const long double cosD = 1 - d2 / 2 * (1 - d2 / 12 * (1 - d2 / 30 * (1 - d2 / 56)));
  long double sinXi = sinXiP * cosD + cosXiP * sinD;
  long double cosXi = cosXiP * cosD - sinXiP * sinD;
  if (!(std::fabs(d) < 0.01L)) sinXi = std::sin(xi), cosXi = std::cos(xi);
  const long double s = cosG * sinXi;
  const long double c = std::sqrt(1.0L - s * s);
  const long double chi = c > 0 ? xmath::Atan(s / c) : std::atan2(s, c);

  const THarmonics chiH = Circular(2.0L * s * c, 1.0L - 2.0L * s * s);
  const long double phi = chi + ell.Delta1 * chiH.s[0] + ell.Delta2 * chiH.s[1] +
                          ell.Delta3 * chiH.s[2] + ell.Delta4 * chiH.s[3];
  const long double lambda = xmath::Atan(sinhEta / cosXi);

  return TLatLon{phi * kRadToDeg, lambda * kRadToDeg + slot.CentralMeridian};
}

}  // namespace kelvano

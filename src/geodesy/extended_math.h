// Sine and arctangent in extended (80-bit) precision, inline, for the projection series.
// The C library's long double versions cost a few hundred nanoseconds a call; these reduce
// the argument (Cody-Waite for the sine, two identities for the arctangent) and sum a short
// power series, agreeing with the library to a few units in the last place (about 1e-18
// relative, i.e. picometres on the ground). Arguments beyond 1e5 rad and NaN go to the
// library.
#pragma once

#include <cmath>

namespace kelvano::xmath {

inline constexpr long double kPi = 3.141592653589793238462643383279502884L;

namespace detail {

// Power-series coefficients, and their evaluation by Estrin's scheme: the x87 unit has long
// latencies, and the pairwise tree keeps several multiplications in flight where Horner's
// rule would wait for each one.
struct SeriesCoefficients {
  long double sinC[12];   // (-1)^k / (2k+1)!
  long double cosC[12];   // (-1)^k / (2k)!
  long double atanC[18];  // (-1)^k / (2k+1)
  long double odd[24];    // 1 / (2k+1)
  constexpr SeriesCoefficients() : sinC(), cosC(), atanC(), odd() {
    long double factorial = 1;  // n!
    for (int n = 0; n < 24; ++n) {
      if (n > 0) factorial *= n;
      const long double term = ((n / 2) % 2 ? -1.0L : 1.0L) / factorial;
      if (n % 2) sinC[n / 2] = term;
      else cosC[n / 2] = term;
    }
    for (int k = 0; k < 18; ++k) atanC[k] = (k % 2 ? -1.0L : 1.0L) / (2 * k + 1);
    for (int k = 0; k < 24; ++k) odd[k] = 1.0L / (2 * k + 1);
  }
};
inline constexpr SeriesCoefficients kSeries{};

// sum c[k] z^k for k = 0..11.
inline long double Estrin12(const long double* c, long double z) {
  const long double z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
  const long double p0 = c[0] + c[1] * z, p1 = c[2] + c[3] * z, p2 = c[4] + c[5] * z;
  const long double p3 = c[6] + c[7] * z, p4 = c[8] + c[9] * z, p5 = c[10] + c[11] * z;
  const long double q0 = p0 + p1 * z2, q1 = p2 + p3 * z2, q2 = p4 + p5 * z2;
  return (q0 + q1 * z4) + q2 * z8;
}

// sum c[k] z^k for k = 0..17.
inline long double Estrin18(const long double* c, long double z) {
  const long double z2 = z * z, z4 = z2 * z2, z8 = z4 * z4, z16 = z8 * z8;
  const long double p0 = c[0] + c[1] * z, p1 = c[2] + c[3] * z, p2 = c[4] + c[5] * z;
  const long double p3 = c[6] + c[7] * z, p4 = c[8] + c[9] * z, p5 = c[10] + c[11] * z;
  const long double p6 = c[12] + c[13] * z, p7 = c[14] + c[15] * z, p8 = c[16] + c[17] * z;
  const long double q0 = p0 + p1 * z2, q1 = p2 + p3 * z2, q2 = p4 + p5 * z2, q3 = p6 + p7 * z2;
  const long double r0 = q0 + q1 * z4, r1 = q2 + q3 * z4;
  return (r0 + r1 * z8) + p8 * z16;
}

// sin r and cos r for |r| <= pi/4 (terms up to r^23 and r^22; the first omitted ones are
// below 1e-24).
inline long double SinSmall(long double r) { return r * Estrin12(kSeries.sinC, r * r); }
inline long double CosSmall(long double r) { return Estrin12(kSeries.cosC, r * r); }

}  // namespace detail

inline long double Sin(long double x) {
  // pi/2 in three parts: the first two hold 32 bits each, so k times them is exact.
  constexpr long double kP1 = 1.570796326734125614166259765625L;
  constexpr long double kP2 = 6.077100506303965976595549136618501506745815277099609375e-11L;
  constexpr long double kP3 = 2.0222662487959507323765190428442772737e-21L;
  // The angles of the projections lie within +-3pi/4: no rounding of k needed there.
  const long double ax = std::fabs(x);
  if (ax <= kPi / 4) return detail::SinSmall(x);
  if (ax <= 3 * kPi / 4) {
    const long double c = detail::CosSmall(((ax - kP1) - kP2) - kP3);
    return x < 0 ? -c : c;
  }
  if (!(ax < 1e5L)) return std::sin(x);
  const long double k = std::nearbyint(x * (2 / kPi));
  const long double r = ((x - k * kP1) - k * kP2) - k * kP3;
  switch (static_cast<long long>(k) & 3) {
    case 0: return detail::SinSmall(r);
    case 1: return detail::CosSmall(r);
    case 2: return -detail::SinSmall(r);
    default: return -detail::CosSmall(r);
  }
}

inline long double Atan(long double t) {
  long double a = std::fabs(t);
  long double offset = 0;
  bool complement = false;
  if (a > 1) {  // atan a = pi/2 - atan(1/a)
    a = 1 / a;
    complement = true;
  }
  constexpr long double kTan15 = 0.26794919243112270647255365849412763L;  // tan(pi/12)
  constexpr long double kSqrt3 = 1.73205080756887729352744634150587237L;
  if (a > kTan15) {  // atan a = pi/6 + atan((a sqrt3 - 1) / (a + sqrt3))
    a = (a * kSqrt3 - 1) / (a + kSqrt3);
    offset = kPi / 6;
  }
  // |a| <= tan(pi/12): a^2 <= 0.072, and the first omitted term is below 1e-20 relative.
  long double result = offset + a * detail::Estrin18(detail::kSeries.atanC, a * a);
  if (complement) result = kPi / 2 - result;
  return t < 0 ? -result : result;
}

}  // namespace kelvano::xmath

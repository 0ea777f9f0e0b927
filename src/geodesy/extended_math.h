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

// 1 / (n (n + 1)) for the nested Taylor forms of sin and cos.
struct TaylorFactors {
  long double f[24];
  constexpr TaylorFactors() : f() {
    for (int n = 1; n < 24; ++n) f[n] = 1.0L / (static_cast<long double>(n) * (n + 1));
  }
};
inline constexpr TaylorFactors kTaylor{};

// sin r and cos r for |r| <= pi/4 (first omitted terms below 1e-24).
inline long double SinSmall(long double r) {
  const long double r2 = r * r;
  long double t = 1;
  for (int n = 22; n >= 2; n -= 2) t = 1 - r2 * kTaylor.f[n] * t;
  return r * t;
}
inline long double CosSmall(long double r) {
  const long double r2 = r * r;
  long double t = 1;
  for (int n = 21; n >= 1; n -= 2) t = 1 - r2 * kTaylor.f[n] * t;
  return t;
}

// 1 / (2k + 1) for the arctangent series.
struct OddReciprocals {
  long double f[24];
  constexpr OddReciprocals() : f() {
    for (int k = 0; k < 24; ++k) f[k] = 1.0L / (2 * k + 1);
  }
};
inline constexpr OddReciprocals kOdd{};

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
  // |a| <= tan(pi/12): a^2 <= 0.072, the first omitted term is below 1e-24.
  const long double a2 = a * a;
  long double s = 0;
  for (int k = 20; k >= 1; --k) s = a2 * (detail::kOdd.f[k] - s);
  long double result = offset + a * (1 - s);
  if (complement) result = kPi / 2 - result;
  return t < 0 ? -result : result;
}

}  // namespace kelvano::xmath

// The inline extended-precision sine and arctangent against the C library's long double ones.
#include <gtest/gtest.h>

#include <cmath>

#include "geodesy/extended_math.h"

namespace kelvano {
namespace {

TEST(ExtendedMath, SineAgreesWithTheLibraryToAFewUlp) {
  long double worst = 0;
  for (long double x = -20; x <= 20; x += 0.000731L) {
    const long double ref = std::sin(x);
    // The error is relative, but the divisor never falls below 1e-3. Near multiples of pi the sine
    // passes through zero, and a plain relative error would blow up there.
    const long double err = std::fabs(xmath::Sin(x) - ref) / std::max(std::fabs(ref), 1e-3L);
    worst = std::max(worst, err);
  }
  // The bound is about nine times the epsilon of an 80-bit long double, 1.08e-19, and far finer
  // than double can resolve.
  EXPECT_LT(static_cast<double>(worst), 1e-18);
  EXPECT_EQ(xmath::Sin(0), 0);
  EXPECT_TRUE(std::isnan(static_cast<double>(xmath::Sin(NAN))));
  EXPECT_NEAR(static_cast<double>(xmath::Sin(1e6L)), std::sin(1e6), 1e-9);
}

TEST(ExtendedMath, ArcTangentAgreesWithTheLibraryToAFewUlp) {
  long double worst = 0;
  for (long double t = -50; t <= 50; t += 0.00173L) {
    const long double ref = std::atan(t);
    const long double err = std::fabs(xmath::Atan(t) - ref) / std::max(std::fabs(ref), 1e-3L);
    worst = std::max(worst, err);
  }
  for (long double t : {1e-30L, 0.26794919243112270647L, 1.0L, 1e10L, 1e300L}) {
    // For results from 0.5 up, 1e-16 is less than the gap between neighbouring doubles, so both
    // values must round to the same double.
    EXPECT_NEAR(static_cast<double>(xmath::Atan(t)), std::atan(static_cast<double>(t)), 1e-16);
  }
  EXPECT_LT(static_cast<double>(worst), 1e-18);
  EXPECT_NEAR(static_cast<double>(xmath::Atan(INFINITY)), 1.5707963267948966, 1e-16);
  EXPECT_TRUE(std::isnan(static_cast<double>(xmath::Atan(NAN))));
}

}  // namespace
}  // namespace kelvano

// Fuzz target: packed angles (ParseDms), and the writer (FormatDms) on every angle read.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>

#include "fuzz_support.h"
#include "infra/dms.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  double degrees = 0;
  try {
    degrees = ParseDms(fuzz::AsText(data, size));
  } catch (const std::invalid_argument&) {
    return 0;  // the documented failure
  }
  const std::string text = FormatDms(degrees);
  // Within the range of real angles the writer's text reads back to the same angle, to the
  // 1e-9 arc-second it keeps.
  if (std::isfinite(degrees) && std::fabs(degrees) <= 1e6) {
    const double again = ParseDms(text);  // must not throw: the writer made this text
    if (std::fabs(again - degrees) > 1e-12 + 1e-15 * std::fabs(degrees)) std::abort();
  }
  return 0;
}

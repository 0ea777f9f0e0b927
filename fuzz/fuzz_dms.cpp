// Fuzz target: packed angles (ParseDms), and the writer on every angle read.
#include <cmath>
#include <cstddef>
#include <cstdint>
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
  if (std::isfinite(degrees)) {
    try {
      (void)ParseDms(text);
    } catch (const std::invalid_argument&) {
    }
  }
  return 0;
}

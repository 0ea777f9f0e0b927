// Fuzz target: a line of a plain coordinate file (ParseNxyhkLine, ParseLenientNumber).
// Input: byte 0 the extra separator, then the column order, a line break, and the line.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "points/nxyhk_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  if (size < 1) return 0;
  const char extraSeparator = static_cast<char>(data[0]);
  std::string_view rest = fuzz::AsText(data + 1, size - 1);
  std::string_view order = "NXYHK";
  std::string_view line = rest;
  if (const size_t nl = rest.find('\n'); nl != std::string_view::npos) {
    order = rest.substr(0, nl);
    line = rest.substr(nl + 1);
  }
  TNxyhkPoint point;
  (void)ParseNxyhkLine(line, order, extraSeparator, point);
  double value = 0;
  (void)ParseLenientNumber(line, value);
  return 0;
}

// Fuzz target: the X-Pad RAW reader (ImportXPadRaw), then the RW5 writer on what was read.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "import/meas_data_export_raw.h"
#include "import/meas_data_import_xpad_raw.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  fuzz::UseFuzzProjectionDatabase();
  const std::string path = fuzz::WriteInput(data, size, "input.raw");
  TMeasData meas;
  try {
    ImportXPadRaw(path, meas);
  } catch (const TTextImportError&) {
    // The documented failure; what was read before it is still written below.
  }
  TTextLines lines;
  WriteRW5Lines(meas, lines);
  return 0;
}

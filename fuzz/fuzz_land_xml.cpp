// Fuzz target: the LandXML reader (ImportLandXml, which never throws), then the RW5 writer
// on what was read.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "import/meas_data_export_raw.h"
#include "import/meas_data_import_land_xml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  fuzz::UseFuzzProjectionDatabase();
  const std::string path = fuzz::WriteInput(data, size, "input.xml");
  TMeasData meas;
  const TImportResult result = ImportLandXml(path, meas);
  (void)result;
  TTextLines lines;
  WriteRW5Lines(meas, lines);
  return 0;
}

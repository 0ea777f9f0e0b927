// Fuzz target: the antenna-height table file (LoadAntennaHeightTable), then the report of the
// demonstration job with those ranges.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "engine/antenna_height_table.h"
#include "fuzz_report_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  const std::string path = fuzz::WriteInput(data, size, "antenna.txt");
  TAntennaHeightRows table;
  try {
    table = LoadAntennaHeightTable(path);
  } catch (const std::runtime_error&) {
    return 0;
  }
  TReportServices services = fuzz::FuzzReportServices();
  services.antennaHeights = &table;
  fuzz::ReportAndExport(fuzz::DemoJob(), fuzz::SelectedOptions(size > 0 ? data[0] : 0), services);
  return 0;
}

// Fuzz target: opening and reporting a raw file as the report command does (ReadRawInput,
// MakeReport), then the coordinate export in every layout.
// Input: byte 0 selects the format (bits 0-2: RW5, Landstar CSV, X-Pad RAW, Egstar DAT,
// JobXML, LandXML), text or HTML, default or every option, and the template (see
// SelectedOptions); the rest is the file.
#include <cstddef>
#include <cstdint>

#include "fuzz_report_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  if (size < 1) return 0;
  static const char* const kNames[] = {"input.rw5", "input.csv", "input.raw",
                                       "input.dat", "input.jxl", "input.xml"};
  const uint8_t selector = data[0];
  const std::string path = fuzz::WriteInput(data + 1, size - 1, kNames[(selector & 0x07) % 6]);
  const TReportServices services = fuzz::FuzzReportServices();
  TRawInput input;
  try {
    input = ReadRawInput(path);
  } catch (const std::runtime_error&) {
    return 0;
  }
  fuzz::ReportAndExport(input, fuzz::SelectedOptions(selector), services);
  return 0;
}

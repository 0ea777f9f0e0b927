// Fuzz target: a report template of any text (keywords, HTML headings, stored-form codes),
// expanded over the demonstration job, and its stored form read back.
// Input: byte 0 selects text or HTML and the options (see SelectedOptions); the rest is the
// template text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_report_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  if (size < 1) return 0;
  const std::string text(fuzz::AsText(data + 1, size - 1));
  TReportOptions options = fuzz::SelectedOptions(data[0]);
  options.templateLines = TemplateTextToLines(text);
  const std::string stored = EncodeTemplateText(TemplateLinesToText(options.templateLines));
  (void)TemplateTextToLines(DecodeTemplateText(stored));
  (void)DecodeTemplateText(text);
  fuzz::ReportAndExport(fuzz::DemoJob(), options, fuzz::FuzzReportServices());
  return 0;
}

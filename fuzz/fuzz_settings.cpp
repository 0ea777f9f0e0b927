// Fuzz target: a settings file as the program reads it at start-up (LoadConfig under the
// Polish and another interface language: the stored options, the template store and the
// older single-template store), then the report of the demonstration job with those options.
#include <cstddef>
#include <cstdint>
#include <stdexcept>

#include "fuzz_report_support.h"
#include "infra/app_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  const std::string path = fuzz::WriteInput(data, size, "settings.ini");
  SetAppIniFileName(path);
  (void)ReadOldTemplateStore();
  (void)ReadStoredTemplate(1);
  TReportOptions options;
  try {
    // A first start writes the template number (and the built-in templates) into the file.
    LoadConfig(options, (size > 0 && (data[0] & 1)) ? "English" : kPolishLanguageName);
  } catch (const std::runtime_error&) {
    return 0;
  }
  fuzz::ReportAndExport(fuzz::DemoJob(), options, fuzz::FuzzReportServices());
  return 0;
}

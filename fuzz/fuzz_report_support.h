// Shared pieces of the fuzz targets that make whole reports: the options a byte selects, the
// fixed services and a job to report with a fuzzed template, table or settings file.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

#include "engine/raw_input.h"
#include "engine/report_document.h"
#include "engine/report_options.h"
#include "engine/report_templates.h"
#include "fuzz_support.h"
#include "services/coordinate_export.h"

namespace kelvano::fuzz {

// Bits of a selector byte: bit 3 HTML, bit 4 every option on, bits 5-6 the built-in template,
// bit 7 which of the paired radio buttons the "every option" form takes.
inline TReportOptions SelectedOptions(uint8_t selector) {
  TReportOptions options;
  const bool html = (selector & 0x08) != 0;
  options.style.html = html;
  options.style.text = !html;
  options.templateNumber = 1 + ((selector >> 5) & 0x03) % 3;
  options.templateLines = TemplateTextToLines(DecodeTemplateText(
      BuiltInReportTemplates()[static_cast<std::size_t>(options.templateNumber - 1)]));
  if (selector & 0x10) {
    for (const TOptionInfo& info : ReportOptionInfos()) {
      if (info.Kind == TOptionKind::CheckBox) (void)SetOptionByName(options, info.Name, "1");
    }
    const bool other = (selector & 0x80) != 0;
    (void)SetOptionByName(options, other ? "RadioButtonCoGeo" : "RadioButtonCoCar", "1");
    (void)SetOptionByName(options, other ? "RadioButtonMp" : "RadioButtonRMS", "1");
    options.display.planeDecimals = 4;
    options.display.heightDecimals = 4;
    options.display.latLonDecimals = 9;
    options.survce.defaultEpochCount = 1000;
  }
  return options;
}

// A fixed report date, and the projection database of the fuzz folder.
inline TReportServices FuzzReportServices() {
  UseFuzzProjectionDatabase();
  TReportServices services;
  services.today = [] { return std::string("07-06-2024"); };
  return services;
}

// The shipped demonstration job, read once.
inline const TRawInput& DemoJob() {
  static const TRawInput input = ReadRawInput(KELVANO_SOURCE_DATA_DIR "/demo/demo.rw5");
  return input;
}

// Makes the report and the coordinate export in every layout; a report that cannot be made
// (std::runtime_error) is a fine outcome.
inline void ReportAndExport(const TRawInput& input, const TReportOptions& options,
                            const TReportServices& services) {
  try {
    const TReportDocument report = MakeReport(input, options, services);
    for (int layout = 1; layout <= kCoordinateLayoutCount; ++layout)
      (void)CoordinateExportLines(report.points, layout, report.precXY, report.precH);
  } catch (const std::runtime_error&) {
  }
}

}  // namespace kelvano::fuzz

#include "engine/gps_raw_report.h"

#include <algorithm>

#include "engine/raw_input.h"

namespace kelvano {

void TGpsRawReport::UseInput(const TRawInput& input) {
  RawFilePath = input.path;
  Source = input.source;
  SourceConverted = input.converted;
  ImportDiagnostics = input.diagnostics;
  BodyLines = &input.lines;
}

void TGpsRawReport::ApplyOptions(const TReportOptions& options) {
  Options = options;
  static_cast<TEngineOptionFields&>(*this) = EngineOptionFieldsOf(options);
  HtmlMode = options.RadioButtonHtmlMode;
  // Out-of-range decimals would give unreadable columns; keep them to the option ranges.
  PrecXY = std::clamp(options.SpinEditPrecXY, 1, 4);
  PrecH = std::clamp(options.SpinEditPrecH, 1, 4);
  PrecBL = std::clamp(options.SpinEditPrecBL, 1, 9);
  MemoReportTemplate = options.MemoReportTemplate;
}

void TGpsRawReport::DispatchRecord(std::string_view code, const std::string& line) {
  const TRecordRoute* route = FindRecordRoute(code, CollectorSurveyToRaw);
  if (route && route->handler) (this->*(route->handler))(line);
}

}  // namespace kelvano

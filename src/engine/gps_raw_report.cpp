/*
 * Binds a report run to its input and options, then routes each record by its code to a handler
 * method.
 */
#include "engine/gps_raw_report.h"

#include <algorithm>

#include "engine/raw_input.h"

namespace kelvano {

void TGpsRawReport::UseInput(const TRawInput& input) {
  RawFilePath = input.path;
  Source = input.source;
  SourceConverted = input.converted;
  // Assignment, not appending: warnings left from an earlier input are dropped.
  FDiagnostics = input.diagnostics;
  BodyLines = &input.lines;
}

void TGpsRawReport::ApplyOptions(const TReportOptions& options) {
  Options = options;
  FNumbers = OptionNumbersOf(options);
}

void TGpsRawReport::DispatchRecord(std::string_view code, const std::string& line) {
  const TRecordRoute* route = FindRecordRoute(code, CollectorSurveyToRaw);
  // A code without a row is passed over silently too.
  if (route && route->handler) (this->*(route->handler))(line);
}

}  // namespace kelvano

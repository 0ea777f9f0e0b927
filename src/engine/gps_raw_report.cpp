#include "engine/gps_raw_report.h"

#include <algorithm>
#include <filesystem>
#include <stdexcept>

#include "engine/raw_input.h"
#include "engine/raw_reader_choice.h"
#include "infra/text_file.h"

namespace kelvano {

namespace {

std::string FileNameOnly(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

void TGpsRawReport::OpenRawFile(const std::string& path) {
  LoadRawFile(path);
  RefreshReport();
}

void TGpsRawReport::LoadRawFile(const std::string& path) {
  // The localisation file belongs to the raw file it was found next to.
  if (path != RawFilePath) locfp.clear();
  RawFilePath = path;
  SavedReportPath.clear();
  ImportWarning.clear();
  if (View) View->SetCaption(FileNameOnly(path) + " - " + View->ApplicationTitle());

  // The flags show what the file is even when it cannot be read; a reader error leaves
  // RawFileSL as it was.
  Source = ComputeSourceFlags(
      path, UpperExtension(path) == ".RAW" ? ReadFirstLineQuietly(path) : std::string());
  TakeInput(ReadRawInput(path, Formats));
}

void TGpsRawReport::TakeInput(TRawInput input) {
  RawFilePath = input.path;
  Source = input.source;
  RawFileSL.swap(input.lines);
  ImportWarning = std::move(input.warning);
  SourceConverted = input.converted;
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

void TGpsRawReport::ReopenRawFile() {
  if (RawFilePath.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(RawFilePath, ec)) return;
  OpenRawFile(RawFilePath);
}

void TGpsRawReport::RefreshReport() {
  if (View) {
    TReportOptions options = Options;
    View->ReadOptions(options);
    ApplyOptions(options);
    View->BeginReport(HtmlMode);
  }
  SavedReportPath.clear();
  GenerateReport();
  if (View) View->ShowReport(ReportSL, HtmlMode);
}

void TGpsRawReport::DispatchRecord(std::string_view code, const std::string& line) {
  const TRecordRoute* route = FindRecordRoute(code, CollectorSurveyToRaw);
  if (route && route->handler) (this->*(route->handler))(line);
}

}  // namespace kelvano

#include "engine/gps_raw_report.h"

#include <algorithm>
#include <filesystem>
#include <new>
#include <stdexcept>

#include "engine/raw_reader_choice.h"
#include "infra/text_file.h"

namespace kelvano {

namespace {

std::string FileNameOnly(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Reads the lines of an RW5 file; every failure names the file.
StringList LoadRw5Lines(const std::string& path) {
  try {
    return LoadTextLines(path);
  } catch (const std::bad_alloc&) {
    throw std::runtime_error(path + ": the file is too large to be read into memory");
  } catch (const std::exception& e) {
    const std::string message = e.what();
    if (message.find(path) != std::string::npos) throw;
    throw std::runtime_error(path + ": " + message);
  }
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

  // Only ".RAW" is told apart by its first line (X-Pad job or RW5).
  const std::string firstLine = UpperExtension(path) == ".RAW" ? ReadFirstLineQuietly(path) : "";
  Source = ComputeSourceFlags(path, firstLine);

  const TRawReaderKind kind = Formats.Choose(path, firstLine);
  if (kind == TRawReaderKind::Rw5) {
    StringList lines = LoadRw5Lines(path);
    RawFileSL.swap(lines);
    SourceConverted = false;
    return;
  }
  // Never read another format as RW5: that would report garbage without a word.
  const TRawConverter* convert = Formats.FindReader(kind);
  if (!convert) throw TUnsupportedRawFormat(path, kind);
  StringList lines;
  std::string warning = (*convert)(path, lines);  // a reader error leaves RawFileSL as it was
  RawFileSL.swap(lines);
  ImportWarning = std::move(warning);
  SourceConverted = true;
}

void TGpsRawReport::ReopenRawFile() {
  if (RawFilePath.empty()) return;
  std::error_code ec;
  if (!std::filesystem::exists(RawFilePath, ec)) return;
  OpenRawFile(RawFilePath);
}

void TGpsRawReport::RefreshReport() {
  if (View) {
    TRefreshOptions options;
    options.htmlStyle = HtmlMode;
    options.precXY = PrecXY;
    options.precH = PrecH;
    options.precBL = PrecBL;
    options.reportTemplate = MemoReportTemplate;
    View->ReadRefreshOptions(options);
    HtmlMode = options.htmlStyle;
    View->BeginReport(HtmlMode);
    // Out-of-range decimals would give unreadable columns; keep them to the option ranges.
    PrecXY = std::clamp(options.precXY, 1, 4);
    PrecH = std::clamp(options.precH, 1, 4);
    PrecBL = std::clamp(options.precBL, 1, 9);
    MemoReportTemplate = std::move(options.reportTemplate);
  }
  SavedReportPath.clear();
  GenerateReport();
  if (View) View->ShowReport(ReportSL, HtmlMode);
}

void TGpsRawReport::DispatchRecord(const std::string& code, const std::string& line) {
  const TRecordRoute* route = FindRecordRoute(code, CollectorSurveyToRaw);
  if (route && route->handler) (this->*(route->handler))(line);
}

}  // namespace kelvano

// The report generator: copies the options, walks the template, runs the report body where
// the template asks for it, expands the keywords that need the finished body and wraps the
// HTML page.
#include <chrono>
#include <ctime>
#include <filesystem>

#include "engine/gps_raw_report.h"
#include "infra/language.h"
#include "geodesy/grid_conversions.h"
#include "geodesy/projections_manager.h"
#include "infra/date_time.h"

namespace kelvano {

namespace {

bool IsBodyKeyword(const std::string& line) { return line == "$RAPORT" || line == "$REPORT"; }

// Network corrections (VRS, MAC) as opposed to a single reference station.
bool IsNetworkStream(const std::string& name) {
  return Contains(name, "_VRS") || Contains(name, "VRS_") || Contains(name, "_MAC") ||
         Contains(name, "MAC_");
}

// An HTML line of "=" signs only (and its line break): the underline of the line above.
bool IsUnderlineLine(const std::string& line) {
  std::string_view text = line;
  const std::string_view br = "<br/>";
  if (text.size() >= br.size() && text.substr(text.size() - br.size()) == br)
    text.remove_suffix(br.size());
  if (text.empty() || text[0] != '=') return false;
  return text.find_first_not_of('=') == std::string_view::npos;
}

// Last-write date of a file in local standard time, "dd-mm-yyyy"; empty when unreadable.
std::string FileDateText(const std::string& path) {
  if (path.empty()) return {};
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(path, ec);
  if (ec) return {};
  const auto sys = std::chrono::time_point_cast<std::chrono::seconds>(
      written - std::filesystem::file_time_type::clock::now() + std::chrono::system_clock::now());
  const std::time_t utc = std::chrono::system_clock::to_time_t(sys);
  // The standard-time bias, whatever daylight saving says at that moment.
  std::tm broken{};
#ifdef _WIN32
  if (gmtime_s(&broken, &utc) != 0) return {};
#else
  if (!gmtime_r(&utc, &broken)) return {};
#endif
  broken.tm_isdst = 0;
  const std::time_t asLocal = std::mktime(&broken);
  if (asLocal == static_cast<std::time_t>(-1)) return {};
  const double standardSeconds = static_cast<double>(utc) + std::difftime(utc, asLocal);
  return FormatDateTime("dd-mm-yyyy", UnixSecondsToDateTime(standardSeconds));
}

}  // namespace

std::string TGpsRawReport::RecognizeSystem(double n, double e) const {
  return SystemNameAt ? SystemNameAt(n, e) : GetProjectionNameByNE(n, e);
}

void TGpsRawReport::SetMessages() {
  msgRpBaseSt = Tr("msgRpBaseSt", "Stacja bazowa GNSS");
  msgRpMeasPt = Tr("msgRpMeasPt", "Pomiary GNSS");
  msgNr = Tr("msgNr", "Nr");
  msgCode = Tr("msgCode", "Kod");
  msgMode = Tr("msgMode", "Tryb");
  msgDate = Tr("msgDate", "Data");
  msgTime = Tr("msgTime", "Czas");
  TDmsgNr = Cell(msgNr, 13);
  TDmsgCode = Cell(msgCode, 0);
  TDmsgMode = Cell(msgMode, 7);
}

void TGpsRawReport::GenerateReport() {
  if (ReadOptions) ReadOptions(*this);
  SetMessages();

  ReportSL.clear();
  ReportSL.reserve(10000);
  JBDTc.clear();
  JBDTr.clear();
  JBDTrr.clear();
  NtripStreamName.clear();
  ReportDateText = TodayText ? TodayText() : FormatDateTime("dd-mm-yyyy", Now());
  FileDateText = kelvano::FileDateText(RawFilePath);

  // The user's template stays as it is; the walk uses a copy.
  StringList lines = MemoReportTemplate;
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  bool hasBody = Contains(text, "$RAPORT") || Contains(text, "$REPORT");
  if (!hasBody && !Contains(text, "$WYKAZ_WSP") && !Contains(text, "$COORD_LIST")) {
    lines.push_back("$REPORT");
    hasBody = true;  // no silent run: it would leave its dates behind for the real one
  }
  if (!hasBody) {
    // The coordinate list and the exports still need the points of a body run.
    RunReportBody();
    ReportSL.clear();
  }

  for (const std::string& line : lines) {
    if (IsBodyKeyword(line)) {
      RunReportBody();
      continue;
    }
    std::string expanded = ReplaceAll(line, "$DATAR", ReportDateText);
    expanded = ReplaceAll(expanded, "$DATAP", FileDateText);
    expanded = ReplaceAll(expanded, "$PRZYR_PKT_KONTR", EditCtrlPtSuffix);
    AddLine(expanded);
  }

  ExpandKeywords();
  if (HtmlMode) WrapHtmlPage();
}

void TGpsRawReport::ResetBodyState() {
  sppointlist.clear();
  MemoWinkalk.clear();
  MemoWinkalkBP.clear();
  MemoQuality.clear();
  RecognizedCS.clear();
  mode = 0;
  rplineoffset = 0;
  // A second "$REPORT" shows its dates too, not only the ones the first body did not show.
  JBDTc.clear();
  JBDTr.clear();
  JBDTrr.clear();

  DatumIsWgs84 = true;
  StreamName.clear();
  FirmwareName.clear();
  ReceiverType.clear();
  ReceiverSerial.clear();
  L1Offset.clear();
  RxAntennaHeight.clear();
  Last = TLastWritten{};

  AntennaHeight = "0";
  NoHeight = false;
  AntHeightLine.clear();
  CorrRow = 1;
  CorrName.clear();
  if (AntennaHeightTable && AntennaHeightTable->RowCount() >= 1 &&
      !Trim(AntennaHeightTable->Height(1)).empty())
    CorrName = AntennaHeightTable->FromPoint(1);
  CorrWaiting = true;
  CorrRecorded.clear();
  HeightCorrection = 0;
}

void TGpsRawReport::RunReportBody() {
  Systems.SetInputSystem("1992", false);
  Systems.SetOutputSystem("1992", false);
  ResetReaderState();
  if (!SourceConverted) BuildDeletedPointList(RawFileSL);
  LoadCompanionCoordinates();
  // The localisation report joins here.
  ResetBodyState();
  ResetGnssPointState();
  RunMainPass(RawFileSL);
  DeletedPoints.clear();
  CrdPoints.clear();
  CrdPointsRead = false;
  // The averaging and control-comparison lists join here.
  if (HtmlMode && mode != 0 && mode != 5) AddLine("</table>");
  // The stream the comments named is the report's correction stream.
  if (!StreamName.empty()) NtripStreamName = StreamName;
}

void TGpsRawReport::DateChange(const std::string& newDate) {
  if (newDate == JBDTc) return;
  // When a day ends, its averaging and comparison lists join here.
  JBDTr = newDate;
  if (JBDTc.empty() || (mode != 0 && !CheckBoxDate)) EndSection();
  JBDTc = newDate;
}

StringList TGpsRawReport::CoordinateListLines() const {
  StringList out;
  out.push_back(LineForm(""));
  std::string header = TDmsgNr + PlaneHeader();
  if (CheckBoxPtLstRMS) header += PrecisionHeader();
  header += TDmsgCode;
  out.push_back(LineForm(TableOpen() + Row(header)));
  for (const tsppoint& p : sppointlist) {
    const bool hasHeight = p.h < 1e19;
    std::string cells = Cell(p.nr, 13) + PlaneValues(p.x, p.y, p.h, hasHeight);
    if (CheckBoxPtLstRMS) {
      cells += Cell(FormatFixed(3, p.mp), 7);
      cells += Cell(hasHeight ? FormatFixed(3, p.mh) : std::string(), 7);
    }
    cells += Cell(p.kod, 0);
    out.push_back(LineForm(Row(cells)));
  }
  if (HtmlMode) out.push_back("</table>");
  return out;
}

void TGpsRawReport::ExpandKeywords() {
  const bool network = IsNetworkStream(NtripStreamName);
  for (std::size_t n = ReportSL.size(); n-- > 0;) {
    if (ReportSL[n] == "$EUPOS_INFO") {
      ReportSL.erase(ReportSL.begin() + static_cast<std::ptrdiff_t>(n));
      if (!NtripStreamName.empty()) {
        const std::string kind = network ? Tr("msgRTN", "RTK sieciowe (RTN)")
                                         : Tr("msgRTK", "RTK z pojedynczej stacji");
        const StringList info = {
            LineForm(Tr("msgRtkType", "Typ wykorzystanych poprawek") + ": " + kind),
            LineForm(Tr("msgSNT", "Wykorzystywany strumień poprawek") + ": " +
                     Esc(NtripStreamName))};
        ReportSL.insert(ReportSL.begin() + static_cast<std::ptrdiff_t>(n), info.begin(),
                        info.end());
        rplineoffset += static_cast<int>(info.size());
      }
      continue;
    }
    if (ReportSL[n] == "$WYKAZ_WSP" || ReportSL[n] == "$COORD_LIST") {
      const StringList list = CoordinateListLines();
      ReportSL.erase(ReportSL.begin() + static_cast<std::ptrdiff_t>(n));
      ReportSL.insert(ReportSL.begin() + static_cast<std::ptrdiff_t>(n), list.begin(), list.end());
      continue;
    }
    if (HtmlMode && n > 0 && IsUnderlineLine(ReportSL[n])) {
      ReportSL.erase(ReportSL.begin() + static_cast<std::ptrdiff_t>(n));
      ReportSL[n - 1] = "<strong><u>" + ReportSL[n - 1] + "</u></strong>";
      continue;
    }
    if (Contains(ReportSL[n], "$RT?"))
      ReportSL[n] = ReplaceAll(ReportSL[n], "$RT?", network ? "RTN" : "RTK");
  }
}

void TGpsRawReport::WrapHtmlPage() {
  static const char* const kHead[] = {
      "<html>",
      "<head>",
      "<title>Raport</title>",
      "<meta http-equiv=\"content-type\" content=\"text/html;charset=windows-1250\" />",
      "<style TYPE=\"text/css\">",
      "body {font: 9pt arial}; tt{font: 9pt arial}",
      "table,th,td {border-collapse:collapse;border: 1px solid black;font: 9pt arial;"
      "text-align: center;padding: 2px}",
      "</style>",
      "</head>",
      "<body>"};
  std::string head;
  for (const char* line : kHead) {
    if (!head.empty()) head += "\r\n";
    head += line;
  }
  ReportSL.insert(ReportSL.begin(), head);
  ReportSL.push_back("</body>");
  ReportSL.push_back("</html>");
}

}  // namespace kelvano

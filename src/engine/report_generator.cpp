// The report generator: copies the options, walks the template, runs the report body where
// the template asks for it, expands the keywords that need the finished body and wraps the
// HTML page.
#include <chrono>
#include <cstdint>
#include <ctime>
#include <filesystem>
#include <iterator>

#include "engine/gps_raw_report.h"
#include "engine/template_keywords.h"
#include "infra/plausible_values.h"
#include "infra/language.h"
#include "geodesy/grid_conversions.h"
#include "geodesy/projections_manager.h"
#include "infra/date_time.h"
#include "infra/time_zone.h"

namespace kelvano {

namespace {

// Network corrections (VRS, MAC) as opposed to a single reference station.
bool IsNetworkStream(const std::string& name) {
  return Contains(name, "_VRS") || Contains(name, "VRS_") || Contains(name, "_MAC") ||
         Contains(name, "MAC_");
}

// An HTML line of "=" signs only (and its line break): the underline of the line above.
bool IsUnderlineLine(std::string_view text) {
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
  bool ok = false;
  const double bias = StandardTimeBiasSeconds(utc, ok);
  if (!ok) return {};
  const double standardSeconds = static_cast<double>(utc) + bias;
  return FormatDateTime("dd-mm-yyyy", UnixSecondsToDateTime(standardSeconds));
}

}  // namespace

std::string TGpsRawReport::RecognizeSystem(double n, double e) const {
  return SystemNameAt ? SystemNameAt(n, e) : GetProjectionNameByNE(n, e);
}

void TGpsRawReport::SetMessages() {
  FMsg.msgRpBaseSt = Tr("msgRpBaseSt", "Stacja bazowa GNSS");
  FMsg.msgRpMeasPt = Tr("msgRpMeasPt", "Pomiary GNSS");
  FMsg.msgNr = Tr("msgNr", "Nr");
  FMsg.msgCode = Tr("msgCode", "Kod");
  FMsg.msgMode = Tr("msgMode", "Tryb");
  FMsg.msgDate = Tr("msgDate", "Data");
  FMsg.msgTime = Tr("msgTime", "Czas");
  FMsg.TDmsgNr = Caption(TColumn::PointName, FMsg.msgNr);
  FMsg.TDmsgCode = Caption(TColumn::Code, FMsg.msgCode);
  FMsg.TDmsgMode = Caption(TColumn::Mode, FMsg.msgMode);
}

void TGpsRawReport::GenerateReport() {
  FNumbers = OptionNumbersOf(Options);
  SetMessages();

  FReportSL.clear();
  FReportSL.reserve(10000);
  FSink = TReportSinkState{};
  FSink.sink = BodySink;
  FDates = TDateLines{};
  FNtripStreamName.clear();
  FReportDateText = TodayText ? TodayText() : FormatDateTime("dd-mm-yyyy", Now());
  FFileDateText = kelvano::FileDateText(RawFilePath);

  // The template as the report's blocks: the body where a body keyword stands, a keyword
  // line where a list keyword stands (filled once the body has run), and text lines whose
  // report-text keywords wait for the body too.
  using TKind = TTemplateBlock::TKind;
  const TReportTemplate blocks = ReadReportTemplate(Options.templateLines);
  if (blocks.silentBodyRun) {
    RunReportBody();
    FReportSL.clear();
  }
  FTemplateKeywordLines.clear();
  for (const TTemplateBlock& block : blocks.blocks) {
    switch (block.kind) {
      case TKind::Body:
        // The lines handed over begin with the first body's (a silent run's never go).
        if (FSink.sink && !FSink.started) {
          FSink.started = true;
          FSink.at = FReportSL.size();
          FSink.nextTry = FSink.at + BodySinkStep;
        }
        RunReportBody();
        break;
      case TKind::List:
        FreezeHandOver();
        FTemplateKeywordLines.push_back({FReportSL.size(), block.keyword});
        FReportSL.push_back(block.line);
        break;
      case TKind::Text: {
        std::string expanded(block.line);
        for (const TTemplateKeyword& k : TemplateKeywords())
          if (k.place == TKeywordPlace::TemplateText && Contains(expanded, k.keyword))
            expanded = ReplaceAll(expanded, k.keyword, k.text(*this));
        for (const TTemplateKeyword& k : TemplateKeywords())
          if (k.place == TKeywordPlace::ReportText && Contains(expanded, k.keyword)) {
            FreezeHandOver();
            FTemplateKeywordLines.push_back({FReportSL.size(), nullptr});
            break;
          }
        AddTemplateLine(std::move(expanded));
        break;
      }
    }
  }

  ExpandKeywords();
  FTemplateKeywordLines.clear();
  // NUL, escape and the other control bytes of a damaged raw file (or template) are no
  // text: a report shows none of them. Tabs and line breaks stay, as layouts use them.
  std::string cleaned;
  for (std::size_t n = 0; n < FReportSL.size(); ++n) {
    if (!HoldsControlCharacters(FReportSL[n])) continue;
    cleaned.assign(FReportSL[n]);
    RemoveControlCharacters(cleaned);
    FReportSL.Set(n, cleaned);
  }
  Renderer().WrapPage(FReportSL);
  FSink.documentAt += Renderer().PageHeadEntries();
}

void TGpsRawReport::HandOverSettledLines() {
  const TReportRenderer& renderer = Renderer();
  const std::size_t from = FSink.at;
  // Looked for again a step later, whether any go now or not (a long run of "=" lines
  // is not walked at every line).
  FSink.nextTry = FReportSL.size() + BodySinkStep;
  // A line is settled once a later line is no "=" line: what template expansion does to it
  // (underlined by the line after it, or dropped as the underline of the line before) no
  // longer changes. That later line stays, as a line after it may still underline it. In
  // plain text nothing underlines: every line is settled.
  std::size_t end = FReportSL.size();
  if (renderer.UnderlinesLines()) {
    while (end > from && IsUnderlineLine(FReportSL[end - 1])) --end;
    if (end == from) return;
    --end;
  }
  if (end == from) return;
  // Their fates from the last to the first, as ExpandKeywords decides them.
  enum class TFate : std::uint8_t { Keep, Underline, Drop };
  std::vector<TFate> fates(end - from, TFate::Keep);
  bool underlined = false;  // the line at `end` stays as it is: no underline of the one before
  for (std::size_t n = end; n-- > from;) {
    const bool wasUnderlined = underlined;
    underlined = false;
    const std::size_t line = n + FSink.removed;  // its number among all the lines made
    if (wasUnderlined)
      fates[n - from] = TFate::Underline;
    else if (renderer.UnderlinesLines() && line > 0 && IsUnderlineLine(FReportSL[n])) {
      fates[n - from] = TFate::Drop;
      underlined = true;
    }
  }
  // The first line handed over may underline the line before it (which stays).
  if (FSink.removed == 0) FSink.lineBeforeUnderlined = underlined;
  std::string changed, cleaned;
  for (std::size_t n = from; n < end; ++n) {
    const TFate fate = fates[n - from];
    if (fate == TFate::Drop) continue;
    std::string_view text = FReportSL[n];
    if (fate == TFate::Underline) {
      changed.assign(text);
      renderer.Underline(changed);
      text = changed;
    }
    if (HoldsControlCharacters(text)) {
      cleaned.assign(text);
      RemoveControlCharacters(cleaned);
      text = cleaned;
    }
    FSink.sink->Take(text);
    ++FSink.taken;
  }
  // The lines kept, packed into new blocks: the old ones go back.
  TReportLines kept;
  kept.reserve(FReportSL.size() - (end - from) + BodySinkStep + 16);
  for (std::size_t n = 0; n < FReportSL.size(); ++n)
    if (n < from || n >= end) kept.push_back(FReportSL[n]);
  FReportSL = std::move(kept);
  FSink.removed += end - from;
  FSink.nextTry -= end - from;
}

void TGpsRawReport::ResetBodyState() {
  FPoints.clear();
  FVectorRows.clear();
  FBaseRows.clear();
  FQualityRows.clear();
  FRecognizedCS.Reset();
  FMode = TOpenBlock::None;
  FPointRowLineOffset = 0;
  // A second "$REPORT" shows its dates too, not only the ones the first body did not show.
  FDates = TDateLines{};
  FJob = TJobEquipmentState{};
  FAntenna = TAntennaHeightState{};
  if (AntennaHeightTable && AntennaHeightTable->RowCount() >= 1 &&
      !Trim(AntennaHeightTable->Height(1)).empty())
    FAntenna.boundaryPoint = AntennaHeightTable->FromPoint(1);
}

void TGpsRawReport::RunReportBody() {
  FSystems.SetInputSystem("1992", false);
  FSystems.SetOutputSystem("1992", false);
  ResetReaderState();
  const TTextLines& lines = BodyLines ? *BodyLines : RawFileSL;
  const TStoredPointCount storedPoints = ReadBodyBeforeMainPass(lines);
  LoadCompanionCoordinates();
  WriteCompanionLocalisationReport();
  ResetBodyState();
  ResetGnssPointState();
  ReserveForStoredPoints(storedPoints);
  ResetStationAndCatalogState();
  FStatisticsIndex.reset();
  RunMainPass(lines);
  WarnOfImplausibleValues();
  FStatisticsIndex.reset();
  DeletedPoints.clear();
  FCompanion.CrdPoints.clear();
  FCompanion.CrdFirstOfName.clear();
  FCompanion.CrdPointsRead = false;
  // The averaging and control-comparison lists join here.
  if (Options.averaging.enabled) AverageRepeatedPoints();
  // The attached catalog belongs to the report (KML shows it) with the control list or without.
  ImportAttachedCatalog();
  if (Options.control.enabled) CompareWithCatalog();
  EndTableOfOpenBlock();
  // The stream the comments named is the report's correction stream.
  if (!FJob.streamName.empty()) FNtripStreamName = FJob.streamName;
}

void TGpsRawReport::AddImportWarning(TDiagnostic diagnostic) {
  AddDiagnostic(FDiagnostics, std::move(diagnostic));
}

void TGpsRawReport::WarnOfImplausibleValues() {
  if (ImplausibleValueCount() == 0) return;
  // Converted files are walked as their RW5 records: the lines are those of the records.
  const std::string file =
      (RawFilePath.empty() ? std::string("?") : RawFilePath) + (SourceConverted ? " (RW5)" : "");
  // The text names the lines walked; the diagnostic is about the raw file.
  const auto aboutRawFile = [this](TDiagnostic d) {
    d.file = RawFilePath;
    return d;
  };
  for (const TImplausibleValue& value : ImplausibleValues())
    AddImportWarning(aboutRawFile(
        ImplausibleValueDiagnostic(file, value.line, Trim(value.key), value.text)));
  if (ImplausibleValueCount() > ImplausibleValues().size())
    AddImportWarning(aboutRawFile(MoreImplausibleValuesDiagnostic(
        file, ImplausibleValueCount() - ImplausibleValues().size())));
}

void TGpsRawReport::PassProgress(std::size_t done, std::size_t total) {
  if (Cancel && Cancel->load(std::memory_order_relaxed)) throw TReportCancelled();
  if (Progress) Progress(done, total);
}

void TGpsRawReport::DateChange(const std::string& newDate) {
  // An empty date is a time that could not be read: no day ends.
  if (newDate.empty() || newDate == FDates.current) return;
  // When a day ends, its averaging and comparison lists join here.
  if (!FDates.current.empty() && Options.averaging.enabled && Options.averaging.splitByDate)
    AverageRepeatedPoints();
  if (!FDates.current.empty() && Options.control.enabled && Options.control.splitByDate)
    CompareWithCatalog();
  FDates.waiting = newDate;
  if (FDates.current.empty() || (FMode != TOpenBlock::None && !Options.pointColumns.date))
    EndSection();
  FDates.current = newDate;
}

StringList TGpsRawReport::CoordinateListLines() const {
  StringList out;
  out.push_back(LineForm(""));
  std::string header = FMsg.TDmsgNr + PlaneHeader();
  if (Options.precision.inCoordinateList) header += PrecisionHeader();
  header += FMsg.TDmsgCode;
  out.push_back(LineForm(TableOpen() + Row(header)));
  for (const tsppoint& p : FPoints) {
    std::string cells =
        Cell(TColumn::PointName, p.nr) + PlaneValues(p.x, p.y, p.h.value_or(0), p.h.has_value());
    if (Options.precision.inCoordinateList) {
      cells += Cell(TColumn::Rms2D, FormatFixed(3, p.mp));
      cells += Cell(TColumn::Rms1D, p.h ? FormatFixed(3, p.mh) : std::string());
    }
    cells += Cell(TColumn::Code, p.kod);
    out.push_back(LineForm(Row(cells)));
  }
  std::string end;
  if (Renderer().TableEndLine(TTableEnd::OwnLine, end)) out.push_back(std::move(end));
  return out;
}

bool TGpsRawReport::NetworkStream() const { return IsNetworkStream(FNtripStreamName); }

StringList TGpsRawReport::StreamInfoLines() {
  if (FNtripStreamName.empty()) return {};
  const std::string kind = NetworkStream() ? Text("msgRTN", "RTK sieciowe (RTN)")
                                           : Text("msgRTK", "RTK z pojedynczej stacji");
  StringList info = {
      LineForm(Text("msgRtkType", "Typ wykorzystanych poprawek") + ": " + kind),
      LineForm(Text("msgSNT", "Wykorzystywany strumień poprawek") + ": " + Esc(FNtripStreamName))};
  FPointRowLineOffset += static_cast<int>(info.size());
  return info;
}

void TGpsRawReport::ExpandKeywords() {
  // From the last line to the first (a line is underlined by the one after it), each line
  // changed where it stands; the lists of list keywords are kept aside and the lines moved
  // into place afterwards, so that a large report never exists twice.
  enum class TFate : std::uint8_t { Keep, Drop, List };
  std::vector<TFate> fates(FReportSL.size(), TFate::Keep);
  std::vector<StringList> lists;  // of the list keywords, the last line's first
  std::size_t finalSize = 0;
  bool underlined = false;  // the line after this one was an underline, now dropped
  const TReportRenderer& renderer = Renderer();
  auto keywordLine = FTemplateKeywordLines.rbegin();  // the last line's first
  std::string changed;  // a line being changed, before it takes its place
  // Lines handed to the sink stood before line FSink.at: settled, they leave the underline
  // of the line before them as they found it.
  const bool handedOver = FSink.removed > 0;
  std::size_t linesBeforeHandedOver = 0;  // the lines the ones before them become
  for (std::size_t n = FReportSL.size(); n-- > 0;) {
    if (handedOver && n + 1 == FSink.at) underlined = FSink.lineBeforeUnderlined;
    const bool before = handedOver && n < FSink.at;
    const std::size_t number = handedOver && !before ? n + FSink.removed : n;  // among all
    const bool wasUnderlined = underlined;
    if (underlined) {
      changed.assign(FReportSL[n]);
      renderer.Underline(changed);
      FReportSL.Set(n, changed);
    }
    underlined = false;
    const TTemplateKeyword* keyword = nullptr;
    bool reportText = false;
    if (keywordLine != FTemplateKeywordLines.rend() && keywordLine->line == n) {
      keyword = keywordLine->listKeyword;
      reportText = keyword == nullptr;
      ++keywordLine;
    }
    // An underlined keyword line is text.
    if (keyword && !wasUnderlined) {
      fates[n] = TFate::List;
      lists.push_back(keyword->lines(*this));
      finalSize += lists.back().size();
      if (before) linesBeforeHandedOver += lists.back().size();
      continue;
    }
    if (renderer.UnderlinesLines() && number > 0 && IsUnderlineLine(FReportSL[n])) {
      underlined = true;
      fates[n] = TFate::Drop;
      continue;
    }
    if (reportText) {
      bool replaced = false;
      for (const TTemplateKeyword& k : TemplateKeywords()) {
        if (k.place != TKeywordPlace::ReportText) continue;
        if (!replaced && Contains(FReportSL[n], k.keyword)) {
          changed.assign(FReportSL[n]);
          replaced = true;
        }
        if (replaced && Contains(changed, k.keyword))
          changed = ReplaceAll(changed, k.keyword, k.text(*this));
      }
      if (replaced) FReportSL.Set(n, changed);
    }
    ++finalSize;
    if (before) ++linesBeforeHandedOver;
  }
  // The kept lines moved up over the dropped and keyword lines; where each list goes.
  std::vector<std::size_t> listPlaces;  // before which kept line, in report order
  std::size_t kept = 0;
  for (std::size_t n = 0; n < FReportSL.size(); ++n) {
    if (fates[n] == TFate::List) listPlaces.push_back(kept);
    if (fates[n] != TFate::Keep) continue;
    if (kept != n) FReportSL.MoveLine(kept, n);
    ++kept;
  }
  // Then from the end, each list put in before its line: every move goes to a place at or
  // after the one it comes from, which has been read already.
  FReportSL.resize(finalSize);
  std::size_t from = kept, to = finalSize;
  for (std::size_t i = listPlaces.size(); i-- > 0;) {
    while (from > listPlaces[i]) {
      --from;
      --to;
      if (to != from) FReportSL.MoveLine(to, from);
    }
    const StringList& list = lists[listPlaces.size() - 1 - i];
    for (std::size_t k = list.size(); k-- > 0;) FReportSL.Set(--to, list[k]);
  }
  FSink.documentAt = linesBeforeHandedOver;
}

}  // namespace kelvano

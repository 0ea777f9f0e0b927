/*
 * Finds the points of a report whose precision values break the user's limits and writes a short
 * text about them. Quality lines become rows with optional values, and the settings become
 * optional limits plus a description. QualityControlFindNext applies FailsCriteria row by row, and
 * GenerateQualityReport repeats that search until no failing row is left. The finished text can
 * then be turned into lines for the main report, while the same limits can be passed on as
 * exclusion thresholds. The functions keep no state between calls.
 */
#include "engine/quality_control.h"

#include <charconv>

#include "infra/language.h"
#include "engine/html_text.h"
#include "infra/text_file.h"
#include "infra/text_utils.h"

namespace kelvano {

namespace {

constexpr int kQualityValueCount = 5;  // PDOP, RMS2D, RMS1D, satellites, row

// The whole text must be consumed: "12" gives 12, but "12a", an empty text or a number too large
// for int gives 0.
int WholeNumberOrZero(const std::string& text) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  return (error == std::errc() && stop == end) ? value : 0;
}

// Pieces between single blanks, empty ones included.
std::vector<std::string> BlankSeparatedPieces(std::string_view line) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t blank = line.find(' ', start);
    // On the last piece `blank` is npos and substr stops at the end of the line. "A  2" gives "A",
    // "" and "2", and an empty line still gives one empty piece.
    pieces.emplace_back(line.substr(start, blank - start));
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  return pieces;
}

}  // namespace

// Emptiness is tested before parsing, because a missing satellite count read as 0 would be
// compared with the minimum as if it were real.
std::optional<double> QualityValue(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return StrToFloatLenient(text);
}

TQualityCheckRow ReadQualityLine(std::string_view line) {
  std::vector<std::string> pieces = BlankSeparatedPieces(line);
  // The name takes whatever stands before the five values.
  if (pieces.size() > kQualityValueCount + 1) {
    // "A 1 2.0 0.01 0.02 9 14" has 7 pieces, so the first 7 - 5 = 2 are joined into the name "A 1"
    // and the values move to places 1 to 5.
    const std::size_t nameParts = pieces.size() - kQualityValueCount;
    std::string name = pieces[0];
    for (std::size_t i = 1; i < nameParts; ++i) name += " " + pieces[i];
    pieces.erase(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(nameParts));
    pieces.insert(pieces.begin(), std::move(name));
  }
  // At most six pieces remain here, so this only pads a short line: its absent values become
  // empty, hence missing, and an absent row number reads 0.
  pieces.resize(kQualityValueCount + 1);
  TQualityCheckRow row;
  row.name = pieces[0];
  row.pdop = QualityValue(pieces[1]);
  row.rms2d = QualityValue(pieces[2]);
  row.rms1d = QualityValue(pieces[3]);
  row.satellites = QualityValue(pieces[4]);
  row.reportLine = WholeNumberOrZero(pieces[5]);
  return row;
}

// Each ticked box adds both a limit and its text, so the description names exactly the limits that
// are set. The threshold texts are quoted as typed, not as parsed.
TQualityCriteria GetCriteria(const TQualityControlSettings& settings) {
  TQualityCriteria criteria;
  std::string description;
  if (settings.CheckBoxRMS2D) {
    description += ", RMS2D<=" + settings.ValEditRMS2D;
    criteria.MaxRMS2D = StrToFloatDot(settings.ValEditRMS2D);
  }
  if (settings.CheckBoxRMS1D) {
    description += ", RMS1D<=" + settings.ValEditRMS1D;
    criteria.MaxRMS1D = StrToFloatDot(settings.ValEditRMS1D);
  }
  if (settings.CheckBoxPDOP) {
    description += ", PDOP<=" + settings.ValEditPDOP;
    criteria.MaxPDOP = StrToFloatDot(settings.ValEditPDOP);
  }
  if (settings.CheckBoxSAT) {
    description += ", " + Tr("msgSatCount", "Liczba satelitów") + ">=" +
                   std::to_string(settings.SpinEditSAT);
    criteria.MinSatellites = settings.SpinEditSAT;
  }
  // Without its comma the text starts with a blank.
  if (!description.empty()) description.erase(0, 1);
  criteria.Description = std::move(description);
  return criteria;
}

// One failing value is enough. The tests on the row ask whether a value is present, so a 0 that
// was read is still compared.
bool FailsCriteria(const TQualityCheckRow& row, const TQualityCriteria& criteria) {
  return (row.pdop && AboveLimit(*row.pdop, criteria.MaxPDOP)) ||
         (row.rms2d && AboveLimit(*row.rms2d, criteria.MaxRMS2D)) ||
         (row.rms1d && AboveLimit(*row.rms1d, criteria.MaxRMS1D)) ||
         (row.satellites && BelowLimit(*row.satellites, criteria.MinSatellites));
}

std::optional<TFailingRow> QualityControlFindNext(const TQualityList& list, int startLine,
                                                  const TQualityCriteria& criteria) {
  const int count = static_cast<int>(list.rows.size());
  for (int i = startLine < 0 ? 0 : startLine; i < count; ++i) {
    const TQualityCheckRow& row = list.rows[static_cast<std::size_t>(i)];
    if (!FailsCriteria(row, criteria)) continue;
    return TFailingRow{i, row.name, row.reportLine + list.rplineoffset - 2};
  }
  return std::nullopt;
}

std::optional<int> FindPointRow(const TReportLines& reportLines, int fromLine,
                                const std::string& pointName) {
  // The blank ends the name, so a search for "P1" does not stop at the row of "P10".
  const std::string start = pointName + " ";
  const int count = static_cast<int>(reportLines.size());
  for (int i = fromLine < 0 ? 0 : fromLine; i < count; ++i)
    if (StartsWith(reportLines[static_cast<std::size_t>(i)], start)) return i;
  return std::nullopt;
}

TQualityReport GenerateQualityReport(const TQualityList& list,
                                     const TQualityControlSettings& settings) {
  const TQualityCriteria criteria = GetCriteria(settings);
  TQualityReport report;
  std::string& text = report.Text;
  // QualityReportAppendix looks for this title, its line break and the run of 25 "=" signs, so a
  // change here has to be made there too.
  text = Tr("msgQualityRep", "Raport z kontroli jakości") + "\r\n" +
         std::string(25, '=') + "\r\n\r\n";
  text += Tr("msgQualityCr", "Kryteria kontroli jakości") + ":\r\n";
  text += criteria.Description + "\r\n\r\n";

  // Each search resumes one row after the last hit, which makes the loop end. The body moves only
  // the name out, so the index is still valid for the next step. A name failing in two rows is
  // listed twice.
  for (std::optional<TFailingRow> failing = QualityControlFindNext(list, 0, criteria); failing;
       failing = QualityControlFindNext(list, failing->index + 1, criteria))
    report.FailingPoints.push_back(std::move(failing->pointName));

  if (report.FailingPoints.empty()) {
    text += Tr("msgQualityAllPtsOK", "Wszystkie punkty spełniają kryteria kontroli jakości.");
    return report;
  }
  std::string names;
  for (const std::string& failing : report.FailingPoints) names += ", " + failing;
  // Drops only the leading comma: ", A, B" becomes " A, B".
  names.erase(0, 1);
  text += Tr("msgQualityBadPt", "Punkty nie spełniające kryteriów") + ":\r\n" + names;
  return report;
}

std::vector<std::string> QualityReportAppendix(const std::string& qualityText, bool html) {
  std::vector<std::string> lines;
  if (!html) {
    lines.emplace_back();
    for (std::string& line : SplitLines(qualityText)) lines.push_back(std::move(line));
    lines.emplace_back();
    return lines;
  }
  // Messages, settings and point names as written, never markup.
  std::string text = ReplaceAll(HtmlEscape(qualityText), "\r\n", "<br/>");
  // The pattern contains the "<br/>" made by the previous step, so it matches only after the line
  // breaks are replaced. The tags are added after escaping, which would otherwise turn them into
  // visible text.
  text = ReplaceAll(text, "Raport z kontroli jakości<br/>",
                    "<strong><u>Raport z kontroli jakości</u></strong>");
  text = ReplaceAll(text, std::string(25, '='), "");
  return {"<br/>", "<a name=\"qualityreport\"></a>", text, "<br/>"};
}

// Carries over the limits without the description; a limit that is not set is passed on as unset,
// not as 0.
TExclusionThresholds ExclusionThresholdsOf(const TQualityCriteria& criteria) {
  TExclusionThresholds thresholds;
  thresholds.MaxPDOP = criteria.MaxPDOP;
  thresholds.MaxRMS2D = criteria.MaxRMS2D;
  thresholds.MaxRMS1D = criteria.MaxRMS1D;
  thresholds.MinSat = criteria.MinSatellites;
  return thresholds;
}

}  // namespace kelvano

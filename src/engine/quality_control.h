// Quality control of a report's GNSS points: the criteria typed by the user, the search for
// the points that fail them, the short quality report and the thresholds that leave failing
// points out of the next report run. Works on the report's quality list only.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/exclusion_thresholds.h"
#include "engine/report_lines.h"

namespace kelvano {

// One line of the report's quality list. A value the line leaves empty is missing and never
// fails a criterion.
struct TQualityCheckRow {
  std::string name;
  std::optional<double> pdop;
  std::optional<double> rms2d;
  std::optional<double> rms1d;
  std::optional<double> satellites;
  int reportLine = 0;  // 1-based number of the point's row among the report lines
};

// The quality list of one report: its rows and the number of lines that template expansion
// inserted ahead of the point rows.
struct TQualityList {
  std::vector<TQualityCheckRow> rows;
  int rplineoffset = 0;
};

// Reads a quality-list line "name PDOP RMS2D RMS1D satellites row", its fields joined by
// single blanks. An empty value (two blanks in a row) stays missing and does not move the
// later values; a name holding blanks keeps them (the five values are the last fields).
// A value without digits reads 0; a row number that is not a whole number reads 0.
TQualityCheckRow ReadQualityLine(std::string_view line);
// One value of a quality row: empty is missing; a value without digits reads 0.
std::optional<double> QualityValue(const std::string& text);

// The state of the quality window's criterion boxes, its threshold edits (text as typed,
// "," or "." as the decimal point) and its satellite spin edit.
struct TQualityControlSettings {
  bool CheckBoxRMS2D = true;
  std::string ValEditRMS2D = "0,030";
  bool CheckBoxRMS1D = true;
  std::string ValEditRMS1D = "0,050";
  bool CheckBoxPDOP = true;
  std::string ValEditPDOP = "4,000";
  bool CheckBoxSAT = true;
  int SpinEditSAT = 5;
};

// The criteria in force: an unticked box gives no limit.
struct TQualityCriteria {
  std::optional<double> MaxPDOP;
  std::optional<double> MaxRMS2D;
  std::optional<double> MaxRMS1D;
  std::optional<int> MinSatellites;
  // ", RMS2D<=0,030, ..." without its first comma: the ticked criteria as typed, each after
  // a blank; empty when no box is ticked.
  std::string Description;
};

TQualityCriteria GetCriteria(const TQualityControlSettings& settings);

// True when a present value of the row is beyond a limit of the criteria.
bool FailsCriteria(const TQualityCheckRow& row, const TQualityCriteria& criteria);

// A failing row of the list: its index, its point's name and the report line (0-based) where
// the search for the point's row starts.
struct TFailingRow {
  int index = 0;
  std::string pointName;
  int reportLine = 0;
};

// The first failing row at or after `startLine`; none when there is none (also when
// `startLine` is past the end).
std::optional<TFailingRow> QualityControlFindNext(const TQualityList& list, int startLine,
                                                  const TQualityCriteria& criteria);

// The first report line at or after `fromLine` that begins with the point name and a blank;
// none when there is none.
std::optional<int> FindPointRow(const TReportLines& reportLines, int fromLine,
                                const std::string& pointName);

struct TQualityReport {
  std::string Text;  // CR LF line ends
  std::vector<std::string> FailingPoints;  // in report order
};

// The quality report of the list under the given criteria settings.
TQualityReport GenerateQualityReport(const TQualityList& list,
                                     const TQualityControlSettings& settings);

// The lines that append the quality report to the main report: in HTML one line of the text
// with "<br/>" for its line breaks, its title in bold and underlined (the Polish title only)
// and without its underline, behind the anchor "qualityreport" and between "<br/>" lines; in
// plain text its lines between empty lines.
std::vector<std::string> QualityReportAppendix(const std::string& qualityText, bool html);

// The exclusion thresholds that leave the points failing `criteria` out of a report run.
TExclusionThresholds ExclusionThresholdsOf(const TQualityCriteria& criteria);

}  // namespace kelvano

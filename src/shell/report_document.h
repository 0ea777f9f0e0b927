// The desktop program's only door to the report engine: the option values with their stored
// form and templates, one generated report with the lists the commands read, and the exports.
// Besides this file the shell uses only the engine's plain records of quality control and of
// the antenna-height table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/antenna_height_table.h"
#include "engine/quality_control.h"
#include "engine/report_lines.h"
#include "engine/report_options.h"
#include "engine/system_recognition.h"
#include "infra/export_result.h"
#include "infra/text_utils.h"
#include "services/reported_point.h"

namespace kelvano {
class TCloudExchange;
}

namespace kelvano::shell {

enum class OptionKind { CheckBox, RadioButton, SpinEdit, Edit, NumericEdit };

// One option control as the options window builds it.
struct OptionDescription {
  std::string name;     // control name = settings key
  OptionKind kind;
  bool persisted;
  int minValue = 0;     // spin edits only
  int maxValue = 0;
  std::string caption;  // Polish caption or label text
};

// Every option control in the window's order.
std::vector<OptionDescription> OptionDescriptions();

// The option values of one report: every control by name in its stored form ("1"/"0",
// decimal, text) plus the template lines.
class ReportSettings {
 public:
  ReportSettings();
  ~ReportSettings();
  ReportSettings(const ReportSettings& other);
  ReportSettings& operator=(const ReportSettings& other);

  std::string Value(const std::string& name) const;
  bool BoolValue(const std::string& name) const { return Value(name) == "1"; }
  // Sets one control, with the interlocks of clicking it; a bad value gives the error and
  // leaves the control as it was.
  TOptionSetResult SetValue(const std::string& name, const std::string& value);

  StringList TemplateLines() const;
  void SetTemplateLines(const StringList& lines);

  // Reads the stored controls and the current template as the program does at start and on
  // Cancel (a first start stores template number 1 and the built-in templates).
  void Load(const std::string& languageName);
  // Writes the stored controls (not the template text). Throws naming the settings file.
  void Save() const;
  // Replaces the template lines with template `number` of the store.
  void LoadTemplate(int number);
  // Stores the template lines under the current template number; empty text writes nothing.
  void SaveTemplate() const;

  bool HtmlStyle() const { return BoolValue("RadioButtonHtmlMode"); }
  int PrecXY() const;
  int PrecH() const;

 private:
  friend class ReportDocument;
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

// One generated report, the raw file it was made from as read, and what the commands read
// from them. Opening reads the file and makes the report as values, so a failed open leaves
// the previous document untouched; Remake reports the same input again without reading it.
class ReportDocument {
 public:
  ~ReportDocument();

  // Reads `path` and generates its report with `settings`; `catalogFilePath` is the attached
  // catalog coordinates file (empty for none). Throws std::runtime_error naming the file.
  // May run on a worker thread, one run at a time.
  // `locFilePath` is the SurvCE ".loc" file chosen for the localisation report of `path`
  // (empty for none). `antennaHeights` are the antenna-height correction ranges (none for
  // nullptr; read during the run, so not changed before it ends); `exclusion` leaves the
  // points failing quality control out of this report.
  static std::unique_ptr<ReportDocument> Open(const std::string& path,
                                              const ReportSettings& settings,
                                              const std::string& catalogFilePath,
                                              const std::string& locFilePath = {},
                                              const TAntennaHeightTable* antennaHeights = nullptr,
                                              const TExclusionThresholds& exclusion = {});
  // The report of this document's raw file as it was read, made again (no second read: the
  // file may be gone or changed since) with `settings`, the catalog, the ".loc" file, the
  // antenna-height ranges and `exclusion` as for Open. Throws std::runtime_error naming the
  // file. May run on a worker thread while the window holds this document.
  std::unique_ptr<ReportDocument> Remake(const ReportSettings& settings,
                                         const std::string& catalogFilePath,
                                         const std::string& locFilePath = {},
                                         const TAntennaHeightTable* antennaHeights = nullptr,
                                         const TExclusionThresholds& exclusion = {}) const;
  // Whether the localisation report of `path` needs a ".loc" file from the user: none is
  // named by its companion files and `knownLocFile` (chosen before) does not exist.
  static bool LocFileQuestionNeeded(const std::string& path, const ReportSettings& settings,
                                    const std::string& knownLocFile);
  // The file-type filter of that question ("Description (*.loc)|*.loc").
  static std::string LocFileFilter();

  const std::string& RawFilePath() const;
  const TReportLines& ReportLines() const;
  bool Html() const;
  // A note on a file read only in part; empty when it was read completely.
  std::string ImportWarning() const;

  bool HasPoints() const;
  bool HasBaseLines() const;
  bool HasVectorLines() const;
  bool HasQualityLines() const;
  // The quality rows of the reported GNSS points, as quality control reads them.
  TQualityList QualityList() const;
  // The coordinate system the report run recognised: not looked for, not recognised, or by name.
  const TSystemRecognition& RecognizedSystem() const;

  // The reported points in report order, as the hand-offs and the cloud take them, and the
  // decimals they are shown with.
  std::vector<TReportedPoint> ReportedPoints() const;
  int PrecXY() const;
  int PrecH() const;

  // The exports of the last report; each says what it wrote, or why not (an error naming
  // the file).
  // Layout 1..5 of the coordinate export; any other number means 1.
  TExportResult ExportCoordinates(const std::string& path, int layout) const;
  TExportResult ExportBaseStations(const std::string& path) const;
  TExportResult ExportVectors(const std::string& path) const;
  // The KML of the base stations, points and catalog points; nothing is written, with an
  // error of the key diagnostic_key::kNothingToExport, when the report has no coordinate
  // system in force.
  TExportResult ExportKml(const std::string& path) const;
  // Uploads the reported points to the cloud; true when the service took them.
  bool SendPointsToCloud(TCloudExchange& exchange) const;

 private:
  ReportDocument();
  struct Impl;
  std::unique_ptr<Impl> FImpl;
};

}  // namespace kelvano::shell

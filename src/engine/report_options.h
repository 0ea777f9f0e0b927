// The report options: every user choice that shapes a report, in fields named by what they
// mean and grouped as the options window groups them. The control names (the settings file's
// keys, the command's --set names, the language file's and the window's names) live only in the
// option table (ReportOptionInfos); adding an option is one field and one row there.
//
// The values persist in the settings file, one key per control in the section of its control
// class ("TCheckBox", "TRadioButton", "TSpinEdit", "TEdit"), so the desktop program and the
// command share them. The report template text (templateLines) is carried here too,
// because every report takes it together with the options; the numbered template store is in
// engine/report_templates.h.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "infra/diagnostic.h"
#include "infra/text_utils.h"

namespace kelvano {

// Decimals shown for plane coordinates, heights and latitude/longitude when nothing else is set.
inline constexpr int kDefaultPlaneDecimals = 3;
inline constexpr int kDefaultHeightDecimals = 3;
inline constexpr int kDefaultLatLonDecimals = 7;

// The groups of the options window, each a small value.

// Report style ("Styl raportu"): a pair of radio buttons.
struct TReportStyleOptions {
  bool text = true;   // RadioButtonTxtMode: plain text in fixed columns
  bool html = false;  // RadioButtonHtmlMode
};

// Sections of the report ("Zawartość raportu").
struct TReportSectionOptions {
  bool receiver = true;                  // CheckBoxEQ
  bool ellipsoid = true;                 // CheckBoxES
  bool projection = true;                // CheckBoxPJ
  bool datumTransformation = true;       // CheckBoxDT
  bool noTransformationForWgs84 = true;  // CheckBoxDTnowgs
  bool horizontalAdjustment = true;      // CheckBoxHA
  bool verticalAdjustment = true;        // CheckBoxVA
  bool coordinateSystem = true;          // CheckBoxCS
  bool baseStations = true;              // CheckBoxBP
  bool onlyUsedBaseStations = true;      // CheckBoxBPinu
  bool computedPoints = true;            // CheckBoxCalcPts
};

// Averaging of repeated measurements.
struct TAveragingOptions {
  bool enabled = false;              // CheckBoxAvCoord
  std::string radius = "0,05";       // ValEditACRadius: search radius in metres, as typed
  bool heightsInSearch = true;       // CheckBoxAvCoordUseH
  bool weightedByPrecision = false;  // CheckBoxAvCoordUseRMS
  bool splitByDate = false;          // CheckBoxAvRepByDay
};

// Control measurements (the comparison with catalog coordinates).
struct TControlMeasurementOptions {
  bool enabled = true;            // CheckBoxCtrlPtsCoord
  std::string pointSuffix = "'";  // EditCtrlPtSuffix, also $PRZYR_PKT_KONTR
  bool splitByDate = false;       // CheckBoxCtrRepByDay
};

// SurvCE companion files and the epochs of a point whose record gives none.
struct TSurvceOptions {
  bool useCrdFile = true;     // CheckBoxUseCRD: coordinates from the ".crd" file
  bool useLocFiles = true;    // CheckBoxUseLOC: the ".loc", ".sys" and ".inf" files
  int defaultEpochCount = 1;  // SpinEditDefECount, 1..1000
};

// WGS 84 coordinates: three check boxes despite their control names; cartesian and
// increments exclude each other, geographic combines with either.
struct TWgs84Options {
  bool geographic = false;             // RadioButtonCoGeo: B, L, H
  bool cartesian = false;              // RadioButtonCoCar: X, Y, Z
  bool increments = true;              // RadioButtonCoCarD: dX, dY, dZ from the base
  bool reducedByAntennaHeight = true;  // CheckBoxReduceELH: heights of the ground point
};

// Columns of the point table ("Pikiety").
struct TPointColumnOptions {
  bool antennaHeight = false;  // CheckBoxAH: a column instead of antenna-height lines
  bool date = false;           // CheckBoxDate: a column instead of date lines
  bool utcTime = false;        // CheckBoxGMT
  bool code = true;            // CheckBoxCode
  bool wgs84 = true;           // CheckBoxDisplayWGS
  bool elevationMask = false;  // CheckBoxDisplayElevationMask
};

// Precision figures ("Błędy położenia i wysokości"): a pair of radio buttons and a check box.
struct TPrecisionOptions {
  bool asRms = true;             // RadioButtonRMS: "Rms2D, Rms1D"
  bool asMpMh = false;           // RadioButtonMp: "mp, mh"
  bool inCoordinateList = true;  // CheckBoxPtLstRMS
};

// Display ("Wyświetlanie"): decimals and the default elevation mask.
struct TDisplayOptions {
  int planeDecimals = kDefaultPlaneDecimals;    // SpinEditPrecXY, 1..4
  int heightDecimals = kDefaultHeightDecimals;  // SpinEditPrecH, 1..4
  int latLonDecimals = kDefaultLatLonDecimals;  // SpinEditPrecBL, 1..9
  std::string defaultElevationMask = "13";      // EditDefElevationMaskAngle, as typed
};

// Saving the report file: a pair of radio buttons; only besideRawFile is stored.
struct TSavingOptions {
  bool askForName = true;      // RadioButtonTxtSaveAs
  bool besideRawFile = false;  // RadioButtonTxtSaveDef
};

struct TReportOptions {
  TReportStyleOptions style;
  TReportSectionOptions sections;
  TAveragingOptions averaging;
  TControlMeasurementOptions control;
  TSurvceOptions survce;
  TWgs84Options wgs84;
  TPointColumnOptions pointColumns;
  TPrecisionOptions precision;
  TDisplayOptions display;
  TSavingOptions saving;

  bool refreshAfterOk = true;  // CheckBoxAutoRefresh: the desktop refreshes the report after OK

  // EditReportTemplate: number of the template in the template store: 0 only before the
  // first LoadConfig of a settings file without a stored number, afterwards 1..100.
  int templateNumber = 0;

  // MemoReportTemplate: the template the next report uses, one entry per line (saved to
  // the store or not).
  StringList templateLines;
};

// The numbers a report run takes from the options, worked out once at the start of the run:
// the typed edits converted and the display decimals kept within their ranges (out-of-range
// decimals would give unreadable columns).
struct TOptionNumbers {
  int planeDecimals = kDefaultPlaneDecimals;    // 1..4
  int heightDecimals = kDefaultHeightDecimals;  // 1..4
  int latLonDecimals = kDefaultLatLonDecimals;  // 1..9
  int elevationMask = 13;                       // whole degrees
  double averagingRadius = 0.05;                // metres
};

// Value forms of the options.
enum class TOptionKind {
  CheckBox,     // Boolean, stored "1"/"0" in section "TCheckBox"
  RadioButton,  // Boolean, stored "1"/"0" in section "TRadioButton"
  SpinEdit,     // integer within a range, stored in decimal in section "TSpinEdit"
  Edit,         // text as typed, stored in section "TEdit"
  NumericEdit,  // number typed with "," or "." as the point, stored as text in "TEdit"
};

struct TOptionInfo {
  std::string Name;     // control name, also the settings key
  TOptionKind Kind;
  std::string Section;  // settings section
  bool Persisted;       // one of the 44 stored controls
  int MinValue = 0;     // spin edits only
  int MaxValue = 0;
  std::string Caption;  // the control's Polish caption or label
  std::string Meaning;  // what the control does, in English (for `kelvano options`)
};

// The values a control takes, as `kelvano options` and --set name them: "1|0", "1..100",
// "number" or "text".
std::string OptionValuesText(const TOptionInfo& info);
// The value a control has in a settings file that does not store it, in its stored form (the
// built-in value, kept within a spin edit's range as reading keeps it).
std::string OptionDefaultText(const TOptionInfo& info);

// Every option control, in the window's order (45: the 44 stored plus RadioButtonTxtSaveAs).
const std::vector<TOptionInfo>& ReportOptionInfos();
// The description of one control (name compared without regard to letter case), or nullptr.
const TOptionInfo* FindReportOption(const std::string& controlName);
// The 44 stored controls in the order they are written and read.
const StringList& PersistedOptionNames();
// Names SetOptionByName accepts, in the window's order.
StringList ReportOptionNames();

// Sets one option from text, as the command's --set NAME=VALUE does: check boxes and radio
// buttons take 1/0 or true/false, spin edits a whole number within their range (the template
// number 1..100, which also loads that template from the store into templateLines, as
// the window does when the number changes), numeric edits a number, text edits any text.
// Setting a control runs the same interlocks as clicking it (checking one radio button of a
// pair unchecks the other, RadioButtonCoCar and RadioButtonCoCarD exclude each other,
// unchecking CheckBoxBP moves RadioButtonCoCarD to RadioButtonCoCar).
// On failure leaves the options unchanged and returns the error (key
// diagnostic_key::kUnknownOption with the name as its value, or diagnostic_key::kBadOptionValue
// with the value): an unknown name names the nearest valid one, when one is near, and lists
// them all; a value of the wrong form names it.
struct [[nodiscard]] TOptionSetResult {
  std::optional<TDiagnostic> error;  // none when the option was set
  bool success() const { return !error; }
  explicit operator bool() const { return success(); }
  // The error's text ("" when set).
  std::string text() const { return error ? error->text : std::string(); }
};
TOptionSetResult SetOptionByName(TReportOptions& options, const std::string& controlName,
                                 const std::string& value);
// The value of one control in its stored form ("1"/"0", decimal, text); empty for an unknown name.
std::string GetOptionByName(const TReportOptions& options, const std::string& controlName);

// Reads the 44 stored controls from the settings file in list order. A missing or unreadable
// key leaves the control as it is; spin values are kept within their ranges; every change
// runs the control's interlocks, so the order of the list decides the outcome of conflicting
// stored values. Reading never fails.
void LoadReportOptions(TReportOptions& options);
// Writes the 44 stored controls to the settings file in list order (not the template text).
// Throws std::runtime_error naming the file when it cannot be written.
void SaveConfig(const TReportOptions& options);

// The option values as the report engine takes them.
// The default elevation mask as an integer, 0 when its text is not one ("13,5" gives 0).
int ElevationMaskDegrees(const TReportOptions& options);
// The averaging radius read leniently ("0,05" and "0.05" both give 0.05).
double AveragingRadiusMetres(const TReportOptions& options);
// All the numbers of a run at once.
TOptionNumbers OptionNumbersOf(const TReportOptions& options);

}  // namespace kelvano

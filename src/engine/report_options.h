// The report options: every user choice that shapes a report, under the names of the option
// controls (the settings file's keys and the report engine's fields use the same names).
//
// The values persist in the settings file, one key per control in the section of its control
// class ("TCheckBox", "TRadioButton", "TSpinEdit", "TEdit"), so the desktop program and the
// command share them. The report template text (MemoReportTemplate) is carried here too,
// because every report takes it together with the options; the numbered template store is in
// engine/report_templates.h.
#pragma once

#include <string>
#include <vector>

#include "infra/text_utils.h"

namespace kelvano {

struct TReportOptions {
  // Report style ("Styl raportu"): a pair of radio buttons.
  bool RadioButtonTxtMode = true;
  bool RadioButtonHtmlMode = false;

  // Sections of the report.
  bool CheckBoxEQ = true;        // receiver
  bool CheckBoxES = true;        // ellipsoid
  bool CheckBoxPJ = true;        // projection
  bool CheckBoxDT = true;        // datum transformation
  bool CheckBoxDTnowgs = true;   // no transformation section for WGS 84
  bool CheckBoxHA = true;        // horizontal adjustment
  bool CheckBoxVA = true;        // vertical adjustment
  bool CheckBoxCS = true;        // coordinate system
  bool CheckBoxBP = true;        // base stations
  bool CheckBoxBPinu = true;     // only the base stations used
  bool CheckBoxCalcPts = true;   // computed points

  // Averaging of repeated measurements.
  bool CheckBoxAvCoord = false;
  std::string ValEditACRadius = "0,05";  // search radius as typed (numeric edit)
  bool CheckBoxAvCoordUseH = true;
  bool CheckBoxAvCoordUseRMS = false;
  bool CheckBoxAvRepByDay = false;

  // Control measurements.
  bool CheckBoxCtrlPtsCoord = true;
  std::string EditCtrlPtSuffix = "'";
  bool CheckBoxCtrRepByDay = false;

  // SurvCE companion files.
  bool CheckBoxUseCRD = true;
  bool CheckBoxUseLOC = true;

  int SpinEditDefECount = 1;  // 1..1000

  // WGS 84 coordinates: three check boxes despite their names; CoCar and CoCarD exclude
  // each other, CoGeo combines with either.
  bool RadioButtonCoGeo = false;
  bool RadioButtonCoCar = false;
  bool RadioButtonCoCarD = true;
  bool CheckBoxReduceELH = true;

  // Point table columns.
  bool CheckBoxAH = false;
  bool CheckBoxDate = false;
  bool CheckBoxGMT = false;
  bool CheckBoxCode = true;
  bool CheckBoxDisplayWGS = true;
  bool CheckBoxDisplayElevationMask = false;

  // Precision figures: a pair of radio buttons.
  bool RadioButtonRMS = true;
  bool RadioButtonMp = false;
  bool CheckBoxPtLstRMS = true;

  // Display decimals (program-wide PrecXY, PrecH, PrecBL).
  int SpinEditPrecXY = 3;  // 1..4
  int SpinEditPrecH = 3;   // 1..4
  int SpinEditPrecBL = 7;  // 1..9

  std::string EditDefElevationMaskAngle = "13";  // as typed (numeric edit)

  // Saving the report file: a pair of radio buttons; only TxtSaveDef is stored.
  bool RadioButtonTxtSaveAs = true;
  bool RadioButtonTxtSaveDef = false;

  bool CheckBoxAutoRefresh = true;  // refresh the report after OK

  // Number of the template in MemoReportTemplate: 0 only before the first LoadConfig of a
  // settings file without a stored number, afterwards 1..100.
  int EditReportTemplate = 0;

  // The template the next report uses, one entry per line (saved to the store or not).
  StringList MemoReportTemplate;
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
// number 1..100, which also loads that template from the store into MemoReportTemplate, as
// the window does when the number changes), numeric edits a number, text edits any text.
// Setting a control runs the same interlocks as clicking it (checking one radio button of a
// pair unchecks the other, RadioButtonCoCar and RadioButtonCoCarD exclude each other,
// unchecking CheckBoxBP moves RadioButtonCoCarD to RadioButtonCoCar).
// On failure returns false, leaves the options unchanged and describes the fault in *error
// (when given): an unknown name names the nearest valid one, when one is near, and lists
// them all; a value of the wrong form names it.
bool SetOptionByName(TReportOptions& options, const std::string& controlName,
                     const std::string& value, std::string* error);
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
// EditDefElevationMaskAngle as an integer, 0 when its text is not one ("13,5" gives 0).
int DefElevationMaskAngleValue(const TReportOptions& options);
// ValEditACRadius read leniently ("0,05" and "0.05" both give 0.05).
double ACRadiusValue(const TReportOptions& options);

}  // namespace kelvano

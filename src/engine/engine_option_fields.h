// The report engine's option fields: the options (TReportOptions, the one option model)
// converted as the engine reads them. They bear the names of the option controls; a run
// sets them in TGpsRawReport::ApplyOptions.
#pragma once

#include <string>

#include "engine/report_options.h"

namespace kelvano {

struct TEngineOptionFields {
  bool RadioButtonRMS = true;      // precision columns "Rms2D, Rms1D" (else "mp, mh")
  bool CheckBoxDate = false;       // date column instead of date lines
  bool CheckBoxAH = false;         // antenna-height column instead of antenna-height lines
  bool CheckBoxUseCRD = true;      // coordinates from the SurvCE ".crd" file
  bool CheckBoxUseLOC = true;      // localisation report
  bool RadioButtonCoGeo = false;   // WGS 84 columns as latitude, longitude, height
  bool RadioButtonCoCar = false;   // WGS 84 columns as geocentric X, Y, Z
  bool RadioButtonCoCarD = true;   // WGS 84 columns as increments from the base
  int EditDefElevationMaskAngle = 13;
  bool CheckBoxES = true;          // ellipsoid section
  bool CheckBoxPJ = true;          // projection section
  bool CheckBoxDT = true;          // datum transformation section
  bool CheckBoxDTnowgs = true;     // no transformation section for WGS 84
  bool CheckBoxHA = true;          // horizontal adjustment section
  bool CheckBoxVA = true;          // vertical adjustment section
  bool CheckBoxCS = true;          // coordinate system section
  bool CheckBoxEQ = true;          // receiver section
  bool CheckBoxCode = true;        // code column
  bool CheckBoxCalcPts = true;     // computed points
  std::string EditCtrlPtSuffix = "'";  // suffix of control measurements, $PRZYR_PKT_KONTR
  bool CheckBoxGMT = false;        // extra UTC time column
  bool CheckBoxDisplayWGS = true;  // WGS 84 columns in the point table
  bool CheckBoxDisplayElevationMask = false;
  bool CheckBoxReduceELH = true;   // WGS 84 coordinates refer to the ground point
  int SpinEditDefECount = 1;       // epochs shown when the file gives none
  bool CheckBoxBP = true;          // base-station tables
  bool CheckBoxBPinu = true;       // only bases that served a reported point
  bool CheckBoxAvCoord = false;    // averaged points
  bool CheckBoxCtrlPtsCoord = true;  // comparison with catalog coordinates
  bool CheckBoxPtLstRMS = true;    // precision columns in the coordinate list
  double ValEditACRadius = 0.05;   // averaging search radius, metres
  bool CheckBoxAvCoordUseH = true;
  bool CheckBoxAvCoordUseRMS = false;
  bool CheckBoxAvRepByDay = false;
  bool CheckBoxCtrRepByDay = false;
};

// The engine's fields from the options, converted as the engine takes them.
TEngineOptionFields EngineOptionFieldsOf(const TReportOptions& options);

// The integer of an option text ("13" -> 13); `fallback` when the text is not an integer.
int OptionTextToInt(const std::string& text, int fallback);

}  // namespace kelvano

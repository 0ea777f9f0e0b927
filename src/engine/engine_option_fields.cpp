/*
 * Turns the option model into the plain values the engine reads. Most options are copied as they
 * are, while the elevation mask and the averaging radius go through conversion functions.
 * OptionTextToInt reads whole numbers strictly and falls back to the caller's value.
 */
#include "engine/engine_option_fields.h"

#include "infra/text_utils.h"

namespace kelvano {

int OptionTextToInt(const std::string& text, int fallback) {
  const std::string t = Trim(text);
  if (t.empty()) return fallback;
  const std::size_t first = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  // The whole text must be digits after an optional sign. std::stoi alone would read "13a" as 13;
  // here it gives the fallback, as does a lone "-".
  if (first >= t.size() || t.find_first_not_of("0123456789", first) != std::string::npos)
    return fallback;
  try {
    return std::stoi(t);
  } catch (const std::exception&) {
    return fallback;  // out of range
  }
}

// A new field of TEngineOptionFields must be copied here as well; otherwise the engine keeps
// seeing its default, whatever the user chose.
TEngineOptionFields EngineOptionFieldsOf(const TReportOptions& o) {
  TEngineOptionFields f;
  f.RadioButtonRMS = o.RadioButtonRMS;
  f.CheckBoxDate = o.CheckBoxDate;
  f.CheckBoxAH = o.CheckBoxAH;
  f.CheckBoxUseCRD = o.CheckBoxUseCRD;
  f.CheckBoxUseLOC = o.CheckBoxUseLOC;
  f.RadioButtonCoGeo = o.RadioButtonCoGeo;
  f.RadioButtonCoCar = o.RadioButtonCoCar;
  f.RadioButtonCoCarD = o.RadioButtonCoCarD;
  f.EditDefElevationMaskAngle = DefElevationMaskAngleValue(o);
  f.CheckBoxES = o.CheckBoxES;
  f.CheckBoxPJ = o.CheckBoxPJ;
  f.CheckBoxDT = o.CheckBoxDT;
  f.CheckBoxDTnowgs = o.CheckBoxDTnowgs;
  f.CheckBoxHA = o.CheckBoxHA;
  f.CheckBoxVA = o.CheckBoxVA;
  f.CheckBoxCS = o.CheckBoxCS;
  f.CheckBoxEQ = o.CheckBoxEQ;
  f.CheckBoxCode = o.CheckBoxCode;
  f.CheckBoxCalcPts = o.CheckBoxCalcPts;
  f.EditCtrlPtSuffix = o.EditCtrlPtSuffix;
  f.CheckBoxGMT = o.CheckBoxGMT;
  f.CheckBoxDisplayWGS = o.CheckBoxDisplayWGS;
  f.CheckBoxDisplayElevationMask = o.CheckBoxDisplayElevationMask;
  f.CheckBoxReduceELH = o.CheckBoxReduceELH;
  f.SpinEditDefECount = o.SpinEditDefECount;
  f.CheckBoxBP = o.CheckBoxBP;
  f.CheckBoxBPinu = o.CheckBoxBPinu;
  f.CheckBoxAvCoord = o.CheckBoxAvCoord;
  f.CheckBoxCtrlPtsCoord = o.CheckBoxCtrlPtsCoord;
  f.CheckBoxPtLstRMS = o.CheckBoxPtLstRMS;
  f.ValEditACRadius = ACRadiusValue(o);
  f.CheckBoxAvCoordUseH = o.CheckBoxAvCoordUseH;
  f.CheckBoxAvCoordUseRMS = o.CheckBoxAvCoordUseRMS;
  f.CheckBoxAvRepByDay = o.CheckBoxAvRepByDay;
  f.CheckBoxCtrRepByDay = o.CheckBoxCtrRepByDay;
  return f;
}

}  // namespace kelvano

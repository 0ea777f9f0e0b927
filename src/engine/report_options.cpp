#include "engine/report_options.h"

#include <algorithm>
#include <variant>

#include "engine/report_templates.h"
#include "infra/app_settings.h"
#include "infra/ini_file.h"
#include "infra/nearest_name.h"

namespace kelvano {

namespace {

using BoolField = bool TReportOptions::*;
using IntField = int TReportOptions::*;
using TextField = std::string TReportOptions::*;
using Field = std::variant<BoolField, IntField, TextField>;

struct Entry {
  TOptionInfo info;
  Field field;
};

constexpr const char* kTemplateNumberName = "EditReportTemplate";

Entry Check(const char* name, BoolField f, const char* caption, const char* meaning) {
  return {{name, TOptionKind::CheckBox, "TCheckBox", true, 0, 0, caption, meaning}, f};
}
Entry Radio(const char* name, BoolField f, const char* caption, const char* meaning,
            bool persisted = true) {
  return {{name, TOptionKind::RadioButton, "TRadioButton", persisted, 0, 0, caption, meaning},
          f};
}
Entry Spin(const char* name, IntField f, int lo, int hi, const char* caption,
           const char* meaning) {
  return {{name, TOptionKind::SpinEdit, "TSpinEdit", true, lo, hi, caption, meaning}, f};
}
Entry Edit(const char* name, TextField f, TOptionKind kind, const char* caption,
           const char* meaning) {
  return {{name, kind, "TEdit", true, 0, 0, caption, meaning}, f};
}

// Every control in the window's order: name, field, the window's Polish caption and, for the
// command's option list, what it means.
const std::vector<Entry>& Entries() {
  using O = TReportOptions;
  using K = TOptionKind;
  static const std::vector<Entry> entries = {
      Radio("RadioButtonTxtMode", &O::RadioButtonTxtMode, "tekstowy",
            "plain-text report in fixed columns (unchecks RadioButtonHtmlMode)"),
      Radio("RadioButtonHtmlMode", &O::RadioButtonHtmlMode, "HTML",
            "HTML report (unchecks RadioButtonTxtMode)"),
      Check("CheckBoxEQ", &O::CheckBoxEQ, "Informacje o odbiorniku",
            "report section: the receiver"),
      Check("CheckBoxES", &O::CheckBoxES, "Elipsoida", "report section: the ellipsoid"),
      Check("CheckBoxPJ", &O::CheckBoxPJ, "Odwzorowanie", "report section: the projection"),
      Check("CheckBoxDT", &O::CheckBoxDT, "Transformacja",
            "report section: the datum transformation"),
      Check("CheckBoxDTnowgs", &O::CheckBoxDTnowgs, "Pomiń transformację jeśli WGS 84",
            "no transformation section when the transformation is WGS 84"),
      Check("CheckBoxHA", &O::CheckBoxHA, "Wyrównanie poziome",
            "report section: the horizontal adjustment"),
      Check("CheckBoxVA", &O::CheckBoxVA, "Wyrównanie pionowe",
            "report section: the vertical adjustment"),
      Check("CheckBoxCS", &O::CheckBoxCS, "System współrzędnych",
            "report section: the coordinate system"),
      Check("CheckBoxBP", &O::CheckBoxBP, "Stacje bazowe", "report section: the base stations"),
      Check("CheckBoxBPinu", &O::CheckBoxBPinu, "Pomiń nieużywane stacje bazowe",
            "only the base stations that served reported points"),
      Check("CheckBoxCalcPts", &O::CheckBoxCalcPts, "Obliczenia punktów (wcięcia, domiary...)",
            "report section: the computed points (intersections, offsets...)"),
      Check("CheckBoxAvCoord", &O::CheckBoxAvCoord, "Uśrednij pomiary wielokrotne",
            "average the repeated measurements of a point"),
      Edit("ValEditACRadius", &O::ValEditACRadius, K::NumericEdit, "Promień wyszukiwania:",
           "averaging: search radius of the repeated measurements, in metres"),
      Check("CheckBoxAvCoordUseH", &O::CheckBoxAvCoordUseH, "Uwzględnij H podczas wyszukiwania",
            "averaging: the heights count in the search too"),
      Check("CheckBoxAvCoordUseRMS", &O::CheckBoxAvCoordUseRMS,
            "Uwzględnij błędy podczas uśredniania",
            "averaging: the measurements weighted by their errors"),
      Check("CheckBoxAvRepByDay", &O::CheckBoxAvRepByDay, "Podziel według dat",
            "averaging: the report split by measurement date"),
      Check("CheckBoxCtrlPtsCoord", &O::CheckBoxCtrlPtsCoord, "Pomiar kontrolny",
            "report section: the control measurements"),
      Edit("EditCtrlPtSuffix", &O::EditCtrlPtSuffix, K::Edit,
           "Przyrostek dla pikiet kontrolnych: ",
           "control measurements: the suffix that marks a control point's name"),
      Check("CheckBoxCtrRepByDay", &O::CheckBoxCtrRepByDay, "Podziel według dat",
            "control measurements: the report split by measurement date"),
      Check("CheckBoxUseCRD", &O::CheckBoxUseCRD, "Pobierz współrzędne wynikowe z pliku CRD",
            "the resulting coordinates taken from the SurvCE .crd file"),
      Check("CheckBoxUseLOC", &O::CheckBoxUseLOC, "Uwzględnij pliki LOC, SYS, INF",
            "the SurvCE .loc, .sys and .inf files used"),
      Spin("SpinEditDefECount", &O::SpinEditDefECount, 1, 1000, "Domyślna liczba epok:",
           "number of epochs of a point whose record gives none"),
      Check("RadioButtonCoGeo", &O::RadioButtonCoGeo, "geograficzne (B,L,H)",
            "WGS 84 coordinates as geographic B, L, H (with either Cartesian form)"),
      Check("RadioButtonCoCar", &O::RadioButtonCoCar, "kartezjańskie (X,Y,Z)",
            "WGS 84 coordinates as Cartesian X, Y, Z (unchecks RadioButtonCoCarD)"),
      Check("RadioButtonCoCarD", &O::RadioButtonCoCarD, "kartezjańskie - przyrosty (dX, dY, dZ)",
            "WGS 84 coordinates as increments dX, dY, dZ from the base (unchecks "
            "RadioButtonCoCar; without CheckBoxBP the plain X, Y, Z)"),
      Check("CheckBoxReduceELH", &O::CheckBoxReduceELH, "Uwzględnij wysokość anteny",
            "ellipsoidal heights reduced by the antenna height"),
      Check("CheckBoxAH", &O::CheckBoxAH, "Wysokość anteny przy każdej pikiecie",
            "point table: the antenna height of each point"),
      Check("CheckBoxDate", &O::CheckBoxDate, "Data pomiaru przy każdej pikiecie",
            "point table: the measurement date of each point"),
      Check("CheckBoxGMT", &O::CheckBoxGMT, "Pokaż czas GMT", "point table: times in GMT"),
      Check("CheckBoxCode", &O::CheckBoxCode, "Pokaż KOD pikiety",
            "point table: the point code"),
      Check("CheckBoxDisplayWGS", &O::CheckBoxDisplayWGS, "Pokaż współrzędne WGS84 pikiety",
            "point table: the WGS 84 coordinates of each point"),
      Check("CheckBoxDisplayElevationMask", &O::CheckBoxDisplayElevationMask,
            "Pokaż maskę elewacji", "point table: the elevation mask"),
      Radio("RadioButtonRMS", &O::RadioButtonRMS, "RMS2D, RMS1D",
            "precision figures as RMS2D, RMS1D (unchecks RadioButtonMp)"),
      Radio("RadioButtonMp", &O::RadioButtonMp, "mp, mh",
            "precision figures as mp, mh (unchecks RadioButtonRMS)"),
      Check("CheckBoxPtLstRMS", &O::CheckBoxPtLstRMS, "Pokaż błędy w wykazie współrzędnych",
            "coordinate list: the precision figures of each point"),
      Spin("SpinEditPrecXY", &O::SpinEditPrecXY, 1, 4, "Precyzja wyświetlania: XY:",
           "decimals of the coordinates X, Y"),
      Spin("SpinEditPrecH", &O::SpinEditPrecH, 1, 4, "H:", "decimals of the heights"),
      Spin("SpinEditPrecBL", &O::SpinEditPrecBL, 1, 9, "BL:",
           "decimals of the latitudes and longitudes"),
      Edit("EditDefElevationMaskAngle", &O::EditDefElevationMaskAngle, K::NumericEdit,
           "Domyślny kąt maski elewacji:",
           "elevation mask in whole degrees where the raw file gives none"),
      Radio("RadioButtonTxtSaveAs", &O::RadioButtonTxtSaveAs,
            "Wyświetl okno dialogowe \"Zapisz jako...\"",
            "desktop program: saving asks for the file name (not stored; unchecks "
            "RadioButtonTxtSaveDef)",
            false),
      Radio("RadioButtonTxtSaveDef", &O::RadioButtonTxtSaveDef,
            "Zapisz plik TXT/HTML o tej samej nazwie i w tym samym folderze co plik źródłowy RAW",
            "desktop program: saving writes the report beside the raw file, under its name "
            "(unchecks RadioButtonTxtSaveAs)"),
      Check("CheckBoxAutoRefresh", &O::CheckBoxAutoRefresh, "Po kliknięciu OK odśwież raport",
            "desktop program: the report refreshed after OK in the options window"),
      Spin(kTemplateNumberName, &O::EditReportTemplate, 1, 100, "Numer szablonu:",
           "number of the report template in the template store"),
  };
  return entries;
}

const Entry* FindEntry(const std::string& name) {
  for (const Entry& e : Entries()) {
    if (SameTextAscii(e.info.Name, name)) return &e;
  }
  return nullptr;
}

// The partner of a radio button, or empty.
std::string RadioPartner(const std::string& name) {
  static const std::pair<const char*, const char*> pairs[] = {
      {"RadioButtonTxtMode", "RadioButtonHtmlMode"},
      {"RadioButtonRMS", "RadioButtonMp"},
      {"RadioButtonTxtSaveAs", "RadioButtonTxtSaveDef"},
  };
  for (const auto& [a, b] : pairs) {
    if (name == a) return b;
    if (name == b) return a;
  }
  return {};
}

void SetBool(TReportOptions& o, const std::string& name, bool value);

// What clicking a control does besides changing it; runs only when the state changed, as
// the click events of the window do.
void AfterBoolChange(TReportOptions& o, const Entry& e) {
  const std::string& name = e.info.Name;
  const bool checked = o.*std::get<BoolField>(e.field);
  if (e.info.Kind == TOptionKind::RadioButton) {
    // Checking one button of a group unchecks its partner; unchecking leaves the partner.
    if (checked) SetBool(o, RadioPartner(name), false);
    return;
  }
  if (name == "RadioButtonCoCar") {
    if (checked) SetBool(o, "RadioButtonCoCarD", false);
  } else if (name == "RadioButtonCoCarD") {
    if (checked) SetBool(o, "RadioButtonCoCar", false);
  } else if (name == "CheckBoxDT" || name == "CheckBoxBP" || name == "CheckBoxAvCoord" ||
             name == "CheckBoxCalcPts" || name == "CheckBoxCtrlPtsCoord") {
    // Increments from the base need base stations: without them the Cartesian form is the
    // plain one.
    if (!o.CheckBoxBP && o.RadioButtonCoCarD) {
      SetBool(o, "RadioButtonCoCar", true);
      SetBool(o, "RadioButtonCoCarD", false);
    }
  }
}

void SetBool(TReportOptions& o, const std::string& name, bool value) {
  const Entry* e = FindEntry(name);
  if (!e) return;
  bool& field = o.*std::get<BoolField>(e->field);
  if (field == value) return;
  field = value;
  AfterBoolChange(o, *e);
}

std::string QuotedName(const std::string& name) { return "\"" + name + "\""; }

bool ParseBoolText(const std::string& text, bool& value) {
  const std::string t = LowerCaseAscii(Trim(text));
  if (t == "1" || t == "true") {
    value = true;
  } else if (t == "0" || t == "false") {
    value = false;
  } else {
    return false;
  }
  return true;
}

// A whole decimal number (sign allowed), nothing else.
bool ParseDecimalInt(const std::string& text, int& value) {
  const std::string t = Trim(text);
  size_t i = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
  if (i >= t.size() || t.size() - i > 9) return false;
  for (size_t k = i; k < t.size(); ++k) {
    if (t[k] < '0' || t[k] > '9') return false;
  }
  value = std::stoi(t);
  return true;
}

bool IsNumberText(const std::string& text) {
  double v;
  const std::string t = Trim(text);
  return !t.empty() && TryStrToFloat(ReplaceAll(t, ",", "."), v);
}

}  // namespace

const std::vector<TOptionInfo>& ReportOptionInfos() {
  static const std::vector<TOptionInfo> infos = [] {
    std::vector<TOptionInfo> v;
    for (const Entry& e : Entries()) v.push_back(e.info);
    return v;
  }();
  return infos;
}

const TOptionInfo* FindReportOption(const std::string& controlName) {
  const Entry* e = FindEntry(controlName);
  return e ? &e->info : nullptr;
}

const StringList& PersistedOptionNames() {
  static const StringList names = {
      "RadioButtonTxtSaveDef",  "SpinEditPrecXY",
      "SpinEditPrecH",          "SpinEditPrecBL",
      "CheckBoxAvRepByDay",     "CheckBoxCtrRepByDay",
      "CheckBoxAutoRefresh",    "RadioButtonTxtMode",
      "RadioButtonHtmlMode",    "CheckBoxEQ",
      "CheckBoxES",             "CheckBoxPJ",
      "CheckBoxDT",             "CheckBoxDTnowgs",
      "CheckBoxHA",             "CheckBoxVA",
      "CheckBoxCS",             "CheckBoxBP",
      "CheckBoxBPinu",          "CheckBoxAvCoord",
      "ValEditACRadius",        "CheckBoxAvCoordUseH",
      "CheckBoxAvCoordUseRMS",  "CheckBoxCtrlPtsCoord",
      "EditCtrlPtSuffix",       "SpinEditDefECount",
      "EditDefElevationMaskAngle", "RadioButtonCoGeo",
      "RadioButtonCoCar",       "RadioButtonCoCarD",
      "CheckBoxReduceELH",      "CheckBoxAH",
      "CheckBoxDate",           "CheckBoxGMT",
      "CheckBoxCode",           "CheckBoxDisplayWGS",
      "CheckBoxDisplayElevationMask", "CheckBoxPtLstRMS",
      "CheckBoxCalcPts",        "RadioButtonRMS",
      "RadioButtonMp",          "CheckBoxUseCRD",
      "CheckBoxUseLOC",         "EditReportTemplate",
  };
  return names;
}

StringList ReportOptionNames() {
  StringList names;
  for (const Entry& e : Entries()) names.push_back(e.info.Name);
  return names;
}

std::string OptionValuesText(const TOptionInfo& info) {
  switch (info.Kind) {
    case TOptionKind::CheckBox:
    case TOptionKind::RadioButton:
      return "1|0";
    case TOptionKind::SpinEdit:
      return std::to_string(info.MinValue) + ".." + std::to_string(info.MaxValue);
    case TOptionKind::NumericEdit:
      return "number";
    case TOptionKind::Edit:
      return "text";
  }
  return {};
}

std::string OptionDefaultText(const TOptionInfo& info) {
  const TReportOptions builtIn;
  const Entry* e = FindEntry(info.Name);
  if (!e) return {};
  if (auto i = std::get_if<IntField>(&e->field))
    return std::to_string(std::clamp(builtIn.**i, info.MinValue, info.MaxValue));
  return GetOptionByName(builtIn, info.Name);
}

bool SetOptionByName(TReportOptions& options, const std::string& controlName,
                     const std::string& value, std::string* error) {
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  const Entry* e = FindEntry(Trim(controlName));
  if (!e) {
    const StringList names = ReportOptionNames();
    const std::string nearest = NearestName(Trim(controlName), names);
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    return fail("Unknown option " + QuotedName(controlName) +
                (nearest.empty() ? "" : "; did you mean " + QuotedName(nearest) + "?") +
                "; valid names: " + list);
  }
  const TOptionInfo& info = e->info;
  switch (info.Kind) {
    case TOptionKind::CheckBox:
    case TOptionKind::RadioButton: {
      bool b;
      if (!ParseBoolText(value, b)) {
        return fail("Option " + QuotedName(info.Name) + " takes 1 or 0 (true or false), not " +
                    QuotedName(value));
      }
      SetBool(options, info.Name, b);
      return true;
    }
    case TOptionKind::SpinEdit: {
      int n;
      if (!ParseDecimalInt(value, n) || n < info.MinValue || n > info.MaxValue) {
        return fail("Option " + QuotedName(info.Name) + " takes a whole number from " +
                    std::to_string(info.MinValue) + " to " + std::to_string(info.MaxValue) +
                    ", not " + QuotedName(value));
      }
      options.*std::get<IntField>(e->field) = n;
      // A new template number brings its template, as in the window.
      if (info.Name == kTemplateNumberName) LoadTemplate(options, n);
      return true;
    }
    case TOptionKind::NumericEdit:
      if (!IsNumberText(value)) {
        return fail("Option " + QuotedName(info.Name) + " takes a number, not " +
                    QuotedName(value));
      }
      options.*std::get<TextField>(e->field) = Trim(value);
      return true;
    case TOptionKind::Edit:
      options.*std::get<TextField>(e->field) = value;
      return true;
  }
  return false;
}

std::string GetOptionByName(const TReportOptions& options, const std::string& controlName) {
  const Entry* e = FindEntry(Trim(controlName));
  if (!e) return {};
  if (auto b = std::get_if<BoolField>(&e->field)) return options.**b ? "1" : "0";
  if (auto i = std::get_if<IntField>(&e->field)) return std::to_string(options.**i);
  return options.*std::get<TextField>(e->field);
}

void LoadReportOptions(TReportOptions& options) {
  const bool opened = OpenAppIni();
  for (const std::string& name : PersistedOptionNames()) {
    const Entry* e = FindEntry(name);
    const TOptionInfo& info = e->info;
    if (auto b = std::get_if<BoolField>(&e->field)) {
      SetBool(options, name, ReadAppBool(info.Section, name, options.**b));
    } else if (auto i = std::get_if<IntField>(&e->field)) {
      // A spin edit keeps its value within its range; the template number may still be 0
      // here, which marks a settings file without a stored number.
      const int lo = name == kTemplateNumberName ? 0 : info.MinValue;
      const int v = ReadAppInteger(info.Section, name, options.**i);
      options.**i = std::clamp(v, lo, info.MaxValue);
    } else {
      options.*std::get<TextField>(e->field) =
          ReadAppString(info.Section, name, options.*std::get<TextField>(e->field));
    }
  }
  if (opened) CloseAppIni();
}

void SaveConfig(const TReportOptions& options) {
  const bool opened = OpenAppIni();
  try {
    for (const std::string& name : PersistedOptionNames()) {
      const Entry* e = FindEntry(name);
      const std::string& section = e->info.Section;
      if (auto b = std::get_if<BoolField>(&e->field)) {
        WriteAppBool(section, name, options.**b);
      } else if (auto i = std::get_if<IntField>(&e->field)) {
        WriteAppInteger(section, name, options.**i);
      } else {
        WriteAppString(section, name, options.*std::get<TextField>(e->field));
      }
    }
  } catch (...) {
    if (opened) CloseAppIni();
    throw;
  }
  if (opened) CloseAppIni();
}

int DefElevationMaskAngleValue(const TReportOptions& options) {
  int v;
  return TryParseIniInteger(options.EditDefElevationMaskAngle, v) ? v : 0;
}

double ACRadiusValue(const TReportOptions& options) {
  return StrToFloatLenient(options.ValEditACRadius);
}

}  // namespace kelvano

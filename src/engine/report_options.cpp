/*
 * Binds the name of each option control to its member in TReportOptions, so that options can be
 * set, read, loaded and saved by text name. One table built in Entries drives the lookups, the
 * value checks and the settings section of a key. Boolean changes by name or from the settings
 * file pass through SetBool, which stores the value and then applies the control's side effects
 * through AfterBoolChange. Integers and texts are written straight to their members. Loading and
 * saving walk PersistedOptionNames instead of the table's own order, because that order settles
 * conflicts between stored values.
 */
#include "engine/report_options.h"

#include <algorithm>
#include <variant>

#include "engine/report_templates.h"
#include "infra/app_settings.h"
#include "infra/ini_file.h"

namespace kelvano {

namespace {

using BoolField = bool TReportOptions::*;
using IntField = int TReportOptions::*;
using TextField = std::string TReportOptions::*;
using Field = std::variant<BoolField, IntField, TextField>;

// Pairs a control's description with the member that holds its value. The alternative held in
// field must agree with info.Kind: SetOptionByName picks the alternative by Kind, and std::get
// throws std::bad_variant_access when they differ.
struct Entry {
  TOptionInfo info;
  Field field;
};

// Shared by the table, SetOptionByName and LoadReportOptions, which treat this one spin edit
// specially, so the three cannot drift apart.
constexpr const char* kTemplateNumberName = "EditReportTemplate";

Entry Check(const char* name, BoolField f, const char* caption) {
  return {{name, TOptionKind::CheckBox, "TCheckBox", true, 0, 0, caption}, f};
}
// The persisted flag only describes the control. Loading and saving go by PersistedOptionNames, so
// a change here must be matched there.
Entry Radio(const char* name, BoolField f, const char* caption, bool persisted = true) {
  return {{name, TOptionKind::RadioButton, "TRadioButton", persisted, 0, 0, caption}, f};
}
// Both bounds are inclusive. SetOptionByName refuses a value outside them, while LoadReportOptions
// clamps it.
Entry Spin(const char* name, IntField f, int lo, int hi, const char* caption) {
  return {{name, TOptionKind::SpinEdit, "TSpinEdit", true, lo, hi, caption}, f};
}
// The kind decides whether SetOptionByName demands a number; both text kinds share the section
// "TEdit" and a string member.
Entry Edit(const char* name, TextField f, TOptionKind kind, const char* caption) {
  return {{name, kind, "TEdit", true, 0, 0, caption}, f};
}

// Every control in the window's order.
const std::vector<Entry>& Entries() {
  using O = TReportOptions;
  // Built once, on the first call, and never changed afterwards, so pointers handed out by
  // FindEntry stay valid. RadioButtonCoGeo, RadioButtonCoCar and RadioButtonCoCarD are entered
  // with Check: that puts their keys in section "TCheckBox" and sends them to the name tests in
  // AfterBoolChange rather than to RadioPartner.
  static const std::vector<Entry> entries = {
      Radio("RadioButtonTxtMode", &O::RadioButtonTxtMode, "tekstowy"),
      Radio("RadioButtonHtmlMode", &O::RadioButtonHtmlMode, "HTML"),
      Check("CheckBoxEQ", &O::CheckBoxEQ, "Informacje o odbiorniku"),
      Check("CheckBoxES", &O::CheckBoxES, "Elipsoida"),
      Check("CheckBoxPJ", &O::CheckBoxPJ, "Odwzorowanie"),
      Check("CheckBoxDT", &O::CheckBoxDT, "Transformacja"),
      Check("CheckBoxDTnowgs", &O::CheckBoxDTnowgs, "Pomiń transformację jeśli WGS 84"),
      Check("CheckBoxHA", &O::CheckBoxHA, "Wyrównanie poziome"),
      Check("CheckBoxVA", &O::CheckBoxVA, "Wyrównanie pionowe"),
      Check("CheckBoxCS", &O::CheckBoxCS, "System współrzędnych"),
      Check("CheckBoxBP", &O::CheckBoxBP, "Stacje bazowe"),
      Check("CheckBoxBPinu", &O::CheckBoxBPinu, "Pomiń nieużywane stacje bazowe"),
      Check("CheckBoxCalcPts", &O::CheckBoxCalcPts, "Obliczenia punktów (wcięcia, domiary...)"),
      Check("CheckBoxAvCoord", &O::CheckBoxAvCoord, "Uśrednij pomiary wielokrotne"),
      Edit("ValEditACRadius", &O::ValEditACRadius, TOptionKind::NumericEdit,
           "Promień wyszukiwania:"),
      Check("CheckBoxAvCoordUseH", &O::CheckBoxAvCoordUseH, "Uwzględnij H podczas wyszukiwania"),
      Check("CheckBoxAvCoordUseRMS", &O::CheckBoxAvCoordUseRMS,
            "Uwzględnij błędy podczas uśredniania"),
      Check("CheckBoxAvRepByDay", &O::CheckBoxAvRepByDay, "Podziel według dat"),
      Check("CheckBoxCtrlPtsCoord", &O::CheckBoxCtrlPtsCoord, "Pomiar kontrolny"),
      Edit("EditCtrlPtSuffix", &O::EditCtrlPtSuffix, TOptionKind::Edit,
           "Przyrostek dla pikiet kontrolnych: "),
      Check("CheckBoxCtrRepByDay", &O::CheckBoxCtrRepByDay, "Podziel według dat"),
      Check("CheckBoxUseCRD", &O::CheckBoxUseCRD, "Pobierz współrzędne wynikowe z pliku CRD"),
      Check("CheckBoxUseLOC", &O::CheckBoxUseLOC, "Uwzględnij pliki LOC, SYS, INF"),
      Spin("SpinEditDefECount", &O::SpinEditDefECount, 1, 1000, "Domyślna liczba epok:"),
      Check("RadioButtonCoGeo", &O::RadioButtonCoGeo, "geograficzne (B,L,H)"),
      Check("RadioButtonCoCar", &O::RadioButtonCoCar, "kartezjańskie (X,Y,Z)"),
      Check("RadioButtonCoCarD", &O::RadioButtonCoCarD, "kartezjańskie - przyrosty (dX, dY, dZ)"),
      Check("CheckBoxReduceELH", &O::CheckBoxReduceELH, "Uwzględnij wysokość anteny"),
      Check("CheckBoxAH", &O::CheckBoxAH, "Wysokość anteny przy każdej pikiecie"),
      Check("CheckBoxDate", &O::CheckBoxDate, "Data pomiaru przy każdej pikiecie"),
      Check("CheckBoxGMT", &O::CheckBoxGMT, "Pokaż czas GMT"),
      Check("CheckBoxCode", &O::CheckBoxCode, "Pokaż KOD pikiety"),
      Check("CheckBoxDisplayWGS", &O::CheckBoxDisplayWGS, "Pokaż współrzędne WGS84 pikiety"),
      Check("CheckBoxDisplayElevationMask", &O::CheckBoxDisplayElevationMask,
            "Pokaż maskę elewacji"),
      Radio("RadioButtonRMS", &O::RadioButtonRMS, "RMS2D, RMS1D"),
      Radio("RadioButtonMp", &O::RadioButtonMp, "mp, mh"),
      Check("CheckBoxPtLstRMS", &O::CheckBoxPtLstRMS, "Pokaż błędy w wykazie współrzędnych"),
      Spin("SpinEditPrecXY", &O::SpinEditPrecXY, 1, 4, "Precyzja wyświetlania: XY:"),
      Spin("SpinEditPrecH", &O::SpinEditPrecH, 1, 4, "H:"),
      Spin("SpinEditPrecBL", &O::SpinEditPrecBL, 1, 9, "BL:"),
      Edit("EditDefElevationMaskAngle", &O::EditDefElevationMaskAngle, TOptionKind::NumericEdit,
           "Domyślny kąt maski elewacji:"),
      Radio("RadioButtonTxtSaveAs", &O::RadioButtonTxtSaveAs,
            "Wyświetl okno dialogowe \"Zapisz jako...\"", false),
      Radio("RadioButtonTxtSaveDef", &O::RadioButtonTxtSaveDef,
            "Zapisz plik TXT/HTML o tej samej nazwie i w tym samym folderze co plik źródłowy RAW"),
      Check("CheckBoxAutoRefresh", &O::CheckBoxAutoRefresh, "Po kliknięciu OK odśwież raport"),
      Spin(kTemplateNumberName, &O::EditReportTemplate, 1, 100, "Numer szablonu:"),
  };
  return entries;
}

// Letter case is ignored here, but RadioPartner and AfterBoolChange compare names exactly. Code
// that goes on from a found entry should therefore use the spelling in info.Name, not the
// caller's.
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
  // A radio button without a pair gives an empty name, which matches no entry, so the SetBool call
  // made with it changes nothing.
  return {};
}

// Declared ahead because SetBool and AfterBoolChange call each other.
void SetBool(TReportOptions& o, const std::string& name, bool value);

// What clicking a control does besides changing it; runs only when the state changed, as
// the click events of the window do.
void AfterBoolChange(TReportOptions& o, const Entry& e) {
  const std::string& name = e.info.Name;
  const bool checked = o.*std::get<BoolField>(e.field);
  // The recursion ends after one step. Checking RadioButtonHtmlMode calls SetBool to clear
  // RadioButtonTxtMode; that change comes back here with checked false and goes no further.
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
      // Setting RadioButtonCoCar normally clears RadioButtonCoCarD through the exclusion above,
      // and the next call then finds nothing to do. The second call matters when RadioButtonCoCar
      // was already true: the first then returns early, and only the second clears
      // RadioButtonCoCarD.
      SetBool(o, "RadioButtonCoCar", true);
      SetBool(o, "RadioButtonCoCarD", false);
    }
  }
}

// The name must belong to a Boolean control, since std::get throws for the other kinds; an unknown
// name is ignored.
void SetBool(TReportOptions& o, const std::string& name, bool value) {
  const Entry* e = FindEntry(name);
  if (!e) return;
  bool& field = o.*std::get<BoolField>(e->field);
  // Returning on an unchanged value keeps side effects to real changes and stops controls that
  // exclude each other from calling back and forth.
  if (field == value) return;
  // Stored before the side effects run, because AfterBoolChange reads the new state from the
  // options.
  field = value;
  AfterBoolChange(o, *e);
}

std::string QuotedName(const std::string& name) { return "\"" + name + "\""; }

// Surrounding blanks and letter case do not matter, so " TRUE " gives true. On failure value is
// left untouched.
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
  // A sign alone is refused, as is an empty text. The limit of nine digits, leading zeros
  // included, keeps std::stoi from overflowing: the largest accepted value, 999999999, is below
  // the 32-bit maximum 2147483647.
  if (i >= t.size() || t.size() - i > 9) return false;
  for (size_t k = i; k < t.size(); ++k) {
    if (t[k] < '0' || t[k] > '9') return false;
  }
  value = std::stoi(t);
  return true;
}

// Only tests the text; the parsed number is dropped because numeric edits keep what was typed. A
// comma is turned into a point for the test, so "0,05" is tried as "0.05".
bool IsNumberText(const std::string& text) {
  double v;
  const std::string t = Trim(text);
  return !t.empty() && TryStrToFloat(ReplaceAll(t, ",", "."), v);
}

}  // namespace

// Holds copies of the table's descriptions, made on the first call. FindReportOption points into
// the table itself, so the two give equal contents at different addresses.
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

// Order matters when loading, since a later checked control clears its rival. If RadioButtonCoCar
// and RadioButtonCoCarD are both stored as 1, the first clears the second, then the second is
// read, set again and clears the first, so RadioButtonCoCarD wins. Each name must also be in
// Entries, because loading and saving use the lookup result without a test.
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

bool SetOptionByName(TReportOptions& options, const std::string& controlName,
                     const std::string& value, std::string* error) {
  // Returns false itself, so a caller can report and leave in one statement; error may be null.
  auto fail = [error](const std::string& message) {
    if (error) *error = message;
    return false;
  };
  // The name is trimmed for the lookup only; the error message quotes it as given.
  const Entry* e = FindEntry(Trim(controlName));
  if (!e) {
    std::string list;
    for (const std::string& n : ReportOptionNames()) list += (list.empty() ? "" : ", ") + n;
    return fail("Unknown option " + QuotedName(controlName) + "; valid names: " + list);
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
      // The range is tested only after a successful parse, as n has no value before that. For
      // SpinEditPrecXY, "4" passes and "5" is refused, with the option left as it was.
      if (!ParseDecimalInt(value, n) || n < info.MinValue || n > info.MaxValue) {
        return fail("Option " + QuotedName(info.Name) + " takes a whole number from " +
                    std::to_string(info.MinValue) + " to " + std::to_string(info.MaxValue) +
                    ", not " + QuotedName(value));
      }
      // The number is stored before the template is loaded, and the load follows even when the
      // number equals the old one.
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
      // Trimmed but not converted: " 0,10 " is kept as "0,10", comma included.
      options.*std::get<TextField>(e->field) = Trim(value);
      return true;
    case TOptionKind::Edit:
      // Kept exactly as given, since blanks may be a deliberate part of the text.
      options.*std::get<TextField>(e->field) = value;
      return true;
  }
  return false;
}

std::string GetOptionByName(const TReportOptions& options, const std::string& controlName) {
  const Entry* e = FindEntry(Trim(controlName));
  if (!e) return {};
  // b points to a pointer to member, so one star fetches that pointer and the other, as part of
  // the .* operator, applies it to options.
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
      // The current value serves as the default, and it may already have been changed by a control
      // read earlier in the list.
      SetBool(options, name, ReadAppBool(info.Section, name, options.**b));
    } else if (auto i = std::get_if<IntField>(&e->field)) {
      // A spin edit keeps its value within its range; the template number may still be 0
      // here, which marks a settings file without a stored number.
      const int lo = name == kTemplateNumberName ? 0 : info.MinValue;
      // Written directly, so reading a template number does not load its template as
      // SetOptionByName does. A stored 9 for SpinEditPrecXY becomes 4, and a stored -5 for the
      // template number becomes 0.
      const int v = ReadAppInteger(info.Section, name, options.**i);
      options.**i = std::clamp(v, lo, info.MaxValue);
    } else {
      // Stored text is taken without the number check of SetOptionByName, so code that uses
      // numeric edits must cope with text that is not a number.
      options.*std::get<TextField>(e->field) =
          ReadAppString(info.Section, name, options.*std::get<TextField>(e->field));
    }
  }
  // Closes only when the open call above returned true; otherwise closing is left to others.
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
    // A failed write must still close what this call opened before the exception goes on to the
    // caller. Keys written earlier in the loop are not undone here.
    if (opened) CloseAppIni();
    throw;
  }
  // Stands outside the try block, so an exception from this close does not lead to a second one in
  // the handler.
  if (opened) CloseAppIni();
}

// Parses on each call because the option stays text. "13" gives 13, and 0 can mean either a typed
// zero or an unreadable text.
int DefElevationMaskAngleValue(const TReportOptions& options) {
  int v;
  return TryParseIniInteger(options.EditDefElevationMaskAngle, v) ? v : 0;
}

double ACRadiusValue(const TReportOptions& options) {
  return StrToFloatLenient(options.ValEditACRadius);
}

}  // namespace kelvano

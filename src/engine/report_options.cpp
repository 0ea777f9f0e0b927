/*
 * Keeps one table that ties each option's control name to its kind, range, texts and field in
 * TReportOptions, and builds the option list, access by name and the settings-file reading and
 * writing on it. A name is looked up with FindEntry, and the entry's accessor then reaches the
 * field. Switches change through SetBool, which lets AfterBoolChange adjust related switches,
 * while numbers and texts are written straight to their fields. SetOptionByName refuses a bad
 * value; LoadReportOptions instead pulls a stored whole number into its range. OptionNumbersOf
 * gathers the numeric options, limited or parsed, in one struct.
 */
#include "engine/report_options.h"

#include <algorithm>
#include <variant>

#include "engine/report_templates.h"
#include "infra/app_settings.h"
#include "infra/ini_file.h"
#include "infra/nearest_name.h"

namespace kelvano {

namespace {

// A row reaches its field through an accessor: the options are grouped, so one member
// pointer cannot name a field inside a group.
using BoolField = bool& (*)(TReportOptions&);
using IntField = int& (*)(TReportOptions&);
using TextField = std::string& (*)(TReportOptions&);
using Field = std::variant<BoolField, IntField, TextField>;

// The member pointers are template arguments, so each use yields a plain function that fits one of
// the accessor types above. The return type follows the member: handing an int member to Check or
// Radio does not compile. The number of arguments picks the overload, two for a field inside a
// group and one for a field of TReportOptions itself.
template <auto Group, auto Member>
auto& At(TReportOptions& o) {
  return (o.*Group).*Member;
}
template <auto Member>
auto& At(TReportOptions& o) {
  return o.*Member;
}

// Reading through an accessor never changes the options.
template <typename F>
const auto& Read(const TReportOptions& o, F field) {
  // The accessors take changeable options, hence the cast. They only form a reference, and the
  // result goes back as const, so even options declared const can be read this way.
  return field(const_cast<TReportOptions&>(o));
}

// The kind in `info` and the type held by `field` must agree: CheckBox and RadioButton with
// BoolField, SpinEdit with IntField, NumericEdit and Edit with TextField. SetOptionByName chooses
// by kind and then calls std::get, which throws std::bad_variant_access on a mismatch. The four
// builders below keep the pairing.
struct Entry {
  TOptionInfo info;
  Field field;
};

// Marks the one number with rules of its own: setting it by name also loads a template, and
// loading the settings lets it be 0. PersistedOptionNames spells the same name out, so the two
// have to change together.
constexpr const char* kTemplateNumberName = "EditReportTemplate";

Entry Check(const char* name, BoolField f, const char* caption, const char* meaning) {
  return {{name, TOptionKind::CheckBox, "TCheckBox", true, 0, 0, caption, meaning}, f};
}
// Gives the entry the RadioButton kind, which makes AfterBoolChange look for a partner. A new
// radio button therefore needs its pair in RadioPartner as well, or checking it unchecks nothing.
Entry Radio(const char* name, BoolField f, const char* caption, const char* meaning,
            bool persisted = true) {
  return {{name, TOptionKind::RadioButton, "TRadioButton", persisted, 0, 0, caption, meaning},
          f};
}
// The limits are inclusive and serve in two ways: SetOptionByName refuses a number outside them,
// and LoadReportOptions moves a stored one to the nearer limit.
Entry Spin(const char* name, IntField f, int lo, int hi, const char* caption,
           const char* meaning) {
  return {{name, TOptionKind::SpinEdit, "TSpinEdit", true, lo, hi, caption, meaning}, f};
}
// Both text kinds keep a string. The kind decides whether SetOptionByName demands a number
// (NumericEdit) or takes the text unchanged (Edit); the two zeros are no limits for either.
Entry Edit(const char* name, TextField f, TOptionKind kind, const char* caption,
           const char* meaning) {
  return {{name, kind, "TEdit", true, 0, 0, caption, meaning}, f};
}

// Every control in the window's order: name, field, the window's Polish caption and, for the
// command's option list, what it means.
const std::vector<Entry>& Entries() {
  using O = TReportOptions;
  using K = TOptionKind;
  // Built on first use and not changed afterwards, so the pointers that FindEntry and
  // FindReportOption give out stay valid while the program runs. RadioButtonCoGeo,
  // RadioButtonCoCar and RadioButtonCoCarD are made with Check despite their names: the first is
  // independent of the others, and the last two exclude each other by a rule in AfterBoolChange
  // rather than through RadioPartner, so both may be off.
  static const std::vector<Entry> entries = {
      Radio("RadioButtonTxtMode", At<&O::style, &TReportStyleOptions::text>, "tekstowy",
            "plain-text report in fixed columns (unchecks RadioButtonHtmlMode)"),
      Radio("RadioButtonHtmlMode", At<&O::style, &TReportStyleOptions::html>, "HTML",
            "HTML report (unchecks RadioButtonTxtMode)"),
      Check("CheckBoxEQ", At<&O::sections, &TReportSectionOptions::receiver>,
            "Informacje o odbiorniku", "report section: the receiver"),
      Check("CheckBoxES", At<&O::sections, &TReportSectionOptions::ellipsoid>, "Elipsoida",
            "report section: the ellipsoid"),
      Check("CheckBoxPJ", At<&O::sections, &TReportSectionOptions::projection>, "Odwzorowanie",
            "report section: the projection"),
      Check("CheckBoxDT", At<&O::sections, &TReportSectionOptions::datumTransformation>,
            "Transformacja", "report section: the datum transformation"),
      Check("CheckBoxDTnowgs", At<&O::sections, &TReportSectionOptions::noTransformationForWgs84>,
            "Pomiń transformację jeśli WGS 84",
            "no transformation section when the transformation is WGS 84"),
      Check("CheckBoxHA", At<&O::sections, &TReportSectionOptions::horizontalAdjustment>,
            "Wyrównanie poziome", "report section: the horizontal adjustment"),
      Check("CheckBoxVA", At<&O::sections, &TReportSectionOptions::verticalAdjustment>,
            "Wyrównanie pionowe", "report section: the vertical adjustment"),
      Check("CheckBoxCS", At<&O::sections, &TReportSectionOptions::coordinateSystem>,
            "System współrzędnych", "report section: the coordinate system"),
      Check("CheckBoxBP", At<&O::sections, &TReportSectionOptions::baseStations>, "Stacje bazowe",
            "report section: the base stations"),
      Check("CheckBoxBPinu", At<&O::sections, &TReportSectionOptions::onlyUsedBaseStations>,
            "Pomiń nieużywane stacje bazowe", "only the base stations that served reported points"),
      Check("CheckBoxCalcPts", At<&O::sections, &TReportSectionOptions::computedPoints>,
            "Obliczenia punktów (wcięcia, domiary...)",
            "report section: the computed points (intersections, offsets...)"),
      Check("CheckBoxAvCoord", At<&O::averaging, &TAveragingOptions::enabled>,
            "Uśrednij pomiary wielokrotne", "average the repeated measurements of a point"),
      Edit("ValEditACRadius", At<&O::averaging, &TAveragingOptions::radius>, K::NumericEdit,
           "Promień wyszukiwania:",
           "averaging: search radius of the repeated measurements, in metres"),
      Check("CheckBoxAvCoordUseH", At<&O::averaging, &TAveragingOptions::heightsInSearch>,
            "Uwzględnij H podczas wyszukiwania", "averaging: the heights count in the search too"),
      Check("CheckBoxAvCoordUseRMS", At<&O::averaging, &TAveragingOptions::weightedByPrecision>,
            "Uwzględnij błędy podczas uśredniania",
            "averaging: the measurements weighted by their errors"),
      Check("CheckBoxAvRepByDay", At<&O::averaging, &TAveragingOptions::splitByDate>,
            "Podziel według dat", "averaging: the report split by measurement date"),
      Check("CheckBoxCtrlPtsCoord", At<&O::control, &TControlMeasurementOptions::enabled>,
            "Pomiar kontrolny", "report section: the control measurements"),
      Edit("EditCtrlPtSuffix", At<&O::control, &TControlMeasurementOptions::pointSuffix>, K::Edit,
           "Przyrostek dla pikiet kontrolnych: ",
           "control measurements: the suffix that marks a control point's name"),
      Check("CheckBoxCtrRepByDay", At<&O::control, &TControlMeasurementOptions::splitByDate>,
            "Podziel według dat", "control measurements: the report split by measurement date"),
      Check("CheckBoxUseCRD", At<&O::survce, &TSurvceOptions::useCrdFile>,
            "Pobierz współrzędne wynikowe z pliku CRD",
            "the resulting coordinates taken from the SurvCE .crd file"),
      Check("CheckBoxUseLOC", At<&O::survce, &TSurvceOptions::useLocFiles>,
            "Uwzględnij pliki LOC, SYS, INF", "the SurvCE .loc, .sys and .inf files used"),
      Spin("SpinEditDefECount", At<&O::survce, &TSurvceOptions::defaultEpochCount>, 1, 1000,
           "Domyślna liczba epok:", "number of epochs of a point whose record gives none"),
      Check("RadioButtonCoGeo", At<&O::wgs84, &TWgs84Options::geographic>, "geograficzne (B,L,H)",
            "WGS 84 coordinates as geographic B, L, H (with either Cartesian form)"),
      Check("RadioButtonCoCar", At<&O::wgs84, &TWgs84Options::cartesian>, "kartezjańskie (X,Y,Z)",
            "WGS 84 coordinates as Cartesian X, Y, Z (unchecks RadioButtonCoCarD)"),
      Check("RadioButtonCoCarD", At<&O::wgs84, &TWgs84Options::increments>,
            "kartezjańskie - przyrosty (dX, dY, dZ)",
            "WGS 84 coordinates as increments dX, dY, dZ from the base (unchecks "
            "RadioButtonCoCar; without CheckBoxBP the plain X, Y, Z)"),
      Check("CheckBoxReduceELH", At<&O::wgs84, &TWgs84Options::reducedByAntennaHeight>,
            "Uwzględnij wysokość anteny", "ellipsoidal heights reduced by the antenna height"),
      Check("CheckBoxAH", At<&O::pointColumns, &TPointColumnOptions::antennaHeight>,
            "Wysokość anteny przy każdej pikiecie",
            "point table: the antenna height of each point"),
      Check("CheckBoxDate", At<&O::pointColumns, &TPointColumnOptions::date>,
            "Data pomiaru przy każdej pikiecie", "point table: the measurement date of each point"),
      Check("CheckBoxGMT", At<&O::pointColumns, &TPointColumnOptions::utcTime>, "Pokaż czas GMT",
            "point table: times in GMT"),
      Check("CheckBoxCode", At<&O::pointColumns, &TPointColumnOptions::code>, "Pokaż KOD pikiety",
            "point table: the point code"),
      Check("CheckBoxDisplayWGS", At<&O::pointColumns, &TPointColumnOptions::wgs84>,
            "Pokaż współrzędne WGS84 pikiety", "point table: the WGS 84 coordinates of each point"),
      Check("CheckBoxDisplayElevationMask",
            At<&O::pointColumns, &TPointColumnOptions::elevationMask>, "Pokaż maskę elewacji",
            "point table: the elevation mask"),
      Radio("RadioButtonRMS", At<&O::precision, &TPrecisionOptions::asRms>, "RMS2D, RMS1D",
            "precision figures as RMS2D, RMS1D (unchecks RadioButtonMp)"),
      Radio("RadioButtonMp", At<&O::precision, &TPrecisionOptions::asMpMh>, "mp, mh",
            "precision figures as mp, mh (unchecks RadioButtonRMS)"),
      Check("CheckBoxPtLstRMS", At<&O::precision, &TPrecisionOptions::inCoordinateList>,
            "Pokaż błędy w wykazie współrzędnych",
            "coordinate list: the precision figures of each point"),
      Spin("SpinEditPrecXY", At<&O::display, &TDisplayOptions::planeDecimals>, 1, 4,
           "Precyzja wyświetlania: XY:", "decimals of the coordinates X, Y"),
      Spin("SpinEditPrecH", At<&O::display, &TDisplayOptions::heightDecimals>, 1, 4,
           "H:", "decimals of the heights"),
      Spin("SpinEditPrecBL", At<&O::display, &TDisplayOptions::latLonDecimals>, 1, 9,
           "BL:", "decimals of the latitudes and longitudes"),
      Edit("EditDefElevationMaskAngle", At<&O::display, &TDisplayOptions::defaultElevationMask>,
           K::NumericEdit, "Domyślny kąt maski elewacji:",
           "elevation mask in whole degrees where the raw file gives none"),
      Radio("RadioButtonTxtSaveAs", At<&O::saving, &TSavingOptions::askForName>,
            "Wyświetl okno dialogowe \"Zapisz jako...\"",
            "desktop program: saving asks for the file name (not stored; unchecks "
            "RadioButtonTxtSaveDef)",
            false),
      Radio("RadioButtonTxtSaveDef", At<&O::saving, &TSavingOptions::besideRawFile>,
            "Zapisz plik TXT/HTML o tej samej nazwie i w tym samym folderze co plik źródłowy RAW",
            "desktop program: saving writes the report beside the raw file, under its name "
            "(unchecks RadioButtonTxtSaveAs)"),
      Check("CheckBoxAutoRefresh", At<&O::refreshAfterOk>, "Po kliknięciu OK odśwież raport",
            "desktop program: the report refreshed after OK in the options window"),
      Spin(kTemplateNumberName, At<&O::templateNumber>, 1, 100,
           "Numer szablonu:", "number of the report template in the template store"),
  };
  return entries;
}

// Null when no entry has the name. The search is linear, which suits a table of a few dozen rows.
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
  // Works in both directions, so each pair is listed once. The comparison is exact and needs the
  // name as the table spells it; AfterBoolChange takes it from the entry for that reason.
  for (const auto& [a, b] : pairs) {
    if (name == a) return b;
    if (name == b) return a;
  }
  return {};
}

// Declared ahead because SetBool and AfterBoolChange call each other.
void SetBool(TReportOptions& o, const std::string& name, bool value);

// What clicking a control does besides changing it; runs only when the state changed, as
// the click events of the window do.
void AfterBoolChange(TReportOptions& o, const Entry& e) {
  const std::string& name = e.info.Name;
  // Read back from the options, since SetBool has already stored the new state before calling
  // here.
  const bool checked = std::get<BoolField>(e.field)(o);
  if (e.info.Kind == TOptionKind::RadioButton) {
    // Checking one button of a group unchecks its partner; unchecking leaves the partner.
    if (checked) SetBool(o, RadioPartner(name), false);
    return;
  }
  // These two switch each other off only when checked. Unchecking one leaves the other as it is,
  // so the Cartesian coordinates can be left out altogether.
  if (name == "RadioButtonCoCar") {
    if (checked) SetBool(o, "RadioButtonCoCarD", false);
  } else if (name == "RadioButtonCoCarD") {
    if (checked) SetBool(o, "RadioButtonCoCar", false);
  } else if (name == "CheckBoxDT" || name == "CheckBoxBP" || name == "CheckBoxAvCoord" ||
             name == "CheckBoxCalcPts" || name == "CheckBoxCtrlPtsCoord") {
    // Increments from the base need base stations: without them the Cartesian form is the
    // plain one.
    if (!o.sections.baseStations && o.wgs84.increments) {
      // Checking RadioButtonCoCar normally clears RadioButtonCoCarD on its own. The second call
      // matters when RadioButtonCoCar was already checked: SetBool then returns early and its
      // follow-up does not run. For example, with both forms on and CheckBoxBP just unchecked,
      // only the second call turns the increments off.
      SetBool(o, "RadioButtonCoCar", true);
      SetBool(o, "RadioButtonCoCarD", false);
    }
  }
}

// Sets a switch by name together with its follow-up changes. The name must belong to a BoolField
// entry, as std::get throws for another type; an unknown name, such as the empty one RadioPartner
// may return, is ignored.
void SetBool(TReportOptions& o, const std::string& name, bool value) {
  const Entry* e = FindEntry(name);
  if (!e) return;
  bool& field = std::get<BoolField>(e->field)(o);
  // Ends the mutual calls with AfterBoolChange. Checking RadioButtonMp while RadioButtonRMS is on
  // stores true, then clears RadioButtonRMS; that second change is an unchecking, which touches no
  // partner. Without this return a repeated value would also count as a click.
  if (field == value) return;
  field = value;
  AfterBoolChange(o, *e);
}

std::string QuotedName(const std::string& name) { return "\"" + name + "\""; }

// Blanks around the text and letter case do not matter, so " TRUE " counts as true. Other words,
// such as "yes", give false as the result and leave `value` untouched.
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
  // Refuses an empty text or a lone sign, and more than nine digits. The largest number let
  // through, 999999999, fits a 32-bit int, so std::stoi below cannot throw for overflow. Leading
  // zeros count as digits too.
  if (i >= t.size() || t.size() - i > 9) return false;
  for (size_t k = i; k < t.size(); ++k) {
    if (t[k] < '0' || t[k] > '9') return false;
  }
  value = std::stoi(t);
  return true;
}

// Only tests the text; the parsed number is dropped. A decimal comma is accepted by turning it
// into a point first, so "0,5" is tried as "0.5".
bool IsNumberText(const std::string& text) {
  double v;
  const std::string t = Trim(text);
  return !t.empty() && TryStrToFloat(ReplaceAll(t, ",", "."), v);
}

}  // namespace

// A copy of the table's descriptions in window order, without the field accessors, made once. Its
// elements are separate objects from the ones FindReportOption points to, so compare options by
// name and not by address.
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

// The names kept in the settings file: all the table's options except RadioButtonTxtSaveAs.
// LoadReportOptions and SaveConfig use FindEntry's result directly, so each name here must have an
// entry. The order matters when loading, because a switch can change others: of two partners both
// stored as 1, the one listed later wins.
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

// Follows the window's order and, unlike PersistedOptionNames, includes the option that is not
// stored.
StringList ReportOptionNames() {
  StringList names;
  for (const Entry& e : Entries()) names.push_back(e.info.Name);
  return names;
}

// The accepted values in short form, as SetOptionByName checks them: SpinEditPrecXY gives "1..4",
// a switch "1|0".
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
  // A whole number is shown within its limits even if the built-in value lies outside them: a
  // template number of 0 would be shown as 1, the lowest that SetOptionByName takes. Other kinds
  // are shown as GetOptionByName gives them.
  if (auto i = std::get_if<IntField>(&e->field))
    return std::to_string(std::clamp(Read(builtIn, *i), info.MinValue, info.MaxValue));
  return GetOptionByName(builtIn, info.Name);
}

// Sets one option from text. An empty result means success; otherwise it carries a diagnostic with
// the text at fault. The value is checked before anything is written, so a refused one leaves the
// options as they were. A switch can change related switches too, so the order in which several
// options are set may affect the outcome.
TOptionSetResult SetOptionByName(TReportOptions& options, const std::string& controlName,
                                 const std::string& value) {
  // `atFault` is the part of the input to blame: the option name when it is unknown, the value
  // when the name is right, which is what `fail` passes.
  auto failure = [](std::string_view key, const std::string& atFault, std::string message) {
    TDiagnostic error = ErrorDiagnostic(key, std::move(message));
    error.value = atFault;
    return TOptionSetResult{std::move(error)};
  };
  auto fail = [&](const std::string& message) {
    return failure(diagnostic_key::kBadOptionValue, value, message);
  };
  const Entry* e = FindEntry(Trim(controlName));
  if (!e) {
    const StringList names = ReportOptionNames();
    // May come back empty, in which case the message leaves out the suggestion and goes straight
    // to the list of valid names.
    const std::string nearest = NearestName(Trim(controlName), names);
    std::string list;
    for (const std::string& n : names) list += (list.empty() ? "" : ", ") + n;
    return failure(diagnostic_key::kUnknownOption, controlName,
                   "Unknown option " + QuotedName(controlName) +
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
      // Through SetBool rather than the field, so that partners and the increments rule follow as
      // they do for a click in the window.
      SetBool(options, info.Name, b);
      return {};
    }
    case TOptionKind::SpinEdit: {
      int n;
      // The parse has to come first: `n` is set only when it succeeds, and the short-circuit keeps
      // the range tests from reading it otherwise.
      if (!ParseDecimalInt(value, n) || n < info.MinValue || n > info.MaxValue) {
        return fail("Option " + QuotedName(info.Name) + " takes a whole number from " +
                    std::to_string(info.MinValue) + " to " + std::to_string(info.MaxValue) +
                    ", not " + QuotedName(value));
      }
      // The number is stored before LoadTemplate gets the options. The template is loaded even if
      // the number is the one already set, unlike a switch, where an unchanged value has no
      // effect.
      std::get<IntField>(e->field)(options) = n;
      // A new template number brings its template, as in the window.
      if (info.Name == kTemplateNumberName) LoadTemplate(options, n);
      return {};
    }
    case TOptionKind::NumericEdit:
      if (!IsNumberText(value)) {
        return fail("Option " + QuotedName(info.Name) + " takes a number, not " +
                    QuotedName(value));
      }
      // Only the surrounding blanks go. The text is otherwise kept as typed, decimal comma
      // included, and is turned into a number when it is used.
      std::get<TextField>(e->field)(options) = Trim(value);
      return {};
    case TOptionKind::Edit:
      // Not trimmed: blanks may be a meaningful part of a free text such as the control point
      // suffix.
      std::get<TextField>(e->field)(options) = value;
      return {};
  }
  return {};
}

// Gives a switch as "1" or "0", which SetOptionByName takes back. An unknown name gives an empty
// string, just as an empty text option does; FindReportOption tells the two apart.
std::string GetOptionByName(const TReportOptions& options, const std::string& controlName) {
  const Entry* e = FindEntry(Trim(controlName));
  if (!e) return {};
  if (auto b = std::get_if<BoolField>(&e->field)) return Read(options, *b) ? "1" : "0";
  if (auto i = std::get_if<IntField>(&e->field)) return std::to_string(Read(options, *i));
  return Read(options, std::get<TextField>(e->field));
}

// Goes through the stored names in the order of PersistedOptionNames and overwrites the options
// one at a time. Values already in `options` are passed along as the fallback for each read. Only
// the template number is read here; LoadTemplate is not called.
void LoadReportOptions(TReportOptions& options) {
  const bool opened = OpenAppIni();
  for (const std::string& name : PersistedOptionNames()) {
    const Entry* e = FindEntry(name);
    const TOptionInfo& info = e->info;
    if (auto b = std::get_if<BoolField>(&e->field)) {
      // The fallback is the switch's state at this moment, including what earlier names in the
      // list have changed. Going through SetBool also applies the exclusions to the stored values.
      SetBool(options, name, ReadAppBool(info.Section, name, (*b)(options)));
    } else if (auto i = std::get_if<IntField>(&e->field)) {
      // A spin edit keeps its value within its range; the template number may still be 0
      // here, which marks a settings file without a stored number.
      const int lo = name == kTemplateNumberName ? 0 : info.MinValue;
      // A stored 12 for SpinEditPrecXY becomes 4 and a 0 becomes 1, while a template number of 0
      // stays 0.
      const int v = ReadAppInteger(info.Section, name, (*i)(options));
      (*i)(options) = std::clamp(v, lo, info.MaxValue);
    } else {
      // Taken without the number check of SetOptionByName, so a numeric edit can hold other text
      // after loading.
      std::get<TextField>(e->field)(options) =
          ReadAppString(info.Section, name, std::get<TextField>(e->field)(options));
    }
  }
  if (opened) CloseAppIni();
}

void SaveConfig(const TReportOptions& options) {
  const bool opened = OpenAppIni();
  // An error while writing must not leave the settings file open, so it is closed before the error
  // goes on to the caller. As on the normal path, it is closed only if OpenAppIni returned true in
  // this call.
  try {
    for (const std::string& name : PersistedOptionNames()) {
      const Entry* e = FindEntry(name);
      const std::string& section = e->info.Section;
      if (auto b = std::get_if<BoolField>(&e->field)) {
        WriteAppBool(section, name, Read(options, *b));
      } else if (auto i = std::get_if<IntField>(&e->field)) {
        // Written as it stands, without limits; the range is applied when the value is loaded.
        WriteAppInteger(section, name, Read(options, *i));
      } else {
        WriteAppString(section, name, Read(options, std::get<TextField>(e->field)));
      }
    }
  } catch (...) {
    if (opened) CloseAppIni();
    throw;
  }
  if (opened) CloseAppIni();
}

// The option is free to hold a number with decimals or, after loading, any text. Where
// TryParseIniInteger does not accept it, the mask is 0 degrees; `v` is read only after a
// successful parse.
int ElevationMaskDegrees(const TReportOptions& options) {
  int v;
  return TryParseIniInteger(options.display.defaultElevationMask, v) ? v : 0;
}

double AveragingRadiusMetres(const TReportOptions& options) {
  return StrToFloatLenient(options.averaging.radius);
}

// The decimals are limited again because the fields of TReportOptions can be set without going
// through SetOptionByName: 0 plane decimals become 1, and 7 become 4. The limits repeat those of
// the three spin edits in Entries and must change with them. The mask and the radius are converted
// from text but not limited.
TOptionNumbers OptionNumbersOf(const TReportOptions& options) {
  TOptionNumbers n;
  n.planeDecimals = std::clamp(options.display.planeDecimals, 1, 4);
  n.heightDecimals = std::clamp(options.display.heightDecimals, 1, 4);
  n.latLonDecimals = std::clamp(options.display.latLonDecimals, 1, 9);
  n.elevationMask = ElevationMaskDegrees(options);
  n.averagingRadius = AveragingRadiusMetres(options);
  return n;
}

}  // namespace kelvano

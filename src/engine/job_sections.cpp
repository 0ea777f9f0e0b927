// The job and setup sections: job name and date, ellipsoid, projection, datum
// transformation, horizontal and vertical adjustment, coordinate system, receiver. A
// record equal to the last one written writes nothing.
#include <limits>
#include <stdexcept>

#include "engine/gps_raw_report.h"
#include "infra/diagnostic.h"
#include "infra/language.h"
#include "geodesy/grid_conversions.h"
#include "geodesy/projections_manager.h"

namespace kelvano {

namespace {

// Turns setup records into report sections: a handler reads tagged fields from the raw line,
// returns early when its section is switched off or has nothing to show, and otherwise ends the
// running section before writing its own heading or line. FJob carries state between calls, both
// the texts last handled and values that one record leaves for another, so records must arrive in
// file order. HandleRX, for instance, only stores an antenna height, which HandleEQ later prints.
// HandleCS also feeds the named system into FRecognizedCS and FSystems, so it affects more than
// the text of the report.
bool IsZero(const std::string& value) { return StrToFloatLenient(value) == 0; }

// An unlisted code, such as 2061, gives an empty string and not an error, so the caller still
// writes its heading, with nothing after the colon.
std::string ProjectionName(int code) {
  switch (code) {
    case 2049: return "Albers Equal Area Conic";
    case 2050: return "Cassini";
    case 2051: return "Krovak";
    case 2052: return "Lambert Conformal Conic One Parallel";
    case 2053: return "Mercator";
    case 2054: return "New Zealand Map Grid";
    case 2055: return "Oblique Conformal Conic";
    case 2056: return "Oblique Mercator Azimuth";
    case 2057: return "Oblique Stereographic";
    case 2058: return "Plane";
    case 2059: return "Stereographic";
    case 2060: return "RD Stereographic";
    case 2062: return "Transverse Mercator";
    case 2063: return "United Kingdom National Grid";
    case 2064: return "Denmark";
    case 2065: return "Hungarian EOV";
    case 2066: return "Lambert Conformal Conic Two Parallel";
    case 2067: return "Oblique Mercator Two Points";
    case 2068: return "Double Stereographic";
    case 2069: return "Grid";
    default: return {};
  }
}

}  // namespace

// Name and date are checked separately, so a record that changes only one of them acts on that one
// alone. An empty field is ignored and leaves the remembered value in place.
void TGpsRawReport::HandleJB(const std::string& line) {
  const std::string name = Rw5Field(line, "NM");
  if (!name.empty() && name != FJob.written.jobName) {
    FJob.written.jobName = name;
    EndSection();
    AddHeading(Text("msgJBNM", "Nazwa projektu") + ": " + Esc(name));
  }
  const std::string date = Rw5Field(line, "DT");
  if (!date.empty() && date != FJob.written.jobDate) {
    FJob.written.jobDate = date;
    // The comparison above uses the raw date text; the split parts serve only to put the day
    // first. Month-first "03-15-2024" gives 03, 15 and 2024 and is passed on as "15-03-2024",
    // while a day-first "15-03-2024" keeps its order.
    const std::string parts = ReplaceAll(date, "-", " ");
    const std::string f1 = GetField(parts, 0, 1), f2 = GetField(parts, 0, 2),
                      f3 = GetField(parts, 0, 3);
    // Month-day-year, except SurvX files, which mostly hold day-month-year.
    const bool dayFirst = CollectorSurvX && !SurvXDatesMonthFirst;
    DateChange(dayFirst ? f1 + "-" + f2 + "-" + f3 : f2 + "-" + f1 + "-" + f3);
  }
}

// Compares the ellipsoid name and not the whole line, so a record that differs only in other
// fields writes nothing.
void TGpsRawReport::HandleES(const std::string& line) {
  if (!Options.sections.ellipsoid) return;
  const std::string name = Rw5Field(line, "EM");
  if (name.empty() || name == FJob.written.ellipsoid) return;
  FJob.written.ellipsoid = name;
  EndSection();
  AddValueLine(Tr("msgESEM", "Elipsoida"), name);
}

void TGpsRawReport::HandlePJ(const std::string& line) {
  if (!Options.sections.projection || line == FJob.written.pjLine) return;
  // Stored before the fields are checked, so an identical line is skipped even if this one ends up
  // writing no section.
  FJob.written.pjLine = line;
  const std::string tp = Rw5Field(line, "TP");
  std::string name;
  if (!tp.empty()) {
    // The smallest int marks text that is not a whole number, which keeps a real 0 apart from a
    // failed parse. An absent TP field skips the check and leaves the name empty.
    constexpr int kNotInteger = std::numeric_limits<int>::min();
    const int code = WholeNumberOr(tp, kNotInteger);
    if (code == kNotInteger)
      throw TDiagnosticError(LineErrorDiagnostic(
          LineIndex() + 1, diagnostic_key::kBadValue,
          "the projection code \"" + tp + "\" is not an integer", tp));
    name = ProjectionName(code);
  }
  const std::string la = Rw5Field(line, "LA"), ln = Rw5Field(line, "LN"),
                    n = Rw5Field(line, "N "), e = Rw5Field(line, "E ");
  // All four origin and offset fields are required for the section; the scale is not, and is
  // passed on as found.
  if (la.empty() || ln.empty() || n.empty() || e.empty()) return;
  EndSection();
  AddHeading(Text("msgPJTP", "Odwzorowanie") + ": " + name);
  AddDetail(Tr("msgPJLA", "Punkt główny N/S"), la);
  AddDetail(Tr("msgPJLN", "Punkt główny W/E"), ln);
  AddDetail(Tr("msgPJN", "Przesunięcie N/S"), n);
  AddDetail(Tr("msgPJE", "Przesunięcie W/E"), e);
  AddDetail(Tr("msgPJSC", "Skala"), Rw5Field(line, "SC"));
}

void TGpsRawReport::HandleDT(const std::string& line) {
  if (!Options.sections.datumTransformation || line == FJob.written.dtLine) return;
  FJob.written.dtLine = line;
  std::string type;
  const int code = WholeNumberOr(Rw5Field(line, "DA"), 0);
  switch (code) {
    case 513: type = Tr("msgDTDA513", "Mołodeński"); break;
    case 514: type = Tr("msgDTDA514", "Regresja wielokrotna"); break;
    case 515: type = Tr("msgDTDA515", "7-parametrowa"); break;
    case 516: type = Tr("msgDTDA516", "Siatka"); break;
    case 517: type = Tr("msgDTDA517", "WGS84"); break;
    default: break;
  }
  // A missing or unlisted code leaves the type empty and counts as WGS84: no DA field gives code 0
  // and true, 517 gives true, 515 gives false. The flag is set before the return below, so it is
  // updated even when the section is left out.
  FJob.datumIsWgs84 = type.empty() || code == 517;
  if (FJob.datumIsWgs84 && Options.sections.noTransformationForWgs84) return;
  EndSection();
  AddHeading(Text("msgDT", "Transformacja (Datum)"));
  if (!type.empty()) AddDetail(Tr("msgDTDA", "Typ transformacji"), type);
  AddDetail(Tr("msgDTRD", "Półoś główna"), Rw5Field(line, "RD"));
  AddDetail(Tr("msgDTIF", "Spłaszczenie"), Rw5Field(line, "IF"));
  AddDetail(Tr("msgDTOX", "Rotacja X"), Rw5Field(line, "OX"));
  AddDetail(Tr("msgDTOY", "Rotacja Y"), Rw5Field(line, "OY"));
  AddDetail(Tr("msgDTOZ", "Rotacja Z"), Rw5Field(line, "OZ"));
  AddDetail(Tr("msgDTLX", "Translacja X"), Rw5Field(line, "LX"));
  AddDetail(Tr("msgDTLY", "Translacja Y"), Rw5Field(line, "LY"));
  AddDetail(Tr("msgDTLZ", "Translacja Z"), Rw5Field(line, "LZ"));
  AddDetail(Tr("msgDTSP", "Skala (ppm)"), Rw5Field(line, "SP"));
}

void TGpsRawReport::HandleHA(const std::string& line) {
  if (!Options.sections.horizontalAdjustment || line == FJob.written.haLine) return;
  FJob.written.haLine = line;
  // Runs before the adjustment's own checks, so a waiting list is written out even when this
  // record then adds no section.
  WritePendingLocalisationList();
  // SF takes precedence; SC is read only when SF is empty. With neither there is no section.
  std::string scale = Rw5Field(line, "SF");
  if (scale.empty()) scale = Rw5Field(line, "SC");
  if (scale.empty()) return;
  const std::string e = Rw5Field(line, "E"), n = Rw5Field(line, "N"),
                    te = Rw5Field(line, "TE"), th = Rw5Field(line, "TH");
  if (StrToFloatLenient(scale) == 1 && IsZero(e) && IsZero(n) && IsZero(th) && IsZero(te))
    return;  // an identity adjustment says nothing
  EndSection();
  AddHeading(Text("msgHA", "Wyrównanie poziome"));
  AddDetail(Tr("msgHAE", "Punkt główny E"), e);
  AddDetail(Tr("msgHAN", "Punkt główny N"), n);
  AddDetail(Tr("msgHATE", "Przesunięcie E"), te);
  AddDetail(Tr("msgHATH", "Przesunięcie N"), th);
  AddDetail(Tr("msgHART", "Rotacja"), Rw5Field(line, "RT"));
  AddDetail(Tr("msgHASF", "Współczynnik zm. skali"), scale);
}

void TGpsRawReport::HandleVA(const std::string& line) {
  if (!Options.sections.verticalAdjustment || line == FJob.written.vaLine) return;
  FJob.written.vaLine = line;
  WritePendingLocalisationList();
  const std::string n = Rw5Field(line, "N"), e = Rw5Field(line, "E"), lz = Rw5Field(line, "LZ"),
                    so = Rw5Field(line, "SO"), sa = Rw5Field(line, "SA"),
                    gn = Rw5Field(line, "GN");
  // PV is not among the tested fields, so a record holding only an adjustment kind writes no
  // heading.
  if (n.empty() && e.empty() && lz.empty() && so.empty() && sa.empty() && gn.empty()) return;
  EndSection();
  AddHeading(Text("msgVA", "Wyrównanie pionowe"));
  std::string method;
  switch (WholeNumberOr(Rw5Field(line, "PV"), 0)) {
    case 1: method = Tr("msgVAPV1", "płaszczyzna pochyła"); break;
    case 2: method = Tr("msgVAPV2", "model geoidy"); break;
    case 3: method = Tr("msgVAPV3", "kombinowany"); break;
    default: break;
  }
  if (!method.empty()) AddDetail(Tr("msgVAPV", "Rodzaj wyrównania"), method);
  if (!gn.empty()) AddDetail(Tr("msgVAGN", "Plik geoidy"), gn);
  // The heading, kind and geoid file are already written here; only the block of five numbers is
  // dropped when they are all zero.
  if (IsZero(e) && IsZero(n) && IsZero(sa) && IsZero(so) && IsZero(lz)) return;
  AddDetail(Tr("msgVAE", "Punkt główny E"), e);
  AddDetail(Tr("msgVAN", "Punkt główny N"), n);
  AddDetail(Tr("msgVASA", "Pochylenie E"), sa);
  AddDetail(Tr("msgVASO", "Pochylenie N"), so);
  AddDetail(Tr("msgVALZ", "Stała wyr."), lz);
}

// EpsgCodeOf, when set, replaces the built-in lookup entirely. Both an empty result and "0" mean
// that the name has no code.
bool TGpsRawReport::HasEpsgCode(const std::string& name) const {
  const std::string code = EpsgCodeOf ? EpsgCodeOf(name) : GetEPSGCodeText(name);
  return !code.empty() && code != "0";
}

// A recognised name becomes both the input and the output system. Any other name clears the
// recognition but leaves the systems already set in FSystems as they were.
void TGpsRawReport::SelectRecognizedSystem(const std::string& name) {
  if (!name.empty() && HasEpsgCode(name)) {
    FRecognizedCS.Recognise(name);
    FSystems.SetInputSystem(name, true);
    FSystems.SetOutputSystem(name, true);
  } else {
    FRecognizedCS.Reset();
  }
}

void TGpsRawReport::HandleCS(const std::string& line) {
  if (!Options.sections.coordinateSystem || line == FJob.written.csLine) return;
  FJob.written.csLine = line;
  // Done before the zone is read, so a new record without a zone still drops the system recognised
  // earlier.
  FRecognizedCS.Reset();
  const std::string zone = Rw5Field(line, "ZN");
  if (zone.empty()) return;
  EndSection();
  AddHeading(Text("msgCS", "System Współrzędnych"));
  // Rewrites the zone into the form used for the lookup, turning the central meridian into the
  // zone number, which is the meridian divided by 3: "ETRS89.PolandCS2K-21" becomes "2000/21" and
  // then "2000/7". No result matches a later replacement, so the steps do not interfere. The
  // report line below still shows the zone as recorded.
  std::string name = ReplaceAll(zone, "ETRS89.PolandCS2K-", "2000/");
  name = ReplaceAll(name, "2000/15", "2000/5");
  name = ReplaceAll(name, "2000/18", "2000/6");
  name = ReplaceAll(name, "2000/21", "2000/7");
  name = ReplaceAll(name, "2000/24", "2000/8");
  SelectRecognizedSystem(name);
  AddDetail(Tr("msgCSZG", "System"), Rw5Field(line, "ZG"));
  AddDetail(Tr("msgCSZN", "Strefa"), zone);
  const std::string datum = Rw5Field(line, "DN");
  if (!datum.empty()) AddDetail(Tr("msgCSDN", "Odniesienie"), datum);
}

// Writes nothing itself; a later RX record overwrites the height until an EQ block uses it.
void TGpsRawReport::HandleRX(const std::string& line) {
  FJob.rxAntennaHeight = Rw5Field(line, "RA");
}

void TGpsRawReport::HandleEQ(const std::string& line) {
  if (!Options.sections.receiver) return;
  const std::string serial = Rw5Field(line, "RS");
  // Repeats are judged by serial number alone, not by the whole line. Returning here also keeps
  // the stored antenna height for a later block.
  if (serial.empty() || serial == FJob.receiverSerial) return;
  FJob.receiverType = Rw5Field(line, "RX");
  FJob.receiverSerial = serial;
  const std::string vo = Rw5Field(line, "VO");
  const std::size_t star = vo.find('*');
  // Keeps the part before the first asterisk, so "0.085*X" gives "0.085". Text without an
  // asterisk, or starting with one, is kept whole.
  FJob.l1Offset = (star != std::string::npos && star > 0) ? vo.substr(0, star) : vo;

  EndSection();
  AddHeading(Text("msgEQ", "Odbiornik GPS"));
  AddDetail(Tr("msgEQRX", "Typ odbiornika"), FJob.receiverType);
  AddDetail(Tr("msgEQRS", "Numer seryjny odbiornika"), FJob.receiverSerial);
  const std::string antenna = Rw5Field(line, "AT"), antennaSerial = Rw5Field(line, "TS");
  if (!antenna.empty()) AddDetail(Tr("msgEQAT", "Typ anteny"), antenna);
  if (!antennaSerial.empty()) AddDetail(Tr("msgEQTS", "Numer seryjny anteny"), antennaSerial);
  // The height shown is the RX height less the L1 offset: 1.800 with an offset of 0.085 gives
  // 1.715. Without a stored height the line is left out.
  if (!FJob.rxAntennaHeight.empty())
    AddDetail(
        Tr("msgRXRA", "Wysokość anteny"),
        FormatFixed(3, StrToFloatLenient(FJob.rxAntennaHeight) - StrToFloatLenient(FJob.l1Offset)));
  if (!IsZero(FJob.l1Offset))
    AddDetail(Tr("msgEQVO", "Przesunięcie L1"), FormatNumText(FJob.l1Offset, 3));
  const std::string l2 = Rw5Field(line, "HO");
  if (!IsZero(l2)) AddDetail(Tr("msgEQHO", "Przesunięcie L2"), FormatNumText(l2, 3));
  if (!FJob.streamName.empty()) AddDetail(Tr("msgSNT", "Strumień poprawek"), FJob.streamName);
  if (!FJob.firmwareName.empty())
    AddDetail(Tr("msgIntSoftName", "Nazwa oprogramowania wewnętrznego"), FJob.firmwareName);
  // The height belongs to one block; clearing it stops the next receiver from showing it when no
  // new RX record came in between.
  FJob.rxAntennaHeight.clear();
}

}  // namespace kelvano

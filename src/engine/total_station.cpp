// Total-station records: the instrument and rod heights (LS with HI), the station setup (OC),
// the backsight with its orientation and misclosures (BK) and the side shots (SS), whose
// oriented points join the point list.
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/gps_raw_report.h"
#include "infra/dms.h"
#include "infra/language.h"

namespace kelvano {

namespace {

constexpr double kNoRodHeight = 99;

// Horizontal distance and height difference of a slope distance at a zenith angle (radians).
struct TReducedDistance {
  double horizontal;
  double vertical;
};

TReducedDistance Reduce(double slope, double zenith) {
  return {slope * std::sin(zenith), slope * std::cos(zenith)};
}

// A full circle of 360 stands for degrees, which RW5 files write packed (D.MMSS).
constexpr double kGrads = 400;
constexpr double kDegrees = 360;

// The circle of an MO record's angle unit "AU": 0 degrees, 1 grads; 0 when not a unit.
double CircleOfAngleUnit(std::string_view moRecord) {
  const std::string unit = GetRw5Value(moRecord, "AU");
  if (unit == "0") return kDegrees;
  if (unit == "1") return kGrads;
  return 0;
}

// The circle of a setup at line `index`: grads, unless an MO record of the job says the angles
// are degrees. The walk back stops at the previous setup, whose circle `current` is. Many
// jobs write the MO record commented out ("--MO,..."), which the reader takes as the record
// unless the file comes from ".Survey to .Raw".
double SetupCircle(const TTextLines* lines, int index, double current, bool surveyToRaw) {
  for (int i = index; lines && i-- > 0;) {
    std::string_view text = (*lines)[static_cast<std::size_t>(i)];
    if (StartsWith(text, "OC,")) return current;
    if (!surveyToRaw && StartsWith(text, "--MO,")) text.remove_prefix(2);
    if (StartsWith(text, "MO,")) {
      if (const double circle = CircleOfAngleUnit(text); circle != 0) return circle;
    }
  }
  return kGrads;
}

}  // namespace

void TGpsRawReport::ResetStationAndCatalogState() {
  FStation = TTotalStationState{};
  FStoredPointsTable.Clear();
  FStoredPointsTable.SetActive(true);
  FAttachedCatalogImported = false;
}

double TGpsRawReport::CircleReadingRadians(std::string_view reading) const {
  if (FStation.FullCircle == kDegrees) {
    try {
      return ParseDms(Trim(reading)) * std::numbers::pi / 180;
    } catch (const std::exception&) {
      return 0;
    }
  }
  return StrToFloatLenient(reading) * 2 * std::numbers::pi / FStation.FullCircle;
}

std::string TGpsRawReport::ObservationHeader() const {
  return Caption(TColumn::Angle, Tr("msgTSHA", "Kąt poziomy")) +
         Caption(TColumn::Angle, Tr("msgTSVA", "Kąt pionowy")) +
         Caption(TColumn::SlopeDistance, Tr("msgTSSD", "Odl. skośna")) +
         Caption(TColumn::RodHeight, Tr("msgTSI", "H.tycz"));
}

std::string TGpsRawReport::ObservationValues(std::string_view circle, std::string_view zenith,
                                             std::string_view slope,
                                             std::string_view rodHeight) const {
  return Cell(TColumn::Angle, FormatNumText(circle, 5)) +
         Cell(TColumn::Angle, FormatNumText(zenith, 5)) +
         Cell(TColumn::SlopeDistance, FormatNumText(slope, FNumbers.planeDecimals)) +
         Cell(TColumn::RodHeight, rodHeight);
}

void TGpsRawReport::TotalStationHeights(const std::string& line) {
  FStation.InstrHeight = Rw5Field(line, "HI");
  FStation.RodHeightText = Rw5Field(line, "HR");
  FStation.RodHeight = StrToFloatLenient(FStation.RodHeightText);
  // Controllers write the heights after the setup too: the instrument stands that much
  // above the station mark from now on.
  FStation.StationH = FStation.StationElevation + StrToFloatLenient(FStation.InstrHeight);
}

void TGpsRawReport::HandleOC(const std::string& line) {
  const std::string n = Rw5Field(line, "N "), e = Rw5Field(line, "E "), el = Rw5Field(line, "EL");
  EndSection();
  AddHeading(Text("msgRpTS", "Stanowisko tachimetryczne"));
  AddLine(TableOpen() + Row(FMsg.TDmsgNr + PlaneHeader() +
                            Caption(TColumn::Last, Tr("msgTSH", "Wys. instrumentu"))));
  AddLine(Row(Cell(TColumn::PointName, Rw5Field(line, "OP")) +
              PlaneValues(StrToFloatLenient(n), StrToFloatLenient(e), StrToFloatLenient(el),
                          !el.empty()) +
              Cell(TColumn::Last, FormatNumText(FStation.InstrHeight, FNumbers.heightDecimals))) +
          TableClose());
  FStation.StationN = StrToFloatLenient(n);
  FStation.StationE = StrToFloatLenient(e);
  FStation.StationElevation = StrToFloatLenient(el);
  FStation.StationH = FStation.StationElevation + StrToFloatLenient(FStation.InstrHeight);
  FStation.FullCircle =
      SetupCircle(Lines(), LineIndex(), FStation.FullCircle, CollectorSurveyToRaw);
  FStation.Oriented = false;
}

const tsppoint* TGpsRawReport::JobPointByName(std::string_view name) const {
  for (auto point = FPoints.rbegin(); point != FPoints.rend(); ++point) {
    if (point->nr.view() == name) return &*point;
  }
  return nullptr;
}

void TGpsRawReport::HandleBK(const std::string& line) {
  const std::string backsight = Rw5Field(line, "BP");
  const std::string circle = Rw5Field(line, "BC");
  const std::string backAzimuth = Rw5Field(line, "BS");
  // The backsight observation is the line after the record.
  const std::string_view observation = NextLine();
  const std::string zenith = Rw5Field(observation, "ZE");
  const std::string slope = Rw5Field(observation, "SD");

  // The orientation comes from the backsight's catalog coordinates; else from the azimuth
  // the controller oriented with (BS); else from the backsight as this job measured it (a
  // GNSS point or an earlier side shot), which is where a traverse's next station comes from.
  // A catalog point without both plane coordinates does not orient the station.
  struct TKnownBacksight {
    double n = 0, e = 0;
    std::optional<double> z;
  };
  std::optional<TKnownBacksight> known;
  if (!circle.empty()) {
    const TGeoPointGNSS* catalog = FStoredPointsTable.PointByName(backsight);
    if (catalog && catalog->x && catalog->y)
      known = TKnownBacksight{*catalog->x, *catalog->y, catalog->h};
    if (!known && !backAzimuth.empty()) {
      FStation.Orientation = CircleReadingRadians(backAzimuth) - CircleReadingRadians(circle);
      FStation.Oriented = true;
    } else if (!known) {
      if (const tsppoint* measured = JobPointByName(backsight))
        known = TKnownBacksight{measured->x, measured->y, measured->h};
    }
  }
  const bool backsightKnown = known.has_value();
  double horizontalMisclosure = 0, verticalMisclosure = 0;
  if (known) {
    const double azimuth = std::atan2(known->e - FStation.StationE, known->n - FStation.StationN);
    FStation.Orientation = azimuth - CircleReadingRadians(circle);
    const TReducedDistance d = Reduce(StrToFloatLenient(slope), CircleReadingRadians(zenith));
    horizontalMisclosure =
        d.horizontal - std::hypot(known->n - FStation.StationN, known->e - FStation.StationE);
    if (known->z)
      verticalMisclosure = (d.vertical - FStation.RodHeight) - (*known->z - FStation.StationH);
    FStation.Oriented = true;
  }

  EndSection();
  AddHeading(Text("msgRpBK", "Nawiązanie tachimetryczne"));
  std::string header = FMsg.TDmsgNr;
  if (backsightKnown) header += PlaneHeader();
  header += ObservationHeader();
  if (backsightKnown)
    header += Caption(TColumn::Deviation, Tr("msgHdev", "o.poz.")) +
              Caption(TColumn::LastDeviation, Tr("msgVdev", "o.pion."));
  AddLine(TableOpen() + Row(header));

  std::string cells = Cell(TColumn::PointName, backsight);
  if (known) cells += PlaneValues(known->n, known->e, known->z.value_or(0), known->z.has_value());
  cells += ObservationValues(circle, zenith, slope, FormatNumText(FStation.RodHeightText, 3));
  if (backsightKnown)
    cells +=
        Cell(TColumn::Deviation, FormatFixed(FNumbers.planeDecimals, horizontalMisclosure)) +
        Cell(TColumn::LastDeviation,
             known->z ? FormatFixed(FNumbers.heightDecimals, verticalMisclosure) : std::string());
  AddLine(Row(cells) + TableClose());
}

void TGpsRawReport::HandleSS(const std::string& line) {
  FAntenna.unknown = FStation.RodHeight >= kNoRodHeight;
  if (FMode == TOpenBlock::None) {
    EndSection();
    AddHeading(Text("msgRpSS", "Pomiary tachimetryczne"));
    std::string header = FMsg.TDmsgNr;
    if (FStation.Oriented) header += PlaneHeader();
    header += ObservationHeader();
    if (Options.pointColumns.code) header += FMsg.TDmsgCode;
    AddLine(TableOpen() + Row(header));
    FMode = TOpenBlock::Observations;
  }

  const std::string name = Rw5Field(line, "FP");
  const std::string code = Rw5Field(line, "--");
  const std::string circle = Rw5Field(line, "AR");
  const std::string zenith = Rw5Field(line, "ZE");
  const std::string slope = Rw5Field(line, "SD");

  std::string cells = Cell(TColumn::PointName, name);
  if (FStation.Oriented) {
    const TReducedDistance d = Reduce(StrToFloatLenient(slope), CircleReadingRadians(zenith));
    const double azimuth = CircleReadingRadians(circle) + FStation.Orientation;
    tsppoint point;
    point.nr = name;
    point.kod = code;
    point.x = FStation.StationN + d.horizontal * std::cos(azimuth);
    point.y = FStation.StationE + d.horizontal * std::sin(azimuth);
    if (!FAntenna.unknown) point.h = FStation.StationH + d.vertical - FStation.RodHeight;
    point.date = FDates.current;
    cells += PlaneValues(point.x, point.y, point.h.value_or(0), point.h.has_value());
    FPoints.push_back(std::move(point));
  }
  cells += ObservationValues(
      circle, zenith, slope,
      FAntenna.unknown ? std::string() : FormatNumText(FStation.RodHeightText, 3));
  if (Options.pointColumns.code) cells += Cell(TColumn::Code, code);
  AddLine(Row(cells));
}

}  // namespace kelvano

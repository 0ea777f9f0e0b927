// Measured GNSS points: the observation records that fill the pending observation, the
// stored-point record that turns it into a row of the point table and into the point, quality
// and vector lists, the SurvCE companion coordinates, and "#" coordinate lines.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "engine/gps_raw_report.h"
#include "engine/html_text.h"
#include "geodesy/grid_conversions.h"
#include "geodesy/projections_manager.h"
#include "infra/dms.h"
#include "infra/large_pages.h"
#include "infra/language.h"
#include "infra/plausible_values.h"

namespace kelvano {

namespace {

std::string CutAtDot(std::string text) {
  const std::size_t dot = text.find('.');
  if (dot != std::string::npos) text.erase(dot);
  return text;
}

double PackedDegrees(std::string_view packed) {
  try {
    return ParseDms(TrimView(packed));
  } catch (const std::exception&) {
    return 0;
  }
}

// Files written by SurvCE-type software (no other collector recognised, not a CSV source)
// record the antenna's phase centre; the others the ground point.
bool SurveyCeTypeFile(const TGpsRawReport& r) {
  return !(r.CollectorFieldGenius || r.CollectorSurveyPro || r.CollectorSurveyToRaw ||
           r.CollectorSurvX || r.CollectorQuickGnss) &&
         !r.Source.isCsv;
}

// The antenna height for the ellipsoidal-height reduction. The unknown height (99) is no
// height at all: reducing by it would put the point 99 m off, so it counts as 0.
double ReductionAntennaHeight(const TGpsRawReport& r) {
  return r.Antenna().unknown ? 0.0 : StrToFloatLenient(r.Antenna().height);
}

// A count as the report shows it (FormatFixed(0) of its value): the usual plain digits as
// they stand, anything else read and written again.
std::string WholeNumberText(const std::string& text) {
  if (text.empty()) return {};
  const bool plainDigits =
      text.size() <= 15 && (text.size() == 1 || text[0] != '0') &&
      std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
  return plainDigits ? text : FormatFixed(0, StrToFloatLenient(text));
}

}  // namespace

void TGpsRawReport::LoadCompanionCoordinates() {
  FCompanion.CrdPoints.clear();
  FCompanion.CrdFirstOfName.clear();
  FCompanion.CrdPointsRead = false;
  if (SourceConverted || !Options.survce.useCrdFile || RawFilePath.empty()) return;
  const std::string path = CompanionPath(RawFilePath, ".crd");
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return;
  FCompanion.CrdPoints = ReadCrdFile(path);
  FCompanion.CrdPointsRead = true;
  // A record with a value no measurement can have gives no coordinates: the raw file's own
  // are reported for that point.
  std::size_t kept = 0, dropped = 0;
  for (std::size_t i = 0; i < FCompanion.CrdPoints.size(); ++i) {
    const TCrdPoint& point = FCompanion.CrdPoints[i];
    const struct {
      const char* what;
      double value;
    } values[] = {{"x", point.x}, {"y", point.y}, {"h", point.h}};
    const auto implausible = std::find_if(std::begin(values), std::end(values), [](const auto& v) {
      return !PlausibleValue(v.value, TQuantity::Length);
    });
    if (implausible == std::end(values)) {
      if (kept != i) FCompanion.CrdPoints[kept] = std::move(FCompanion.CrdPoints[i]);
      ++kept;
      continue;
    }
    if (++dropped > kImplausibleValuesKept) continue;
    AddImportWarning(ImplausibleRecordDiagnostic(
        path, static_cast<long long>(i) + 1, point.name + " " + implausible->what,
        FormatG(implausible->value)));
  }
  FCompanion.CrdPoints.resize(kept);
  FCompanion.CrdFirstOfName.reserve(FCompanion.CrdPoints.size());
  for (std::size_t i = 0; i < FCompanion.CrdPoints.size(); ++i)
    FCompanion.CrdFirstOfName.emplace(FCompanion.CrdPoints[i].name, i);
  if (dropped > kImplausibleValuesKept)
    AddImportWarning(MoreImplausibleValuesDiagnostic(path, dropped - kImplausibleValuesKept));
}

void TGpsRawReport::ResetGnssPointState() {
  FObs.Reset(std::to_string(FNumbers.elevationMask));
  FBases = TBaseStationState();
  FPointFromHashLine = false;
}

TGpsRawReport::TStoredPointCount TGpsRawReport::ReadBodyBeforeMainPass(
    const TTextLines& lines) {
  TStoredPointCount count;
  const bool deletions = !SourceConverted;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i % kProgressStep == 0) lines.ReleaseBefore(i);  // the lines read are not kept in memory
    const std::string_view line = lines[i];
    if (StartsWith(line, "GS,") || StartsWith(line, "--GS,"))
      ++count.gnssPoints;
    else if (StartsWith(line, "SS,") || StartsWith(line, "SP,"))
      ++count.otherPoints;
    else if (deletions)
      NoteDeletedPoints(line, i);  // "DP,PN" records and "--Deleted Point ID(s):" comments
  }
  lines.ReleaseBefore(lines.size());
  return count;
}

void TGpsRawReport::ReserveForStoredPoints(const TStoredPointCount& count) {
  const std::size_t records = count.gnssPoints;
  // A list growing past its room at the end would be held twice while it moves.
  ReserveInLargePages(FPoints, records + count.otherPoints);
  if (KeepExportRows) {
    ReserveInLargePages(FQualityRows, records);
    ReserveInLargePages(FVectorRows, records);
  }
  // A row per point, and about one line in two more for headings, bases and dates (the
  // lines handed over as they are made need no room).
  if (!BodySink) FReportSL.reserve(FReportSL.size() + records + records / 2);
}

bool TGpsRawReport::NamedBaseCollector() const {
  return CollectorFieldGenius || CollectorSurvX || CollectorSurveyToRaw || CollectorQuickGnss;
}

// --- Observation records.

void TGpsRawReport::HandleEP(const std::string& line) {
  // Most records hold a few of these keys: the others are not looked for.
  const TFieldStarts starts(line);
  const auto field = [&](std::string_view key) {
    return starts.MayHold(key) ? Rw5Field(line, key) : std::string();
  };
  FObs.ObsTime = CutAtDot(field("TM"));
  FObs.ObsLat = field("LA");
  FObs.ObsLon = field("LN");
  FObs.ObsHeight = field("HT");
  if (FObs.ObsHeight.empty()) FObs.ObsHeight = field("EL");
  FObs.ObsRMS2D = field("RH");
  FObs.ObsRMSN = field("RN");
  FObs.ObsRMSE = field("RE");
  FObs.ObsRMS1D = field("RV");
  FObs.ObsHDOP = field("DH");
  FObs.ObsVDOP = field("DV");
  if (FObs.ObsRMS2D.empty() && !FObs.ObsRMSN.empty() && !FObs.ObsRMSE.empty())
    FObs.ObsRMS2D = RootSumSquares(FObs.ObsRMSN, FObs.ObsRMSE, 4);
  ApplyGMSolution(FObs, field("GM"));
}

void TGpsRawReport::HandleGQ(const std::string& line) {
  FObs.ObsPDOP = Rw5Field(line, "PD");
  FObs.ObsSats = Rw5Field(line, "SV");
  FObs.ObsEpochs = Rw5Field(line, "NE");
  const std::string week = Rw5Field(line, "WE");
  if (week.empty()) return;
  const TDateTime t =
      GpsTimeToLocal(StrToFloatLenient(week), StrToFloatLenient(Rw5Field(line, "ES")));
  FObs.ObsTime = TimeText(t);
  DateChange(DateText(t));
}

void TGpsRawReport::HandleCV(const std::string& line) { FObs.ObsSats = Rw5Field(line, "SV"); }

void TGpsRawReport::HandleBL(const std::string& line) {
  FObs.ObsHP = Rw5Field(line, "HP");
  FObs.ObsVP = Rw5Field(line, "VP");
}

void TGpsRawReport::HandleRG(const std::string& line) {
  const std::string mask = Rw5Field(line, "EM");
  if (!mask.empty()) FObs.ElevMask = mask;
  const std::string baseTime = Rw5Field(line, "BT");
  if (!baseTime.empty()) FBases.BaseTime = baseTime;
  if (StartsWith(line, "RG,TX")) {
    const std::string text = Rw5Field(line, "TX");
    if (text.empty())
      EndSection();
    else
      AddLine(Esc(text));
  }
}

void TGpsRawReport::HandleHCRV(const std::string& line) {
  const std::string stamp = Rw5Field(line, "HCTM");
  if (stamp.size() != 43) return;
  DateChange(stamp.substr(31, 2) + "-" + stamp.substr(28, 2) + "-" + stamp.substr(23, 4));
}

std::optional<std::string> TGpsRawReport::ReadCollectorStatistics(const std::string& line) {
  ReadStatisticsComment(line, FObs);
  return BaseRecordFromStatistics(line, FBases.BaseName, ReadsDecimalAngles());
}

// --- "#" coordinate lines.

std::string TGpsRawReport::RewriteHashLine(const std::string& line) {
  if (FRecognizedCS.Failed() || !FBases.LastGeoidSep) return line;
  const StringList fields = SplitFields(line, 0);
  if (fields.size() != 4) return line;
  const double n = StrToFloatLenient(fields[1]);
  const double e = StrToFloatLenient(fields[2]);
  const double h = StrToFloatLenient(fields[3]);
  if (FRecognizedCS.Pending()) {
    const std::string name = RecognizeSystem(n, e);
    if (name.find("2000") == std::string::npos) {
      FRecognizedCS.Fail();
      return line;
    }
    FSystems.SetInputSystem(name, false);
    FRecognizedCS.Recognise(name);
  }
  const TLatLon geo = FSystems.GridToGeodetic(n, e);
  // Only the position is known: the line carries no solution, time or quality figures,
  // and none are made up for it.
  FObs.ObsLat = FormatDms(static_cast<double>(geo.B));
  FObs.ObsLon = FormatDms(static_cast<double>(geo.L));
  FObs.ObsHeight = FormatFixed(3, h + *FBases.LastGeoidSep);
  if (SurveyCeTypeFile(*this))
    FObs.ObsHeight =
        FormatFixed(4, StrToFloatLenient(FObs.ObsHeight) + ReductionAntennaHeight(*this) +
                           StrToFloatLenient(FJob.l1Offset));
  FPointFromHashLine = true;
  std::string name = fields[0];
  if (StartsWith(name, "#")) name.erase(0, 1);
  return "GS,PN" + name + ",N " + FormatFixed(3, n) + ",E " + FormatFixed(3, e) + ",EL" +
         FormatFixed(3, h);
}

// --- Stored points.

bool TGpsRawReport::UsesIncrements() const {
  return Options.wgs84.increments && !Options.wgs84.cartesian && FJob.datumIsWgs84 &&
         FBases.BaseSeen;
}

void TGpsRawReport::AppendPointTableHeader(std::string& header) const {
  header += FMsg.TDmsgNr;
  if (Options.pointColumns.date) AppendCaption(header, TColumn::Date, FMsg.msgDate);
  AppendCaption(header, TColumn::Time, FMsg.msgTime);
  if (Options.pointColumns.utcTime) AppendCaption(header, TColumn::Gmt, "GMT");
  header += FMsg.TDmsgMode;
  if (Options.pointColumns.wgs84) {
    if (Options.wgs84.geographic || !FJob.datumIsWgs84) AppendGeographicHeader(header);
    if ((Options.wgs84.cartesian || Options.wgs84.increments) && FJob.datumIsWgs84) {
      if (UsesIncrements())
        AppendIncrementsHeader(header);
      else
        AppendGeocentricHeader(header);
    }
  }
  AppendPlaneHeader(header);
  AppendQualityHeader(header);
  if (Options.pointColumns.antennaHeight)
    AppendCaption(header, TColumn::AntennaHeight, Tr("msgAntH", "H.ant"));
  if (Options.pointColumns.elevationMask)
    AppendCaption(header, TColumn::ElevationMask, Tr("msgEMA", "EMA"));
  if (Options.pointColumns.code) header += FMsg.TDmsgCode;
}

void TGpsRawReport::HandleGS(const std::string& line) {
  const bool fromHashLine = FPointFromHashLine;
  FPointFromHashLine = false;
  std::string name;
  {
    const std::string pn = Rw5Field(line, "PN");
    if (!pn.empty()) name = pn;
  }
  const std::string code = Rw5Field(line, "--");
  FObs.ExtraCode.clear();

  if (IsDeletedLater(name, LineIndex())) return;

  FillObservationGaps(FObs);
  // Points from "#" lines carry no statistics after them.
  if (!fromHashLine && FObs.ObsSolution.empty() && FObs.ObsPDOP.empty() && FObs.ObsRMS2D.empty() &&
      FObs.ObsRMS1D.empty() && FObs.ObsTime.empty() && Lines()) {
    const TTextLines& lines = *Lines();
    ScanPointStatistics(
        lines, static_cast<std::size_t>(NextLineIndex() - 1), FObs,
        [this](const std::string& date) { DateChange(date); },
        [this, &lines]() -> const TStatisticsScanIndex* {
          if (!FStatisticsIndex) FStatisticsIndex = std::make_unique<TStatisticsScanIndex>(lines);
          return FStatisticsIndex.get();
        },
        &FStatisticsLine);
  }
  FObs.ObsSolution = NormaliseSolution(FObs.ObsSolution);
  if (FObs.ObsLat.empty() && FObs.ObsLon.empty() && FObs.ObsHeight.empty() &&
      !FBases.BaseName.empty() && name == FBases.BaseName) {
    FObs.ObsLat = FBases.BaseLat;
    FObs.ObsLon = FBases.BaseLon;
    FObs.ObsHeight = FBases.BaseHeight;
  }
  if (FObs.ObsRMS2D.empty() && !FObs.ObsRMSN.empty() && !FObs.ObsRMSE.empty())
    FObs.ObsRMS2D = RootSumSquares(FObs.ObsRMSN, FObs.ObsRMSE, 4);

  // The quality figures read once, for the exclusion test, the row and the point list (an
  // empty text reads as 0); they do not change until the point is written.
  const double pdop = StrToFloatLenient(FObs.ObsPDOP);
  const double rms2d = StrToFloatLenient(FObs.ObsRMS2D);
  const double rms1d = StrToFloatLenient(FObs.ObsRMS1D);
  const bool excluded =
      (!FObs.ObsPDOP.empty() && AboveLimit(pdop, Exclusion.MaxPDOP)) ||
      (!FObs.ObsRMS2D.empty() && AboveLimit(rms2d, Exclusion.MaxRMS2D)) ||
      (!FObs.ObsRMS1D.empty() && AboveLimit(rms1d, Exclusion.MaxRMS1D)) ||
      (!FObs.ObsSats.empty() && Exclusion.MinSat &&
       BelowLimit(StrToFloatLenient(FObs.ObsSats), Exclusion.MinSat));
  if (excluded) {
    PassExcludedPointThroughRanges(name);
    FObs.ClearAfterPoint();
    return;
  }

  const std::string el = Rw5Field(line, "EL");
  const double elValue = StrToFloatLenient(el);  // read once (an empty text reads as 0)
  // The separation needs both heights; a point without either leaves it unknown.
  const bool heightsKnown = !FObs.ObsHeight.empty() && !el.empty();
  // SurvCE-type heights are of the antenna: the separation is that of the ground point.
  if (!FBases.LastGeoidSep && heightsKnown)
    FBases.LastGeoidSep =
        StrToFloatLenient(FObs.ObsHeight) - elValue -
        (SurveyCeTypeFile(*this) ? ReductionAntennaHeight(*this) + StrToFloatLenient(FJob.l1Offset)
                                 : 0.0);

  WritePendingBaseTable();
  StartHeightCorrectionRange(name);
  WritePendingAntennaHeightLine();

  if (FMode != TOpenBlock::GnssPoints) {
    EndSection();
    FMode = TOpenBlock::GnssPoints;
    AddHeading(Esc(FMsg.msgRpMeasPt));
    std::string& line = FLineBeingBuilt;
    line.clear();
    Renderer().BeginTable(line);
    Renderer().BeginRow(line);
    AppendPointTableHeader(line);
    Renderer().EndRow(line);
    AddBuiltLine();
  }

  // Ellipsoidal height of the ground point for the WGS columns.
  const bool surveyCeType = SurveyCeTypeFile(*this);
  // As ReductionAntennaHeight gives it, and the L1 offset, read when their texts change.
  const double antenna = FAntenna.unknown ? 0.0 : FAntennaHeightNumber.Of(FAntenna.height);
  const double l1 = FL1OffsetNumber.Of(FJob.l1Offset);
  const bool reducedByAntenna = Options.wgs84.reducedByAntennaHeight;
  const bool hasObsHeight = !FObs.ObsHeight.empty();
  if (hasObsHeight) {
    if (reducedByAntenna && surveyCeType)
      FObs.ObsHeight = FormatFixed(4, StrToFloatLenient(FObs.ObsHeight) - antenna - l1);
    else if (!reducedByAntenna && !surveyCeType)
      FObs.ObsHeight = FormatFixed(4, StrToFloatLenient(FObs.ObsHeight) + antenna + l1);
  }
  // The height as the geoid separation and the WGS columns take it, read once.
  const double obsHeight = StrToFloatLenient(FObs.ObsHeight);
  if (hasObsHeight && !el.empty())
    FBases.LastGeoidSep =
        reducedByAntenna ? obsHeight - elValue : obsHeight - elValue - antenna - l1;

  // Plane coordinates: the record's, or the controller's own from the ".crd" file.
  std::string xText = Rw5Field(line, "N ");
  std::string yText = Rw5Field(line, "E ");
  std::string hText = el;
  bool hTextIsEl = true;  // its number is then elValue
  if (FCompanion.CrdPointsRead) {
    if (const auto found = FCompanion.CrdFirstOfName.find(name);
        found != FCompanion.CrdFirstOfName.end()) {
      const TCrdPoint* crd = &FCompanion.CrdPoints[found->second];
      xText = FormatFixed(FNumbers.planeDecimals, crd->x);
      yText = FormatFixed(FNumbers.planeDecimals, crd->y);
      hText = FormatFixed(FNumbers.heightDecimals, crd->h);
      hTextIsEl = false;
    }
  }
  if (FAntenna.correction != 0 && !hText.empty()) {
    hText = FormatFixed(FNumbers.heightDecimals, StrToFloatLenient(hText) + FAntenna.correction);
    hTextIsEl = false;
  }

  std::string epochs = FObs.ObsEpochs;
  if (epochs.empty())
    epochs = (CollectorFieldGenius || CollectorSurvX)
                 ? FObs.StatEpochs
                 : std::to_string(Options.survce.defaultEpochCount);
  std::string sats = FObs.ObsSats;
  if (sats.empty() && (CollectorFieldGenius || CollectorSurvX)) sats = FObs.StatSats;

  // The row is written straight into its line, which the report then keeps.
  const TReportRenderer& renderer = Renderer();
  std::string cells;
  cells.reserve(FPointRowRoom);
  renderer.BeginRow(cells);
  // The point's name is the anchor the desktop program jumps to.
  renderer.AppendCell(cells, {TCellKind::Anchor, name, Columns().ValueWidth(TColumn::PointName),
                              true});
  if (Options.pointColumns.date) AppendCell(cells, TColumn::Date, FDates.current);
  AppendCell(cells, TColumn::Time, FObs.ObsTime);
  if (Options.pointColumns.utcTime)
    AppendCell(cells, TColumn::Gmt, LocalTimeTextToUtc(FObs.ObsTime, FDates.current));
  AppendCell(cells, TColumn::Mode, FObs.ObsSolution);
  if (Options.pointColumns.wgs84) {
    if (Options.wgs84.geographic || !FJob.datumIsWgs84)
      cells += GeographicValues(FObs.ObsLat, FObs.ObsLon, FObs.ObsHeight);
    if ((Options.wgs84.cartesian || Options.wgs84.increments) && FJob.datumIsWgs84) {
      const bool increments = UsesIncrements();
      if (FObs.ObsLat.empty() || FObs.ObsLon.empty()) {
        // No observed position: nothing to convert.
        for (TColumn column : increments ? std::array{TColumn::IncrementX, TColumn::IncrementY,
                                                      TColumn::IncrementZ}
                                         : std::array{TColumn::GeocentricX, TColumn::GeocentricY,
                                                      TColumn::GeocentricZ})
          AppendCell(cells, column, "");
      } else {
        const TCartesian c =
            FSystems.GeodeticToCartesian(PackedDegrees(FObs.ObsLat), PackedDegrees(FObs.ObsLon),
                                         obsHeight);
        if (increments)
          AppendIncrementsValues(cells, static_cast<double>(c.X) - FBases.BaseX,
                                 static_cast<double>(c.Y) - FBases.BaseY,
                                 static_cast<double>(c.Z) - FBases.BaseZ);
        else
          AppendGeocentricValues(cells, static_cast<double>(c.X), static_cast<double>(c.Y),
                                 static_cast<double>(c.Z));
      }
    }
  }
  // Each value read once, for its cell and for the point list (an empty text reads as 0).
  const double x = StrToFloatLenient(xText);
  const double y = StrToFloatLenient(yText);
  const double h = hTextIsEl ? elValue : StrToFloatLenient(hText);
  // A number cell: empty when the record gave no text.
  auto valueCell = [this, &cells](TColumn column, std::string_view text, double value,
                                  int decimals) {
    AppendCell(cells, column, text.empty() ? std::string() : FormatFixed(decimals, value));
  };
  valueCell(TColumn::PlaneX, xText, x, FNumbers.planeDecimals);
  valueCell(TColumn::PlaneY, yText, y, FNumbers.planeDecimals);
  const bool heightUnknown = PointHeightUnknown();
  if (heightUnknown)
    AppendCell(cells, TColumn::PlaneH, "");
  else
    valueCell(TColumn::PlaneH, hText, h, FNumbers.heightDecimals);
  AppendCell(cells, TColumn::Epochs, WholeNumberText(epochs));
  AppendCell(cells, TColumn::Satellites, WholeNumberText(sats));
  valueCell(TColumn::Pdop, FObs.ObsPDOP, pdop, 1);
  valueCell(TColumn::Rms2D, FObs.ObsRMS2D, rms2d, 3);
  valueCell(TColumn::Rms1D, FObs.ObsRMS1D, rms1d, 3);
  if (Options.pointColumns.antennaHeight)
    AppendCell(cells, TColumn::AntennaHeight,
               FAntenna.unknown ? std::string() : FormatFixed(3, antenna));
  if (Options.pointColumns.elevationMask) AppendCell(cells, TColumn::ElevationMask, FObs.ElevMask);
  if (Options.pointColumns.code) {
    if (FObs.ExtraCode.empty())
      AppendCell(cells, TColumn::Code, TrimView(code));
    else
      AppendCell(cells, TColumn::Code, Trim(code + " " + FObs.ExtraCode));
  }
  renderer.EndRow(cells);
  // The next row starts with the room this one needed.
  FPointRowRoom = std::max(FPointRowRoom, cells.size());
  AddLine(std::move(cells));

  tsppoint point;
  point.nr = name;
  point.kod = code;
  point.x = x;
  point.y = y;
  if (!heightUnknown) point.h = h;
  point.mp = rms2d == 0 ? 0.001 : rms2d;
  point.mh = rms1d == 0 ? 0.001 : rms1d;
  point.date = FDates.current;
  FPoints.push_back(std::move(point));
  if (KeepExportRows)
    FQualityRows.push_back({name, FObs.ObsPDOP, FObs.ObsRMS2D, FObs.ObsRMS1D, sats,
                            static_cast<std::uint32_t>(ReportLineCount())});
  RecordVector(name, x, y);
  EndHeightCorrectionRange(name);
  FObs.ClearAfterPoint();
}

}  // namespace kelvano

// Localisation (site calibration) reports. At the start of a body run, the table of the
// localisation points of the SurvCE companion files (".sys", ".inf", ".loc") with residuals
// the report computes itself: a plane similarity transformation for plan, an inclined plane
// for height. During the main pass, the CT/RP records of the localisation points measured in
// the field: their measurement table, and the list of the points with the controller's
// residuals, written before the adjustment (HA, VA) they produced.
#include <cmath>
#include <filesystem>
#include <vector>

#include "engine/gps_raw_report.h"
#include "engine/localisation_files.h"
#include "geodesy/plane_fit.h"
#include "geodesy/similarity_fit.h"
#include "infra/dms.h"
#include "infra/language.h"
#include "infra/plausible_values.h"
#include "infra/text_file.h"

namespace kelvano {

namespace {

// No more pairs than this take part in the plan fit.
constexpr std::size_t kMaxPlanPairs = 999;

bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

double DecimalDegrees(std::string_view text) { return StrToFloatLenient(text); }

// A packed D.MMSS angle of the observation in degrees; 0 when it is not an angle.
double PackedDegrees(std::string_view packed) {
  try {
    return ParseDms(Trim(packed));
  } catch (const std::exception&) {
    return 0;
  }
}

// Plan and height residuals of every ".sys" line; "" where there is none.
struct TResiduals {
  std::vector<std::string> horizontal, vertical;
};

TResiduals ComputeResiduals(const std::vector<TSysPair>& pairs) {
  std::vector<TSimilarityPair> planPairs;
  std::vector<TPlanePoint> heightPoints;
  std::size_t planCount = 0, heightCount = 0;
  for (const TSysPair& p : pairs) {
    if (p.horizontal) {
      ++planCount;
      if (planPairs.size() < kMaxPlanPairs) {
        TSimilarityPair pair;
        pair.srcFirst = p.srcN;
        pair.srcSecond = p.srcE;
        pair.dstFirst = p.dstN;
        pair.dstSecond = p.dstE;
        planPairs.push_back(pair);
      }
    }
    if (p.vertical) {
      ++heightCount;
      heightPoints.push_back({p.dstN, p.dstE, p.dstH - p.srcH});
    }
  }
  TSimilarityFit plan;
  if (planCount > 1) plan = FitSimilarity2D(planPairs);
  TPlaneFit height;
  if (heightCount > 2) height = FitInclinedPlane(heightPoints);

  TResiduals out;
  for (const TSysPair& p : pairs) {
    std::string horizontal, vertical;
    // Without a fit there is no residual to show, whatever the matrices hold.
    if (p.horizontal && plan.Ok) {
      const TSimilarityPoint t = ApplySimilarity2D(p.srcN, p.srcE, plan.a, plan.b, plan.Centroids);
      const long double dn = p.dstN - t.first, de = p.dstE - t.second;
      horizontal = FormatFixed(3, static_cast<double>(std::sqrt(dn * dn + de * de)));
    }
    if (p.vertical && height.Ok)
      vertical = FormatFixed(3, height.At(p.dstN, p.dstE) - (p.dstH - p.srcH));
    out.horizontal.push_back(horizontal);
    out.vertical.push_back(vertical);
  }
  return out;
}

}  // namespace

bool TGpsRawReport::EndsLocalisationScan(std::string_view line) const {
  // The control point's own CT record, or the record of an earlier point: what lies before
  // it belongs to another measurement.
  return StartsWith(line, "CT,") || StartsWith(line, "RP,") || StartsWith(line, "GS,") ||
         (StartsWith(line, "GK,") && !CollectorSurveyToRaw);
}

void TGpsRawReport::WriteCompanionLocalisationReport() {
  FLocalisation = TLocalisationList();
  if (!Options.survce.useLocFiles) return;
  const std::vector<TSysPair> pairs = ReadCompanionSysPairs(RawFilePath);
  if (!AnyPairUsed(pairs)) return;
  const TResiduals residuals = ComputeResiduals(pairs);

  if (const std::string named = CompanionLocFile(RawFilePath); !named.empty()) FLocFile = named;
  if (!IsFile(FLocFile) && AskLocFile) FLocFile = AskLocFile(LocFileFilter());
  if (!IsFile(FLocFile)) return;

  TLocFileReader loc(LoadTextLines(FLocFile));
  AddHeading(Text("msgLocReport",
                   "Lokalizacja - zestawienie współrzędnych punktów dostosowania wraz z odchyłkami"));
  std::string header = FMsg.TDmsgNr + Caption(TColumn::LocalisationType, Tr("msgType", "Typ"));
  if (Options.wgs84.geographic) header += GeographicHeader();
  if (Options.wgs84.cartesian || Options.wgs84.increments) header += GeocentricHeader();
  header += Caption(TColumn::LocalisationX, "x") + Caption(TColumn::LocalisationY, "y") +
            Caption(TColumn::LocalisationH, "h") +
            Caption(TColumn::LocalisationResidual, Tr("msgHdev", "o.poz.")) +
            Caption(TColumn::Last, Tr("msgVdev", "o.pion."));
  AddLine(TableOpen() + Row(header));
  const std::string notApplicable = Tr("msgNotAppl", "n.d.");
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const TSysPair& p = pairs[i];
    TLocPoint point = loc.NextPoint();
    // A value no measurement can have is missing.
    const struct {
      std::string* text;
      std::size_t line;
      const char* what;
      TQuantity quantity;
    } values[] = {{&point.lat, point.latLine, "Lat", TQuantity::Latitude},
                  {&point.lon, point.lonLine, "Lon", TQuantity::Longitude},
                  {&point.ellipsoidHeight, point.ellipsoidHeightLine, "Ellipsoid_Elv",
                   TQuantity::Length}};
    for (const auto& value : values) {
      if (PlausibleValueText(*value.text, value.quantity)) continue;
      AddImportWarning(ImplausibleValueDiagnostic(FLocFile, static_cast<long long>(value.line),
                                                  value.what, *value.text));
      value.text->clear();
    }
    std::string cells =
        Cell(TColumn::PointName, p.name) + Cell(TColumn::LocalisationType, LocPointType(point));
    if (Options.wgs84.geographic) {
      auto degrees = [this](const std::string& text) {
        return text.empty() ? std::string()
                            : FormatFixed(FNumbers.latLonDecimals, DecimalDegrees(text));
      };
      cells += Cell(TColumn::Latitude, degrees(point.lat)) +
               Cell(TColumn::Longitude, degrees(point.lon)) +
               Cell(TColumn::EllipsoidalHeight,
                    FormatNumText(point.ellipsoidHeight, FNumbers.heightDecimals));
    }
    if (Options.wgs84.cartesian || Options.wgs84.increments) {
      if (point.lat.empty() || point.lon.empty()) {
        cells += Cell(TColumn::GeocentricX, "") + Cell(TColumn::GeocentricY, "") +
                 Cell(TColumn::GeocentricZ, "");
      } else {
        const TCartesian c =
            FSystems.GeodeticToCartesian(DecimalDegrees(point.lat), DecimalDegrees(point.lon),
                                         StrToFloatLenient(point.ellipsoidHeight));
        cells += GeocentricValues(static_cast<double>(c.X), static_cast<double>(c.Y),
                                  static_cast<double>(c.Z));
      }
    }
    cells += PlaneValues(p.dstN, p.dstE, p.dstH, true);
    const std::string& horizontal = residuals.horizontal[i];
    const std::string& vertical = residuals.vertical[i];
    cells += Cell(TColumn::LocalisationResidual, horizontal.empty() ? notApplicable : horizontal);
    cells += Cell(TColumn::Last, vertical.empty() ? notApplicable : vertical);
    AddLine(Row(cells));
  }
  EndOpenTable(TTableEnd::OwnLine);
}

// --- Localisation points measured in the field.

void TGpsRawReport::HandleCT(const std::string& line) {
  // The list stays open until an adjustment writes it: whatever stands between one control
  // point and the next (comments, observations, other points) loses none of its rows.
  FLocalisation.pointName = Rw5Field(line, "PN");
  switch (WholeNumberOr(Rw5Field(line, "DM"), 0)) {
    case 1:
      FLocalisation.pointType = "0D";
      break;
    case 2:
      FLocalisation.pointType = "1D";
      break;
    case 3:
      FLocalisation.pointType = "2D";
      break;
    case 4:
    case 5:
      FLocalisation.pointType = "3D";
      break;
    default:
      FLocalisation.pointType.clear();
      break;
  }
  FLocalisation.horizontalResidual = Rw5Field(line, "RH");
  FLocalisation.verticalResidual = Rw5Field(line, "RV");
  // A vertical residual the controller could not compute is written as a huge number.
  if (StrToFloatLenient(FLocalisation.verticalResidual) > 1e8)
    FLocalisation.verticalResidual.clear();
  // The measurement of the control point starts here: only the elevation mask, the north and
  // east precisions and the statistics counts carry over.
  for (std::string* value :
       {&FObs.ObsSats, &FObs.ObsPDOP, &FObs.ObsHDOP, &FObs.ObsVDOP, &FObs.ObsHP, &FObs.ObsVP,
        &FObs.ObsTime, &FObs.ObsLat, &FObs.ObsLon, &FObs.ObsHeight, &FObs.ObsSolution,
        &FObs.ObsRMS1D, &FObs.ObsRMS2D, &FObs.ObsEpochs})
    value->clear();
}

void TGpsRawReport::HandleRP(const std::string& line) {
  FillObservationGaps(FObs);
  if (!FLocalisation.open) {
    FLocalisation.lines.clear();
    FLocalisation.open = true;
    FLocalisation.lines.push_back(LineForm(
        Text("msgRpCtPt", "Zestawienie współrzędnych punktów dostosowania wraz z odchyłkami")));
    FLocalisation.lines.push_back(LineForm(
        TableOpen() +
        Row(FMsg.TDmsgNr + Caption(TColumn::LocalisationType, Tr("msgType", "Typ")) +
            PlaneHeader() + Caption(TColumn::LocalisationResidual, Tr("msgHdev", "o.poz.")) +
            Caption(TColumn::Last, Tr("msgVdev", "o.pion.")))));
  }
  const bool observed = !FObs.ObsLat.empty();
  const bool geographic = Options.wgs84.geographic || !FJob.datumIsWgs84;
  const bool geocentric =
      (Options.wgs84.cartesian || Options.wgs84.increments) && FJob.datumIsWgs84;
  if (observed && FMode != TOpenBlock::Observations) {
    EndSection();
    FMode = TOpenBlock::Observations;
    AddHeading(Text("msgRpMeasCtPt", "Pomiar punktów dostosowania"));
    std::string header = FMsg.TDmsgNr;
    if (Options.pointColumns.date) header += Caption(TColumn::Date, FMsg.msgDate);
    header += Caption(TColumn::Time, FMsg.msgTime) + FMsg.TDmsgMode;
    if (geographic) header += GeographicHeader();
    if (geocentric) header += GeocentricHeader();
    header += QualityHeader();
    if (Options.pointColumns.antennaHeight)
      header += Caption(TColumn::Last, Tr("msgAntH", "H.ant"));
    AddLine(TableOpen() + Row(header));
  }

  const std::string el = Rw5Field(line, "EL");
  FLocalisation.lines.push_back(LineForm(
      Row(Cell(TColumn::PointName, FLocalisation.pointName) +
          Cell(TColumn::LocalisationType, FLocalisation.pointType) +
          PlaneValues(StrToFloatLenient(Rw5Field(line, "N ")),
                      StrToFloatLenient(Rw5Field(line, "E ")), StrToFloatLenient(el), !el.empty()) +
          Cell(TColumn::LocalisationResidual, FormatNumText(FLocalisation.horizontalResidual, 3)) +
          Cell(TColumn::Last, FormatNumText(FLocalisation.verticalResidual, 3)))));

  if (observed) {
    // The quality figures of the measurement: the GQ records before the RP, and the EP
    // record of this position, read back to the record that began the measurement.
    if (const TTextLines* lines = Lines()) {
      for (int i = LineIndex() - 1; i >= 0; --i) {
        const std::string before((*lines)[static_cast<std::size_t>(i)]);
        if (EndsLocalisationScan(before)) break;
        if (StartsWith(before, "GQ,")) {
          HandleGQ(before);
        } else if (StartsWith(before, "EP,") && Rw5Field(before, "LA") == FObs.ObsLat &&
                   Rw5Field(before, "LN") == FObs.ObsLon &&
                   Rw5Field(before, "HT") == FObs.ObsHeight) {
          HandleEP(before);
          if (!FObs.ObsHDOP.empty()) break;
        }
      }
    }
    std::string epochs = FObs.ObsEpochs;
    if (epochs.empty())
      epochs = (CollectorFieldGenius || CollectorSurvX)
                   ? FObs.StatEpochs
                   : std::to_string(Options.survce.defaultEpochCount);
    std::string sats = FObs.ObsSats;
    if (sats.empty() && (CollectorFieldGenius || CollectorSurvX)) sats = FObs.StatSats;

    std::string cells = Cell(TColumn::PointName, FLocalisation.pointName);
    if (Options.pointColumns.date) cells += Cell(TColumn::Date, FDates.current);
    cells += Cell(TColumn::Time, FObs.ObsTime) + Cell(TColumn::Mode, FObs.ObsSolution);
    if (geographic) cells += GeographicValues(FObs.ObsLat, FObs.ObsLon, FObs.ObsHeight);
    if (geocentric) {
      const TCartesian c =
          FSystems.GeodeticToCartesian(PackedDegrees(FObs.ObsLat), PackedDegrees(FObs.ObsLon),
                                       StrToFloatLenient(FObs.ObsHeight));
      cells += GeocentricValues(static_cast<double>(c.X), static_cast<double>(c.Y),
                                static_cast<double>(c.Z));
    }
    cells += Cell(TColumn::Epochs, FormatNumText(epochs, 0)) +
             Cell(TColumn::Satellites, FormatNumText(sats, 0)) +
             Cell(TColumn::Pdop, FormatNumText(FObs.ObsPDOP, 1)) +
             Cell(TColumn::Rms2D, FormatNumText(FObs.ObsRMS2D, 3)) +
             Cell(TColumn::Rms1D, FormatNumText(FObs.ObsRMS1D, 3));
    if (Options.pointColumns.antennaHeight)
      cells += Cell(TColumn::Last, FAntenna.unknown
                                       ? std::string()
                                       : FormatFixed(3, StrToFloatLenient(FAntenna.height)));
    AddLine(Row(cells));
  }
  FLocalisation.pointType.clear();
  // The measurement belongs to this control point: the next point starts afresh, as after
  // a stored point.
  FObs.ClearAfterPoint();
}

void TGpsRawReport::WritePendingLocalisationList() {
  if (FLocalisation.lines.empty()) return;
  if (std::string end; Renderer().TableEndLine(TTableEnd::OwnLine, end))
    FLocalisation.lines.push_back(std::move(end));
  EndSection();
  for (const std::string& line : FLocalisation.lines) FReportSL.push_back(line);
  FLocalisation.lines.clear();
  FLocalisation.open = false;
}

}  // namespace kelvano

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
  Localisation = TLocalisationList();
  if (!Options.survce.useLocFiles) return;
  const std::vector<TSysPair> pairs = ReadCompanionSysPairs(RawFilePath);
  if (!AnyPairUsed(pairs)) return;
  const TResiduals residuals = ComputeResiduals(pairs);

  if (const std::string named = CompanionLocFile(RawFilePath); !named.empty()) locfp = named;
  if (!IsFile(locfp) && AskLocFile) locfp = AskLocFile(LocFileFilter());
  if (!IsFile(locfp)) return;

  TLocFileReader loc(LoadTextLines(locfp));
  AddHeading(Text("msgLocReport",
                   "Lokalizacja - zestawienie współrzędnych punktów dostosowania wraz z odchyłkami"));
  std::string header = Msg.TDmsgNr + Caption(TColumn::LocalisationType, Tr("msgType", "Typ"));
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
      AddImportWarning(ImplausibleValueDiagnostic(locfp, static_cast<long long>(value.line),
                                               value.what, *value.text));
      value.text->clear();
    }
    std::string cells =
        Cell(TColumn::PointName, p.name) + Cell(TColumn::LocalisationType, LocPointType(point));
    if (Options.wgs84.geographic) {
      auto degrees = [this](const std::string& text) {
        return text.empty() ? std::string()
                            : FormatFixed(Numbers.latLonDecimals, DecimalDegrees(text));
      };
      cells += Cell(TColumn::Latitude, degrees(point.lat)) +
               Cell(TColumn::Longitude, degrees(point.lon)) +
               Cell(TColumn::EllipsoidalHeight,
                    FormatNumText(point.ellipsoidHeight, Numbers.heightDecimals));
    }
    if (Options.wgs84.cartesian || Options.wgs84.increments) {
      if (point.lat.empty() || point.lon.empty()) {
        cells += Cell(TColumn::GeocentricX, "") + Cell(TColumn::GeocentricY, "") +
                 Cell(TColumn::GeocentricZ, "");
      } else {
        const TCartesian c = Systems.GeodeticToCartesian(DecimalDegrees(point.lat),
                                                         DecimalDegrees(point.lon),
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
  Localisation.pointName = Rw5Field(line, "PN");
  switch (WholeNumberOr(Rw5Field(line, "DM"), 0)) {
    case 1: Localisation.pointType = "0D"; break;
    case 2: Localisation.pointType = "1D"; break;
    case 3: Localisation.pointType = "2D"; break;
    case 4:
    case 5: Localisation.pointType = "3D"; break;
    default: Localisation.pointType.clear(); break;
  }
  Localisation.horizontalResidual = Rw5Field(line, "RH");
  Localisation.verticalResidual = Rw5Field(line, "RV");
  // A vertical residual the controller could not compute is written as a huge number.
  if (StrToFloatLenient(Localisation.verticalResidual) > 1e8) Localisation.verticalResidual.clear();
  // The measurement of the control point starts here: only the elevation mask, the north and
  // east precisions and the statistics counts carry over.
  for (std::string* value : {&Obs.ObsSats, &Obs.ObsPDOP, &Obs.ObsHDOP, &Obs.ObsVDOP, &Obs.ObsHP, &Obs.ObsVP, &Obs.ObsTime,
                             &Obs.ObsLat, &Obs.ObsLon, &Obs.ObsHeight, &Obs.ObsSolution, &Obs.ObsRMS1D, &Obs.ObsRMS2D,
                             &Obs.ObsEpochs})
    value->clear();
}

void TGpsRawReport::HandleRP(const std::string& line) {
  FillObservationGaps(Obs);
  if (!Localisation.open) {
    Localisation.lines.clear();
    Localisation.open = true;
    Localisation.lines.push_back(LineForm(
        Text("msgRpCtPt", "Zestawienie współrzędnych punktów dostosowania wraz z odchyłkami")));
    Localisation.lines.push_back(LineForm(
        TableOpen() +
        Row(Msg.TDmsgNr + Caption(TColumn::LocalisationType, Tr("msgType", "Typ")) + PlaneHeader() +
            Caption(TColumn::LocalisationResidual, Tr("msgHdev", "o.poz.")) +
            Caption(TColumn::Last, Tr("msgVdev", "o.pion.")))));
  }
  const bool observed = !Obs.ObsLat.empty();
  const bool geographic = Options.wgs84.geographic || !Job.datumIsWgs84;
  const bool geocentric = (Options.wgs84.cartesian || Options.wgs84.increments) && Job.datumIsWgs84;
  if (observed && mode != TOpenBlock::Observations) {
    EndSection();
    mode = TOpenBlock::Observations;
    AddHeading(Text("msgRpMeasCtPt", "Pomiar punktów dostosowania"));
    std::string header = Msg.TDmsgNr;
    if (Options.pointColumns.date) header += Caption(TColumn::Date, Msg.msgDate);
    header += Caption(TColumn::Time, Msg.msgTime) + Msg.TDmsgMode;
    if (geographic) header += GeographicHeader();
    if (geocentric) header += GeocentricHeader();
    header += QualityHeader();
    if (Options.pointColumns.antennaHeight)
      header += Caption(TColumn::Last, Tr("msgAntH", "H.ant"));
    AddLine(TableOpen() + Row(header));
  }

  const std::string el = Rw5Field(line, "EL");
  Localisation.lines.push_back(LineForm(Row(
      Cell(TColumn::PointName, Localisation.pointName) +
      Cell(TColumn::LocalisationType, Localisation.pointType) +
      PlaneValues(StrToFloatLenient(Rw5Field(line, "N ")), StrToFloatLenient(Rw5Field(line, "E ")),
                  StrToFloatLenient(el), !el.empty()) +
      Cell(TColumn::LocalisationResidual, FormatNumText(Localisation.horizontalResidual, 3)) +
      Cell(TColumn::Last, FormatNumText(Localisation.verticalResidual, 3)))));

  if (observed) {
    // The quality figures of the measurement: the GQ records before the RP, and the EP
    // record of this position, read back to the record that began the measurement.
    if (const TTextLines* lines = Lines()) {
      for (int i = LineIndex() - 1; i >= 0; --i) {
        const std::string before((*lines)[static_cast<std::size_t>(i)]);
        if (EndsLocalisationScan(before)) break;
        if (StartsWith(before, "GQ,")) {
          HandleGQ(before);
        } else if (StartsWith(before, "EP,") && Rw5Field(before, "LA") == Obs.ObsLat &&
                   Rw5Field(before, "LN") == Obs.ObsLon && Rw5Field(before, "HT") == Obs.ObsHeight) {
          HandleEP(before);
          if (!Obs.ObsHDOP.empty()) break;
        }
      }
    }
    std::string epochs = Obs.ObsEpochs;
    if (epochs.empty())
      epochs = (CollectorFieldGenius || CollectorSurvX)
                   ? Obs.StatEpochs
                   : std::to_string(Options.survce.defaultEpochCount);
    std::string sats = Obs.ObsSats;
    if (sats.empty() && (CollectorFieldGenius || CollectorSurvX)) sats = Obs.StatSats;

    std::string cells = Cell(TColumn::PointName, Localisation.pointName);
    if (Options.pointColumns.date) cells += Cell(TColumn::Date, Dates.current);
    cells += Cell(TColumn::Time, Obs.ObsTime) + Cell(TColumn::Mode, Obs.ObsSolution);
    if (geographic) cells += GeographicValues(Obs.ObsLat, Obs.ObsLon, Obs.ObsHeight);
    if (geocentric) {
      const TCartesian c = Systems.GeodeticToCartesian(
          PackedDegrees(Obs.ObsLat), PackedDegrees(Obs.ObsLon), StrToFloatLenient(Obs.ObsHeight));
      cells += GeocentricValues(static_cast<double>(c.X), static_cast<double>(c.Y),
                                static_cast<double>(c.Z));
    }
    cells += Cell(TColumn::Epochs, FormatNumText(epochs, 0)) +
             Cell(TColumn::Satellites, FormatNumText(sats, 0)) +
             Cell(TColumn::Pdop, FormatNumText(Obs.ObsPDOP, 1)) +
             Cell(TColumn::Rms2D, FormatNumText(Obs.ObsRMS2D, 3)) +
             Cell(TColumn::Rms1D, FormatNumText(Obs.ObsRMS1D, 3));
    if (Options.pointColumns.antennaHeight)
      cells +=
          Cell(TColumn::Last,
               Antenna.unknown ? std::string() : FormatFixed(3, StrToFloatLenient(Antenna.height)));
    AddLine(Row(cells));
  }
  Localisation.pointType.clear();
  // The measurement belongs to this control point: the next point starts afresh, as after
  // a stored point.
  Obs.ClearAfterPoint();
}

void TGpsRawReport::WritePendingLocalisationList() {
  if (Localisation.lines.empty()) return;
  if (std::string end; Renderer().TableEndLine(TTableEnd::OwnLine, end))
    Localisation.lines.push_back(std::move(end));
  EndSection();
  ReportSL.insert(ReportSL.end(), Localisation.lines.begin(), Localisation.lines.end());
  Localisation.lines.clear();
  Localisation.open = false;
}

}  // namespace kelvano

// Base stations and GNSS vectors: base records (read, or made from a rover vector), the base
// table waiting for the first point measured from the base, and the vector and base lines of
// the Winkalk and base-station exports.
#include <algorithm>
#include <cmath>

#include "engine/gps_raw_report.h"
#include "geodesy/grid_conversions.h"
#include "geodesy/projections_manager.h"
#include "infra/dms.h"

namespace kelvano {

namespace {

double PackedDegrees(std::string_view packed) {
  try {
    return ParseDms(Trim(packed));
  } catch (const std::exception&) {
    return 0;
  }
}

std::string ReaderField(const void* context, std::string_view line, std::string_view prefix) {
  return static_cast<const TRw5Reader*>(context)->Rw5Field(line, prefix);
}

constexpr std::string_view kBaseIdMarker = "Base ID read at rover: ";

}  // namespace

std::optional<std::string> TGpsRawReport::SynthesizeBaseRecord(const std::string& gpsLine) {
  if (!Lines() || LineIndex() < 0) return std::nullopt;
  return BaseRecordFromRoverVector(*Lines(), static_cast<std::size_t>(LineIndex()), gpsLine,
                                   Job.firmwareName, &ReaderField,
                                   static_cast<const TRw5Reader*>(this), Systems);
}

void TGpsRawReport::HandleBP(const std::string& line) {
  Bases.BaseSeen = true;
  std::string name = Rw5Field(line, "PN");
  if (name.empty() && Lines() && NextLineIndex() >= 0) {
    // Some controllers name the base in a later comment.
    const TTextLines& lines = *Lines();
    const std::size_t from = static_cast<std::size_t>(NextLineIndex());
    const bool reuse = Bases.BaseIdSearchedFrom && *Bases.BaseIdSearchedFrom <= from &&
                       (!Bases.BaseIdFoundAt || *Bases.BaseIdFoundAt >= from);
    if (!reuse) {
      Bases.BaseIdSearchedFrom = from;
      Bases.BaseIdFoundAt.reset();
      for (std::size_t j = from; j < lines.size(); ++j) {
        if (lines[j].find(kBaseIdMarker, 1) != std::string_view::npos) {
          Bases.BaseIdFoundAt = j;
          break;
        }
      }
    }
    if (Bases.BaseIdFoundAt) {
      const std::string_view marked = lines[*Bases.BaseIdFoundAt];
      name = marked.substr(marked.find(kBaseIdMarker, 1) + kBaseIdMarker.size());
    }
  }

  // The stored point right after a base record may be the base itself, often commented out
  // ("--GS,PN<base>,..."): look at it as it will be dispatched.
  const std::string next = ApplyRw5CommentRewrites(std::string(NextLine()), CollectorSurveyToRaw);
  const bool nextIsGs = StartsWith(next, "GS");
  const std::string nextName = nextIsGs ? Rw5Field(next, "PN") : std::string();
  if (CollectorSurvX && StartsWith(name, "SBT-")) name.erase(0, 4);
  // The base's own coordinate line is not a measured point.
  if (nextIsGs && (nextName == name || nextName == "SBT-" + name)) SkipNextLine();

  const std::string la = Rw5Field(line, "LA");
  const std::string ln = Rw5Field(line, "LN");
  if (!IsSameBase(Bases, name, la, ln, NamedBaseCollector())) {
    Bases.BaseLineWritten = false;
    const std::string ht = Rw5Field(line, "HT");
    const std::string el = Rw5Field(line, "EL");
    Bases.BaseHeight = ht.empty() ? el : ht;
    Bases.BaseName = name;
    Bases.BaseLat = la;
    Bases.BaseLon = ln;
    Bases.BaseLatDeg = PackedDegrees(la);
    Bases.BaseLonDeg = PackedDegrees(ln);
    const TCartesian c = Systems.GeodeticToCartesian(Bases.BaseLatDeg, Bases.BaseLonDeg, StrToFloatLenient(Bases.BaseHeight));
    Bases.BaseX = static_cast<double>(c.X);
    Bases.BaseY = static_cast<double>(c.Y);
    Bases.BaseZ = static_cast<double>(c.Z);

    if (nextIsGs && (nextName == Bases.BaseName || nextName == "SBT-" + Bases.BaseName)) {
      Bases.BaseN = Rw5Field(next, "N ");
      Bases.BaseE = Rw5Field(next, "E ");
      Bases.BaseTableH = Rw5Field(next, "EL");
      Bases.BaseHeightAwaitingSeparation.reset();
    } else {
      Bases.BaseN = Rw5Field(line, "N ");
      Bases.BaseE = Rw5Field(line, "E ");
      Bases.BaseTableH = ht.empty() ? std::string() : el;
      Bases.BaseHeightAwaitingSeparation.reset();
    }
    if (Bases.BaseN.empty() && RecognizedCS.Recognised()) {
      const TGridPointD grid = Systems.Wgs84ToGrid(Bases.BaseLatDeg, Bases.BaseLonDeg);
      Bases.BaseN = FormatFixed(3, grid.N);
      Bases.BaseE = FormatFixed(3, grid.E);
    }
    if (!Bases.BaseN.empty() && Bases.BaseTableH.empty() && !Bases.BaseHeightAwaitingSeparation) {
      const double h = StrToFloatLenient(Bases.BaseHeight);
      if (Bases.LastGeoidSep)
        Bases.BaseTableH = FormatFixed(3, h - *Bases.LastGeoidSep);
      else
        Bases.BaseHeightAwaitingSeparation = BaseHeightForLaterSeparation(h);
    }
    if (Bases.BaseTime.empty()) Bases.BaseTime = Obs.ObsTime;
    if (Options.sections.baseStations) PrepareBaseTable();
    // The time belongs to this base; the next one takes its own.
    Bases.BaseTime.clear();
  }
  Obs.ObsTime.clear();
  Obs.ObsSolution.clear();
}

void TGpsRawReport::PrepareBaseTable() {
  if (Options.sections.onlyUsedBaseStations) Bases.PendingBaseTables.clear();
  const bool geographic = Options.wgs84.geographic || !Job.datumIsWgs84;
  const bool geocentric = (Options.wgs84.cartesian || Options.wgs84.increments) && Job.datumIsWgs84;
  TBaseStationState::TPendingBaseTable table;
  table.hasHeight = !Bases.BaseN.empty();
  std::string& header = table.captions;
  std::string& values = table.values;
  header = Msg.TDmsgNr;
  AppendCell(values, TColumn::PointName, Bases.BaseName);
  if (!CollectorSurvX) {
    if (Options.pointColumns.date) {
      AppendCaption(header, TColumn::Date, Msg.msgDate);
      AppendCell(values, TColumn::Date, Dates.current);
    }
    AppendCaption(header, TColumn::Time, Msg.msgTime);
    AppendCell(values, TColumn::Time, Bases.BaseTime);
  }
  if (geographic) {
    header += GeographicHeader();
    values += GeographicValues(Bases.BaseLat, Bases.BaseLon, Bases.BaseHeight);
  }
  if (geocentric) {
    header += GeocentricHeader();
    values += GeocentricValues(Bases.BaseX, Bases.BaseY, Bases.BaseZ);
  }
  if (table.hasHeight) {
    header += PlaneHeader();
    AppendCell(values, TColumn::PlaneX, FormatNumText(Bases.BaseN, Numbers.planeDecimals));
    AppendCell(values, TColumn::PlaneY, FormatNumText(Bases.BaseE, Numbers.planeDecimals));
    table.heightText = Bases.BaseTableH;
    table.heightAwaitingSeparation = Bases.BaseHeightAwaitingSeparation;
  }
  Bases.PendingBaseTables.push_back(std::move(table));
}

void TGpsRawReport::WritePendingBaseTable() {
  if (Bases.PendingBaseTables.empty()) return;
  EndSection();
  const TReportRenderer& renderer = Renderer();
  for (const TBaseStationState::TPendingBaseTable& table : Bases.PendingBaseTables) {
    // The title stands as it is, without a line break of its own in HTML.
    ReportSL.push_back(Title(Esc(Msg.msgRpBaseSt)));
    ReportSL.push_back(TableOpen() + Row(table.captions));
    std::string row;
    renderer.BeginRow(row);
    row += table.values;
    if (table.hasHeight) {
      if (table.heightAwaitingSeparation) {
        // A height still waiting for the separation shows as an empty cell; in plain text
        // the cell is its text and a blank, without the column's room.
        const std::optional<std::string> height = BaseTableHeightText(
            *table.heightAwaitingSeparation, Bases.LastGeoidSep, Numbers.heightDecimals);
        renderer.AppendCell(row, {TCellKind::Text, height.value_or(std::string()), 1});
      } else {
        AppendCell(row, TColumn::PlaneH, table.heightText);
      }
    }
    renderer.EndRow(row);
    renderer.EndTableOnRow(row);
    ReportSL.push_back(std::move(row));
  }
  Bases.PendingBaseTables.clear();
}

void TGpsRawReport::RecordVector(const std::string& pointName, double x, double y) {
  if (!Job.datumIsWgs84 || !Bases.BaseSeen || RecognizedCS.Failed()) return;
  if (RecognizedCS.Pending()) {
    const std::string name = RecognizeSystem(x, y);
    if (name.find("2000") == std::string::npos) {
      RecognizedCS.Fail();
      return;
    }
    RecognizedCS.Recognise(name);
    Systems.SetInputSystem(name, false);
    Systems.SetOutputSystem(name, false);
  }
  if (Bases.BaseN.empty() || Bases.BaseE.empty()) {
    const TGridPoint grid = Systems.GeodeticToGrid(Bases.BaseLatDeg, Bases.BaseLonDeg);
    Bases.BaseN = FormatFixedExt(3, grid.N);
    Bases.BaseE = FormatFixedExt(3, grid.E);
  }
  if ((Obs.ObsRMSN.empty() || Obs.ObsRMSE.empty()) && !Obs.ObsRMS2D.empty()) {
    Obs.ObsRMSN = Obs.ObsRMSE = FormatFixed(3, StrToFloatLenient(Obs.ObsRMS2D) / std::sqrt(2.0));
  }
  const double baseX = StrToFloatLenient(Bases.BaseN);
  const double baseY = StrToFloatLenient(Bases.BaseE);
  VectorRows.push_back({Bases.BaseName, pointName, x - baseX, y - baseY, Obs.ObsRMSN, Obs.ObsRMSE});
  if (!Bases.BaseLineWritten) {
    TBaseRow base{Bases.BaseName, Bases.BaseN, Bases.BaseE};
    if (std::find(BaseRows.begin(), BaseRows.end(), base) == BaseRows.end())
      BaseRows.push_back(std::move(base));
    Bases.BaseLineWritten = true;
  }
}

}  // namespace kelvano

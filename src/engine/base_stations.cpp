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
                                   FirmwareName, &ReaderField,
                                   static_cast<const TRw5Reader*>(this), Systems);
}

void TGpsRawReport::HandleBP(const std::string& line) {
  BaseSeen = true;
  std::string name = Rw5Field(line, "PN");
  if (name.empty() && Lines()) {
    // Some controllers name the base in a later comment.
    const TTextLines& lines = *Lines();
    const int from = NextLineIndex();
    const bool reuse = BaseIdSearchedFrom >= 0 && BaseIdSearchedFrom <= from &&
                       (BaseIdFoundAt < 0 || BaseIdFoundAt >= from);
    if (!reuse) {
      BaseIdSearchedFrom = from;
      BaseIdFoundAt = -1;
      for (std::size_t j = static_cast<std::size_t>(from); j < lines.size(); ++j) {
        if (lines[j].find(kBaseIdMarker, 1) != std::string_view::npos) {
          BaseIdFoundAt = static_cast<int>(j);
          break;
        }
      }
    }
    if (BaseIdFoundAt >= 0) {
      const std::string_view marked = lines[static_cast<std::size_t>(BaseIdFoundAt)];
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
  if (!IsSameBase(*this, name, la, ln, NamedBaseCollector())) {
    BaseLineWritten = false;
    const std::string ht = Rw5Field(line, "HT");
    const std::string el = Rw5Field(line, "EL");
    BaseHeight = ht.empty() ? el : ht;
    BaseName = name;
    BaseLat = la;
    BaseLon = ln;
    BaseLatDeg = PackedDegrees(la);
    BaseLonDeg = PackedDegrees(ln);
    const TCartesian c = Systems.GeodeticToCartesian(BaseLatDeg, BaseLonDeg, StrToFloatLenient(BaseHeight));
    BaseX = static_cast<double>(c.X);
    BaseY = static_cast<double>(c.Y);
    BaseZ = static_cast<double>(c.Z);

    if (nextIsGs && (nextName == BaseName || nextName == "SBT-" + BaseName)) {
      BaseN = Rw5Field(next, "N ");
      BaseE = Rw5Field(next, "E ");
      BaseTableH = Rw5Field(next, "EL");
    } else {
      BaseN = Rw5Field(line, "N ");
      BaseE = Rw5Field(line, "E ");
      BaseTableH = ht.empty() ? std::string() : el;
    }
    if (BaseN.empty() && !RecognizedCS.empty() && RecognizedCS != "*") {
      const TGridPointD grid = Systems.Wgs84ToGrid(BaseLatDeg, BaseLonDeg);
      BaseN = FormatFixed(3, grid.N);
      BaseE = FormatFixed(3, grid.E);
    }
    if (!BaseN.empty() && BaseTableH.empty()) {
      const double h = StrToFloatLenient(BaseHeight);
      BaseTableH =
          LastGeoidSep < 1e19 ? FormatFixed(3, h - LastGeoidSep) : BaseHeightPlaceholder(h);
    }
    if (BaseTime.empty()) BaseTime = ObsTime;
    if (CheckBoxBP) PrepareBaseTable();
    // The time belongs to this base; the next one takes its own.
    BaseTime.clear();
  }
  ObsTime.clear();
  ObsSolution.clear();
}

void TGpsRawReport::PrepareBaseTable() {
  if (CheckBoxBPinu) MemoBP.clear();
  const bool geographic = RadioButtonCoGeo || !DatumIsWgs84;
  const bool geocentric = (RadioButtonCoCar || RadioButtonCoCarD) && DatumIsWgs84;
  const bool plane = !BaseN.empty();
  std::string header = TDmsgNr;
  std::string values = Cell(BaseName, 13);
  if (!CollectorSurvX) {
    if (CheckBoxDate) {
      header += Cell(msgDate, 11);
      values += Cell(JBDTc, 11);
    }
    header += Cell(msgTime, 9);
    values += Cell(BaseTime, 9);
  }
  if (geographic) {
    header += GeographicHeader();
    values += GeographicValues(BaseLat, BaseLon, BaseHeight);
  }
  if (geocentric) {
    header += GeocentricHeader();
    values += GeocentricValues(BaseX, BaseY, BaseZ);
  }
  if (plane) {
    header += PlaneHeader();
    values += Cell(FormatNumText(BaseN, PrecXY), PrecXY + 10) +
              Cell(FormatNumText(BaseE, PrecXY), PrecXY + 10) + Cell(BaseTableH, PrecH + 6);
  }
  MemoBP.push_back(Title(Esc(msgRpBaseSt)));
  MemoBP.push_back(TableOpen() + Row(header));
  MemoBP.push_back(Row(values) + TableClose());
}

void TGpsRawReport::WritePendingBaseTable() {
  if (MemoBP.empty()) return;
  // A height still waiting for the geoid separation shows as an empty cell.
  const std::string unknown = HtmlMode ? "&nbsp;" : "";
  EndSection();
  for (const std::string& line : MemoBP) {
    if (line.find("[[") == std::string::npos)
      ReportSL.push_back(line);
    else
      ReportSL.push_back(ResolveBaseHeightPlaceholders(line, LastGeoidSep, PrecH, unknown));
  }
  MemoBP.clear();
}

void TGpsRawReport::RecordVector(const std::string& pointName, double x, double y) {
  if (!DatumIsWgs84 || !BaseSeen || RecognizedCS == "*") return;
  if (RecognizedCS.empty()) {
    const std::string name = RecognizeSystem(x, y);
    if (name.find("2000") == std::string::npos) {
      RecognizedCS = "*";
      return;
    }
    RecognizedCS = name;
    Systems.SetInputSystem(name, false);
    Systems.SetOutputSystem(name, false);
  }
  if (BaseN.empty() || BaseE.empty()) {
    const TGridPoint grid = Systems.GeodeticToGrid(BaseLatDeg, BaseLonDeg);
    BaseN = FormatFixedExt(3, grid.N);
    BaseE = FormatFixedExt(3, grid.E);
  }
  if ((ObsRMSN.empty() || ObsRMSE.empty()) && !ObsRMS2D.empty()) {
    ObsRMSN = ObsRMSE = FormatFixed(3, StrToFloatLenient(ObsRMS2D) / std::sqrt(2.0));
  }
  const double baseX = StrToFloatLenient(BaseN);
  const double baseY = StrToFloatLenient(BaseE);
  VectorRows.push_back({BaseName, pointName, x - baseX, y - baseY, ObsRMSN, ObsRMSE});
  if (!BaseLineWritten) {
    TBaseRow base{BaseName, BaseN, BaseE};
    if (std::find(BaseRows.begin(), BaseRows.end(), base) == BaseRows.end())
      BaseRows.push_back(std::move(base));
    BaseLineWritten = true;
  }
}

}  // namespace kelvano

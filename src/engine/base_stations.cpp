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

// A malformed angle becomes 0 instead of an exception, so HandleBP can go on with the record.
double PackedDegrees(std::string_view packed) {
  try {
    return ParseDms(Trim(packed));
  } catch (const std::exception&) {
    return 0;
  }
}

// Lets BaseRecordFromRoverVector read fields through a plain function pointer. The context must
// point to a TRw5Reader, because the cast back from void* checks nothing.
std::string ReaderField(const void* context, std::string_view line, std::string_view prefix) {
  return static_cast<const TRw5Reader*>(context)->Rw5Field(line, prefix);
}

constexpr std::string_view kBaseIdMarker = "Base ID read at rover: ";

}  // namespace

std::optional<std::string> TGpsRawReport::SynthesizeBaseRecord(const std::string& gpsLine) {
  if (!Lines() || LineIndex() < 0) return std::nullopt;
  // The cast to TRw5Reader comes before the conversion to void*, since ReaderField casts back to
  // exactly that type; a pointer to the derived class could carry a different address.
  return BaseRecordFromRoverVector(*Lines(), static_cast<std::size_t>(LineIndex()), gpsLine,
                                   FJob.firmwareName, &ReaderField,
                                   static_cast<const TRw5Reader*>(this), FSystems);
}

// Takes over a base record: finds the name, looks ahead for the base's own stored point, and,
// unless the record repeats the current base, replaces the base's data and prepares its table. A
// repeat leaves name, position, heights and waiting tables as they were, but still skips the
// stored point and clears the observation's time and solution.
void TGpsRawReport::HandleBP(const std::string& line) {
  FBases.BaseSeen = true;
  std::string name = Rw5Field(line, "PN");
  if (name.empty() && Lines() && NextLineIndex() >= 0) {
    // Some controllers name the base in a later comment.
    const TTextLines& lines = *Lines();
    const std::size_t from = static_cast<std::size_t>(NextLineIndex());
    // An earlier search still holds if it began at or before this line and its find is not yet
    // passed. Searched from 10 and found at 40, it serves a base at 25, while one at 41 searches
    // again. A search that found nothing holds for every later line.
    const bool reuse = FBases.BaseIdSearchedFrom && *FBases.BaseIdSearchedFrom <= from &&
                       (!FBases.BaseIdFoundAt || *FBases.BaseIdFoundAt >= from);
    if (!reuse) {
      FBases.BaseIdSearchedFrom = from;
      FBases.BaseIdFoundAt.reset();
      for (std::size_t j = from; j < lines.size(); ++j) {
        // The search starts at the second character, so a line that begins with the marker does
        // not count.
        if (lines[j].find(kBaseIdMarker, 1) != std::string_view::npos) {
          FBases.BaseIdFoundAt = j;
          break;
        }
      }
    }
    if (FBases.BaseIdFoundAt) {
      const std::string_view marked = lines[*FBases.BaseIdFoundAt];
      name = marked.substr(marked.find(kBaseIdMarker, 1) + kBaseIdMarker.size());
    }
  }

  // The stored point right after a base record may be the base itself, often commented out
  // ("--GS,PN<base>,..."): look at it as it will be dispatched.
  const std::string next = ApplyRw5CommentRewrites(std::string(NextLine()), CollectorSurveyToRaw);
  const bool nextIsGs = StartsWith(next, "GS");
  const std::string nextName = nextIsGs ? Rw5Field(next, "PN") : std::string();
  // The prefix goes before the names are compared; the test below accepts the stored point with or
  // without it.
  if (CollectorSurvX && StartsWith(name, "SBT-")) name.erase(0, 4);
  // The base's own coordinate line is not a measured point.
  if (nextIsGs && (nextName == name || nextName == "SBT-" + name)) SkipNextLine();

  const std::string la = Rw5Field(line, "LA");
  const std::string ln = Rw5Field(line, "LN");
  if (!IsSameBase(FBases, name, la, ln, NamedBaseCollector())) {
    // Lets RecordVector consider a base row again for the new base.
    FBases.BaseLineWritten = false;
    const std::string ht = Rw5Field(line, "HT");
    const std::string el = Rw5Field(line, "EL");
    FBases.BaseHeight = ht.empty() ? el : ht;
    FBases.BaseName = name;
    FBases.BaseLat = la;
    FBases.BaseLon = ln;
    FBases.BaseLatDeg = PackedDegrees(la);
    FBases.BaseLonDeg = PackedDegrees(ln);
    const TCartesian c = FSystems.GeodeticToCartesian(FBases.BaseLatDeg, FBases.BaseLonDeg,
                                                      StrToFloatLenient(FBases.BaseHeight));
    FBases.BaseX = static_cast<double>(c.X);
    FBases.BaseY = static_cast<double>(c.Y);
    FBases.BaseZ = static_cast<double>(c.Z);

    // The stored point, when it is the base, supplies plane coordinates and table height in place
    // of the record's own fields.
    if (nextIsGs && (nextName == FBases.BaseName || nextName == "SBT-" + FBases.BaseName)) {
      FBases.BaseN = Rw5Field(next, "N ");
      FBases.BaseE = Rw5Field(next, "E ");
      FBases.BaseTableH = Rw5Field(next, "EL");
      FBases.BaseHeightAwaitingSeparation.reset();
    } else {
      FBases.BaseN = Rw5Field(line, "N ");
      FBases.BaseE = Rw5Field(line, "E ");
      // EL is a table height only beside an HT. Alone it has already served as the ellipsoidal
      // height above, and the table height has to be derived.
      FBases.BaseTableH = ht.empty() ? std::string() : el;
      FBases.BaseHeightAwaitingSeparation.reset();
    }
    // Works only once RecordVector has recognised a system; before that the plane coordinates stay
    // empty here and the table gets no plane cells.
    if (FBases.BaseN.empty() && FRecognizedCS.Recognised()) {
      const TGridPointD grid = FSystems.Wgs84ToGrid(FBases.BaseLatDeg, FBases.BaseLonDeg);
      FBases.BaseN = FormatFixed(3, grid.N);
      FBases.BaseE = FormatFixed(3, grid.E);
    }
    // An ellipsoidal height of 190.5 with a known separation of 34.2 gives 156.300 at once.
    // Without a separation the height is kept, and WritePendingBaseTable finishes the sum.
    if (!FBases.BaseN.empty() && FBases.BaseTableH.empty() &&
        !FBases.BaseHeightAwaitingSeparation) {
      const double h = StrToFloatLenient(FBases.BaseHeight);
      if (FBases.LastGeoidSep)
        FBases.BaseTableH = FormatFixed(3, h - *FBases.LastGeoidSep);
      else
        FBases.BaseHeightAwaitingSeparation = BaseHeightForLaterSeparation(h);
    }
    // A time already set for the base takes precedence over that of the observation.
    if (FBases.BaseTime.empty()) FBases.BaseTime = FObs.ObsTime;
    if (Options.sections.baseStations) PrepareBaseTable();
    // The time belongs to this base; the next one takes its own.
    FBases.BaseTime.clear();
  }
  // Cleared for a repeated base too, so the next point does not inherit a time or solution read
  // before this record.
  FObs.ObsTime.clear();
  FObs.ObsSolution.clear();
}

// Builds captions and values side by side; each caption must be added in the same order as its
// value, or the columns shift. Nothing reaches the report until WritePendingBaseTable.
void TGpsRawReport::PrepareBaseTable() {
  // A table still waiting here belongs to a base from which no point was reported, so it is
  // dropped. Without the option such tables pile up and are written together.
  if (Options.sections.onlyUsedBaseStations) FBases.PendingBaseTables.clear();
  // Geographic cells also appear without their option when the datum is not WGS84, while
  // geocentric cells need that datum.
  const bool geographic = Options.wgs84.geographic || !FJob.datumIsWgs84;
  const bool geocentric =
      (Options.wgs84.cartesian || Options.wgs84.increments) && FJob.datumIsWgs84;
  TBaseStationState::TPendingBaseTable table;
  // The height cell depends on plane coordinates, not on a height being known; the cell itself may
  // be empty.
  table.hasHeight = !FBases.BaseN.empty();
  std::string& header = table.captions;
  std::string& values = table.values;
  header = FMsg.TDmsgNr;
  AppendCell(values, TColumn::PointName, FBases.BaseName);
  if (!CollectorSurvX) {
    if (Options.pointColumns.date) {
      AppendCaption(header, TColumn::Date, FMsg.msgDate);
      AppendCell(values, TColumn::Date, FDates.current);
    }
    AppendCaption(header, TColumn::Time, FMsg.msgTime);
    AppendCell(values, TColumn::Time, FBases.BaseTime);
  }
  if (geographic) {
    header += GeographicHeader();
    values += GeographicValues(FBases.BaseLat, FBases.BaseLon, FBases.BaseHeight);
  }
  if (geocentric) {
    header += GeocentricHeader();
    values += GeocentricValues(FBases.BaseX, FBases.BaseY, FBases.BaseZ);
  }
  if (table.hasHeight) {
    header += PlaneHeader();
    AppendCell(values, TColumn::PlaneX, FormatNumText(FBases.BaseN, FNumbers.planeDecimals));
    AppendCell(values, TColumn::PlaneY, FormatNumText(FBases.BaseE, FNumbers.planeDecimals));
    // Kept apart from the values because it may still change; it is added last, so no cell may
    // follow the plane ones.
    table.heightText = FBases.BaseTableH;
    table.heightAwaitingSeparation = FBases.BaseHeightAwaitingSeparation;
  }
  FBases.PendingBaseTables.push_back(std::move(table));
}

void TGpsRawReport::WritePendingBaseTable() {
  if (FBases.PendingBaseTables.empty()) return;
  // Comes after the empty check, so an open section is not closed when no table waits.
  EndSection();
  const TReportRenderer& renderer = Renderer();
  for (const TBaseStationState::TPendingBaseTable& table : FBases.PendingBaseTables) {
    // The title stands as it is, without a line break of its own in HTML.
    FReportSL.push_back(Title(Esc(FMsg.msgRpBaseSt)));
    FReportSL.push_back(TableOpen() + Row(table.captions));
    std::string row;
    renderer.BeginRow(row);
    row += table.values;
    if (table.hasHeight) {
      if (table.heightAwaitingSeparation) {
        // A height still waiting for the separation shows as an empty cell; in plain text
        // the cell is its text and a blank, without the column's room.
        const std::optional<std::string> height = BaseTableHeightText(
            *table.heightAwaitingSeparation, FBases.LastGeoidSep, FNumbers.heightDecimals);
        renderer.AppendCell(row, {TCellKind::Text, height.value_or(std::string()), 1});
      } else {
        AppendCell(row, TColumn::PlaneH, table.heightText);
      }
    }
    renderer.EndRow(row);
    renderer.EndTableOnRow(row);
    FReportSL.push_back(row);
  }
  FBases.PendingBaseTables.clear();
}

// Adds the vector from the current base to a point to the export rows, and the base's own row
// once. The first point to get here also settles the coordinate system for the run, which the
// base's plane coordinates may depend on.
void TGpsRawReport::RecordVector(const std::string& pointName, double x, double y) {
  if (!FJob.datumIsWgs84 || !FBases.BaseSeen || FRecognizedCS.Failed()) return;
  if (FRecognizedCS.Pending()) {
    const std::string name = RecognizeSystem(x, y);
    // Only a system with "2000" in its name is accepted; any other result marks recognition as
    // failed, and later points leave at the first test.
    if (name.find("2000") == std::string::npos) {
      FRecognizedCS.Fail();
      return;
    }
    FRecognizedCS.Recognise(name);
    // Both systems must be set before GeodeticToGrid below, which converts the base with them.
    FSystems.SetInputSystem(name, false);
    FSystems.SetOutputSystem(name, false);
  }
  // The results are stored as text with 3 decimals, so the differences below start from the
  // rounded base coordinates that the base row also carries.
  if (FBases.BaseN.empty() || FBases.BaseE.empty()) {
    const TGridPoint grid = FSystems.GeodeticToGrid(FBases.BaseLatDeg, FBases.BaseLonDeg);
    FBases.BaseN = FormatFixedExt(3, grid.N);
    FBases.BaseE = FormatFixedExt(3, grid.E);
  }
  // Splits a plane error evenly over both axes: 0.014 / 1.414 gives 0.010 for each. If just one of
  // the two is missing, both are replaced, so they come from one source.
  if ((FObs.ObsRMSN.empty() || FObs.ObsRMSE.empty()) && !FObs.ObsRMS2D.empty()) {
    FObs.ObsRMSN = FObs.ObsRMSE = FormatFixed(3, StrToFloatLenient(FObs.ObsRMS2D) / std::sqrt(2.0));
  }
  const double baseX = FBases.BaseNNumber.Of(FBases.BaseN);
  const double baseY = FBases.BaseENumber.Of(FBases.BaseE);
  if (KeepExportRows)
    FVectorRows.push_back(
        {FBases.BaseName, pointName, x - baseX, y - baseY, FObs.ObsRMSN, FObs.ObsRMSE});
  // The flag spares the search for each further vector from this base. On a return to an earlier
  // base HandleBP has cleared it, and the search then keeps an equal row from being added twice.
  if (!FBases.BaseLineWritten) {
    TBaseRow base{FBases.BaseName, FBases.BaseN, FBases.BaseE};
    if (std::find(FBaseRows.begin(), FBaseRows.end(), base) == FBaseRows.end())
      FBaseRows.push_back(std::move(base));
    FBases.BaseLineWritten = true;
  }
}

}  // namespace kelvano

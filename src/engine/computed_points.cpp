// Points the field software computed (intersections, offsets, points on a line) or adjusted,
// and the comments that describe the computation. Shown only with CheckBoxCalcPts; computed
// and adjusted points join the point list.
#include <cmath>
#include <utility>
#include <vector>

#include "engine/gps_raw_report.h"
#include "infra/dms.h"
#include "infra/language.h"

namespace kelvano {

namespace {

// Reports points that the field software computed or adjusted. HandleSP looks at the comments next
// to an SP record to find the method: a record without one goes to the catalog, and the others
// become a table row and an entry in FPoints. HandleGR prints adjusted coordinates and writes them
// over the first FPoints entry of that name. HandleOF and CommentComputedPoints print the
// measurements and auxiliary points behind a computation. FMode holds the kind of the open table,
// so records of one kind that follow each other share a heading and a header row.
enum class TComputedKind { None, Trilateration, TwoDistances, AlongLine, Orthogonal, Intersection };

using TReplacements = std::vector<std::pair<std::string, std::string>>;

// The pairs are applied in list order, each to the result of the one before. A longer key must
// therefore stand before a shorter key that it contains, and a later key can also match text that
// an earlier pair inserted.
std::string ApplyReplacements(std::string text, const TReplacements& replacements) {
  for (const auto& [from, to] : replacements) text = ReplaceAll(text, from, to);
  return text;
}

// Whether a word ends in a decimal number ("10.500", "Odl.=10.500").
bool EndsInDecimalNumber(std::string_view word) {
  // Only the part after the last "=" is tested, as the letters of a label would otherwise rule the
  // word out. A number must contain a point, so "100" or a point named "P10" does not qualify and
  // keeps its zeros.
  const std::size_t equals = word.rfind('=');
  const std::string_view number = word.substr(equals == std::string_view::npos ? 0 : equals + 1);
  return number.find('.') != std::string_view::npos &&
         number.find_first_not_of("0123456789.-") == std::string_view::npos;
}

// Drops the last "0" of each decimal number followed by a blank ("10.500 " -> "10.50 "); point
// names and other words keep their zeros.
std::string ShortenDecimals(const std::string& text) {
  std::string out;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(' ', start);
    std::string word = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // The last word has no blank after it and is returned unchanged: "10.500 10.500" gives "10.50
    // 10.500".
    if (end == std::string::npos) return out + word;
    // The number test must come first: two blanks in a row give an empty word, which fails the
    // test, so back() is never called on it.
    if (EndsInDecimalNumber(word) && word.back() == '0') word.pop_back();
    out += word + ' ';
    start = end + 1;
  }
}

// The value after "key=" up to the next ";" (empty when missing).
std::string ListValue(const std::string& list, const std::string& key) {
  // In ";AziRefPt=7;x" the key is found at 1, the value starts at 1 + 8 + 1 = 10 and ends before
  // the next ";", giving "7".
  const std::size_t at = list.find(key + "=");
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size() + 1;
  const std::size_t end = list.find(';', from);
  return list.substr(from, end == std::string::npos ? std::string::npos : end - from);
}

double PackedDegrees(std::string_view packed) {
  try {
    return ParseDms(Trim(packed));
  } catch (const std::exception&) {
    // Text that ParseDms rejects counts as 0, so the exception does not leave the section being
    // written.
    return 0;
  }
}

}  // namespace

void TGpsRawReport::HandleOF(const std::string& line) {
  if (!Options.sections.computedPoints) return;
  const std::pair<const char*, std::string> values[] = {
      {"HD", Tr("msgDistance", "Odległość")},
      {"AZ", Tr("msgAngleDeg", "Kąt (stopnie)")},
      {"CE", Tr("msgChangeElevation", "Zmiana wysokości")}};
  for (const auto& [field, label] : values) {
    const std::string value = Rw5Field(line, field);
    if (value.empty()) continue;
    // Value lines stand outside tables. The table is closed only once a value is found, so a
    // record without these fields leaves it open.
    CloseTable();
    AddValueLine(label, value);
  }
}

void TGpsRawReport::CommentComputedPoints(const std::string& line) {
  if (!Options.sections.computedPoints) return;
  if (StartsWith(line, "--Offset GPS by ")) {
    // The waiting base table and antenna height line belong to what came before, so they are
    // written ahead of the new heading.
    WritePendingBaseTable();
    WritePendingAntennaHeightLine();
    EndSection();
    // Drops the 16 characters of the prefix. A method that matches no entry keeps the wording of
    // the field software.
    const std::string method = ApplyReplacements(
        line.substr(16),
        {{"Intersection", Tr("msgIntersection", "wcięcie liniowe")},
         {"2 Point - Straight", Tr("msg2PointStraight", "punkt na prostej")},
         {"2 Point - Left", Tr("msg2PointLeft", "domiar w lewo")},
         {"2 Point - Right", Tr("msg2PointRight", "domiar w prawo")},
         {"Distance/Angle", Tr("msgDistanceAngle", "kąt/odległość")}});
    AddHeading(Text("msgPtCalcMet", "Obliczenie punktu, metoda:") + " " + Esc(method));
  } else if (StartsWith(line, "--Offset GPS,PN")) {
    // Rewrites the comment as an EP record, "--Offset GPS,PN12" becoming "EP,PN12", and runs it
    // through HandleEP before the cells below read the position from FObs.
    const std::string record = "EP,PN" + line.substr(15);
    HandleEP(record);
    // Geocentric values and increments are given only when the datum is WGS84. If they are
    // requested with another datum, the geographic columns take their place.
    const bool geographic =
        Options.wgs84.geographic ||
        (!FJob.datumIsWgs84 && (Options.wgs84.cartesian || Options.wgs84.increments));
    const bool cartesian =
        (Options.wgs84.cartesian || Options.wgs84.increments) && FJob.datumIsWgs84;
    // Increments are differences from the base, so they need a base already seen; until then
    // geocentric values are shown. A request for full geocentric values also takes precedence over
    // increments.
    const bool increments = cartesian && !Options.wgs84.cartesian && FBases.BaseSeen;
    if (FMode != TOpenBlock::OffsetPoints) {
      FMode = TOpenBlock::OffsetPoints;
      std::string header;
      if (geographic) header += GeographicHeader();
      if (cartesian)
        header += (increments ? IncrementsHeader() : GeocentricHeader()) + Caption(TColumn::Last, "");
      AddLine(TableOpen() + Row(header));
    }
    std::string cells;
    if (geographic) cells += GeographicValues(FObs.ObsLat, FObs.ObsLon, FObs.ObsHeight);
    if (cartesian) {
      const TCartesian c =
          FSystems.GeodeticToCartesian(PackedDegrees(FObs.ObsLat), PackedDegrees(FObs.ObsLon),
                                       StrToFloatLenient(FObs.ObsHeight));
      const double X = static_cast<double>(c.X), Y = static_cast<double>(c.Y),
                   Z = static_cast<double>(c.Z);
      cells += increments ? IncrementsValues(X - FBases.BaseX, Y - FBases.BaseY, Z - FBases.BaseZ)
                          : GeocentricValues(X, Y, Z);
    }
    AppendCell(cells, TColumn::Last,
               "- " + ReplaceAll(Tr("msgAssistPt", "pomierzony punkt pomocniczy dla punktu %s"),
                                 "%s", Rw5Field(record, "PN")));
    AddLine(Row(cells));
  } else if (StartsWith(line, "--Adjustments: ")) {
    if (Contains(line, " Azi Ref North "))
      AddLine(Text("msgMeasAziRefNorth", "Pomierzono kąt względem północy (azymut)"));
    if (Contains(line, " Azi Ref Pt ")) {
      // The marker is replaced before the blanks, since it contains blanks itself. "--Adjustments:
      // Azi Ref Pt 12 " becomes "--Adjustments:;AziRefPt=12;", so the name ends at the blank that
      // followed it.
      const std::string list = ReplaceAll(ReplaceAll(line, " Azi Ref Pt ", ";AziRefPt="), " ", ";");
      CloseTable();
      AddLine(ReplaceAll(Text("msgMeasAziRefPt", "Pomierzono kąt względem punktu %s"), "%s",
                         Esc(ListValue(list, "AziRefPt"))));
    }
    if (Contains(line, "Vertical Offset: ")) {
      // Blanks are left alone here, so the value runs to the next ";" or the end of the line and
      // is trimmed afterwards.
      const std::string list = ReplaceAll(line, "Vertical Offset: ", ";VertOffs=");
      const std::string value = Trim(ListValue(list, "VertOffs"));
      if (!value.empty()) {
        CloseTable();
        AddValueLine(Tr("msgVertOffs", "Różnica wysokości"), value);
      }
    }
  }
}

void TGpsRawReport::HandleSP(const std::string& line) {
  // Some methods are described in the line before the SP record and others in the line after it,
  // so both are fetched. The tests run in order and the first match decides.
  const std::string before(PreviousLine());
  const std::string after(NextLine());
  TComputedKind kind = TComputedKind::None;
  if (StartsWith(before, "--Trilateration: ") || StartsWith(before, "--Trilateracja: "))
    kind = TComputedKind::Trilateration;
  else if (StartsWith(after, "--OTWODIST, "))
    kind = TComputedKind::TwoDistances;
  else if (StartsWith(after, "--OLINE, "))
    kind = TComputedKind::AlongLine;
  else if (StartsWith(before, "--OrthogonalMetodOffset: "))
    kind = TComputedKind::Orthogonal;
  else if (StartsWith(before, "--LineIntersectionOffset: "))
    kind = TComputedKind::Intersection;
  // This must precede the section check: catalog points are collected even when computed points
  // are not reported. A point with a recognised method never enters the catalog here.
  if (kind == TComputedKind::None) return AddCatalogPoint(line);
  if (!Options.sections.computedPoints) return;

  const std::string nr = FMsg.msgNr;
  const std::string distance = Tr("msgDistance1", "Odl.");
  const std::string offset = Tr("msgOffset", "Domiar");
  const std::string right = Tr("msgRight", "Prawo"), left = Tr("msgLeft", "Lewo");
  // These defaults serve both trilateration and two distances, which therefore share one table;
  // the other kinds replace them below.
  TOpenBlock block = TOpenBlock::TrilateratedPoints;
  std::string title = Tr("msgTrilateration", "Punkty wcięte");
  std::string description;
  switch (kind) {
    case TComputedKind::Trilateration:
      // Labels are inserted before the decimals are shortened, so "HD10.500 " first becomes
      // "Odl.=10.500 " with the Polish text and then "Odl.=10.50 ".
      description = ShortenDecimals(ApplyReplacements(
          ReplaceAll(before, "--Trilateracja: ", "--Trilateration: "),
          {{"--Trilateration: ", ""}, {"PN", nr + "="}, {"HD", distance + "="}}));
      description = ApplyReplacements(description, {{"Right", right}, {"Left", left}});
      break;
    case TComputedKind::TwoDistances:
      description = ApplyReplacements(after, {{"--OTWODIST, ", ""},
                                              {"PT1:", nr + "1="},
                                              {"PT2:", nr + "2="},
                                              {"RIGHT", right},
                                              {"LEFT", left},
                                              {"DIST1:", distance + "1="},
                                              {"DIST2:", distance + "2="}});
      break;
    case TComputedKind::AlongLine:
      // A zero offset or height difference is removed together with its comma, before its bare key
      // gets a label. With the Polish texts, "ALONG:5.000, ACROSS:0.000, VERT:0.120" becomes
      // "Przedłużenie=5.000, Przewyższenie=0.120".
      description = ApplyReplacements(
          after, {{"--OLINE, ", ""},
                  {"PT1:", nr + "1="},
                  {"PT2:", nr + "2="},
                  {"ALONG:", Tr("msgExtension", "Przedłużenie") + "="},
                  {", ACROSS:0.000", ""},
                  {"ACROSS:", offset + "="},
                  {", VERT:0.000", ""},
                  {"VERT:", Tr("msgVerticalDistance", "Przewyższenie") + "="}});
      break;
    case TComputedKind::Orthogonal:
      description = ApplyReplacements(before, {{"--OrthogonalMetodOffset: ", ""},
                                               {"P1", nr + "1="},
                                               {"P2", nr + "2="},
                                               {"D1", distance + "="},
                                               {"D2", offset + "="}});
      break;
    case TComputedKind::Intersection:
      description = ApplyReplacements(before, {{"--LineIntersectionOffset: ", ""},
                                               {"P1", nr + "1="},
                                               {"P2", nr + "2="},
                                               {"P3", nr + "3="},
                                               {"P4", nr + "4="},
                                               {"D1", offset + " 1-2="},
                                               {"D2", offset + " 3-4="}});
      break;
    case TComputedKind::None:
      break;
  }
  if (kind == TComputedKind::AlongLine || kind == TComputedKind::Orthogonal) {
    block = TOpenBlock::OrthogonalOffsets;
    title = Tr("msgOffsetFrom2PointsAndDistanceOffset", "Domiary prostokątne");
  } else if (kind == TComputedKind::Intersection) {
    block = TOpenBlock::LineIntersections;
    title = Tr("msgOffsetFromIntersectionOfLines", "Przecięcie odcinków");
  }
  if (FMode != block) {
    EndSection();
    FMode = block;
    AddHeading(Esc(title));
    AddLine(TableOpen() +
            Row(FMsg.TDmsgNr + PlaneHeader() +
                Caption(TColumn::MeasurementData, Tr("msgMeasData", "Dane pomiarowe")) +
                FMsg.TDmsgCode));
  }

  tsppoint point;
  point.nr = Rw5Field(line, "PN");
  point.kod = Rw5Field(line, "--");
  point.x = StrToFloatLenient(Rw5Field(line, "N "));
  point.y = StrToFloatLenient(Rw5Field(line, "E "));
  const std::string el = Rw5Field(line, "EL");
  // The height is kept only if the record has one and FAntenna.unknown is not set. Otherwise
  // point.h stays empty, and CompareWithCatalog gives no height deviation for the point.
  const bool hasHeight = !FAntenna.unknown && !el.empty();
  if (hasHeight) point.h = StrToFloatLenient(el);
  // CompareWithCatalog selects points by this date when the control comparison is split by date.
  point.date = FDates.current;
  AddLine(Row(Cell(TColumn::PointName, point.nr) +
              PlaneValues(point.x, point.y, point.h.value_or(0), hasHeight) +
              Cell(TColumn::MeasurementData, description) + Cell(TColumn::Code, point.kod)));
  // Comes after the row is written, because the move may leave the name and code of the local
  // point empty. From here on HandleGR can find the point by name.
  FPoints.push_back(std::move(point));
}

void TGpsRawReport::HandleGR(const std::string& line) {
  if (!Options.sections.computedPoints) return;
  if (FMode != TOpenBlock::AdjustedPoints) {
    EndSection();
    FMode = TOpenBlock::AdjustedPoints;
    AddHeading(Text("msgRpAdjPt", "Wyrównane współrzędne punktów"));
    AddLine(TableOpen() + Row(FMsg.TDmsgNr + PlaneHeader() + FMsg.TDmsgCode));
  }
  const std::string name = Rw5Field(line, "PN");
  const std::string code = Rw5Field(line, "--");
  const double x = StrToFloatLenient(Rw5Field(line, "N "));
  const double y = StrToFloatLenient(Rw5Field(line, "E "));
  const std::string el = Rw5Field(line, "EL");
  // Stays empty without an EL field, which keeps a missing height apart from a height of 0.
  std::optional<double> h;
  if (!el.empty()) h = StrToFloatLenient(el);
  AddLine(Row(Cell(TColumn::PointName, name) + PlaneValues(x, y, h.value_or(0), h.has_value()) +
              Cell(TColumn::Code, code)));
  // Only the first entry of that name is updated, and its date is kept. The row above is written
  // even if no entry matches. An empty h also clears a height stored earlier, so the entry agrees
  // with the adjusted row, and a catalog comparison run afterwards uses the adjusted values.
  for (tsppoint& point : FPoints) {
    if (point.nr != name) continue;
    point.kod = code;
    point.x = x;
    point.y = y;
    point.h = h;
    break;
  }
}

}  // namespace kelvano

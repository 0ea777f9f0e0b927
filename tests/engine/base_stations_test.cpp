// Base stations and vectors in the report, and the pieces that make base records.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base_station.h"
#include "engine/rw5_reader.h"
#include "geodesy/grid_conversions.h"
#include "infra/dms.h"
#include "points_test_support.h"

namespace kelvano {
namespace {

using test::Cells;
using test::PointsFixture;
using test::RowOf;
using test::RunReport;

// Compares whole lines, so a table title counts only where it stands alone on its line, and a
// longer line that merely contains the text adds nothing. With one such title per table in a text
// report, the result is the number of base tables.
int CountLines(const TGpsRawReport& report, const std::string& text) {
  int n = 0;
  for (const std::string& line : report.ReportSL()) n += line == text ? 1 : 0;
  return n;
}

// The setup runs after the lines are loaded and before GenerateReport, so the options it changes
// are in force for the whole run. It is a plain function pointer, which only lambdas without
// captures convert to; null keeps the default options. The caller owns the returned report.
std::unique_ptr<TGpsRawReport> RunLines(const StringList& lines,
                                        void (*setup)(TGpsRawReport&) = nullptr) {
  auto report = std::make_unique<TGpsRawReport>();
  report->RawFileSL = TTextLines(lines);
  if (setup) setup(*report);
  report->GenerateReport();
  return report;
}

TEST(BaseTables, SameBaseWithinToleranceGivesOneTable) {
  struct Case {
    const char* secondLatitude;
    int tables;
  };
  // Latitudes are packed degrees, minutes and seconds: 52.1200300 is 52°12'00.3", 0.3 seconds from
  // the first base, while 52.1201000 is 52°12'01.0", a full second away. Name, longitude and
  // height are equal, so the latitude alone decides whether the second record opens another table.
  const Case cases[] = {{"52.1200300", 1}, {"52.1201000", 2}};
  for (const Case& c : cases) {
    // The point is measured after the second BP record, so unused bases have to be shown for the
    // first table to be counted as well.
    const auto report =
        RunLines({"BP,PNB1,LA52.1200000,LN21.0112000,HT150.000",
                  std::string("BP,PNB1,LA") + c.secondLatitude + ",LN21.0112000,HT150.000",
                  "EP,PN1,LA52.1200360,LN21.0112720,HT150.100,RH0.01,RV0.02,GM4",
                  "GS,PN1,N 5785163.228,E 7501380.996,EL110.100"},
                 [](TGpsRawReport& r) { r.Options.sections.onlyUsedBaseStations = false; });
    EXPECT_EQ(CountLines(*report, "Stacja bazowa GNSS"), c.tables) << c.secondLatitude;
  }
}

TEST(BaseTables, OtherNameAtTheSamePositionDependsOnTheCollector) {
  struct Case {
    const char* firstLine;
    int tables;
  };
  // The two BP records give different names to one position. For SurvCE the position decides and
  // the second record is taken for the first base; for FieldGenius the name decides and it gets a
  // table of its own.
  const Case cases[] = {{"--SurvCE Version 5", 1}, {"--FieldGenius 10", 2}};
  for (const Case& c : cases) {
    // FieldGenius writes decimal degrees.
    const bool fg = std::string(c.firstLine).find("FieldGenius") != std::string::npos;
    // 52.2 is the packed 52.1200000 (52 + 12/60) and 21.02 the packed 21.0112000 (21 + 1/60 +
    // 12/3600). Both cases thus describe the same spot and differ only in the collector and its
    // notation.
    const std::string la = fg ? "52.2" : "52.1200000";
    const std::string ln = fg ? "21.02" : "21.0112000";
    const auto report =
        RunLines({c.firstLine, "BP,PNB1,LA" + la + ",LN" + ln + ",HT150",
                  "BP,PNB2,LA" + la + ",LN" + ln + ",HT150",
                  "EP,PN1,LA" + la + ",LN" + ln + ",HT150,RH0.01,GM4",
                  "GS,PN1,N 5785152.098,E 7501367.325,EL110"},
                 [](TGpsRawReport& r) { r.Options.sections.onlyUsedBaseStations = false; });
    EXPECT_EQ(CountLines(*report, "Stacja bazowa GNSS"), c.tables) << c.firstLine;
  }
}

TEST(BaseTables, UnusedBaseIsNotShownWithTheOption) {
  // Nothing is measured between the two BP records, so B2 takes over before B1 has a point, and
  // the rover's latitude is that of B2 too.
  const StringList lines = {"BP,PNB1,LA52.1200000,LN21.0112000,HT150",
                            "BP,PNB2,LA52.1300000,LN21.0112000,HT150",
                            "EP,PN1,LA52.1300000,LN21.0112000,HT150,RH0.01,GM4",
                            "GS,PN1,N 5785152.098,E 7501367.325,EL110"};
  auto report = RunLines(lines);
  EXPECT_EQ(CountLines(*report, "Stacja bazowa GNSS"), 1);
  EXPECT_TRUE(RowOf(*report, "B1").empty());
  EXPECT_FALSE(RowOf(*report, "B2").empty());
  // Running the same lines with the option off brings B1 back, which proves that the first run
  // left it out because of the option and not because its record could not be read.
  report =
      RunLines(lines, [](TGpsRawReport& r) { r.Options.sections.onlyUsedBaseStations = false; });
  EXPECT_FALSE(RowOf(*report, "B1").empty());
}

TEST(BaseTables, SurvXBaseLosesItsPrefixAndItsStoredPoint) {
  const auto report = RunReport(PointsFixture("survx_base.rw5"));
  const StringList base = Cells(RowOf(*report, "12"));
  ASSERT_FALSE(base.empty());
  // SurvX tables have no time column: X, Y, Z, then x, y, h of the base's stored point.
  EXPECT_EQ(base[4], "5785152.098");
  EXPECT_EQ(base[6], "110.000");
  // The name with its prefix must be gone too, or the station would appear twice: once as a base
  // and once as a measured point.
  EXPECT_TRUE(RowOf(*report, "SBT-12").empty());
  // Only the measured point is left in the list. The size is asserted because the next line
  // indexes the list and would read past the end of an empty one.
  ASSERT_EQ(report->sppointlist().size(), 1u);
  EXPECT_EQ(report->sppointlist()[0].nr, "1");
  ASSERT_EQ(report->BaseRows().size(), 1u);
  EXPECT_EQ(report->MemoWinkalkBP()[0], "12 5785152.098 7501367.325");
}

TEST(BaseTables, HeightFilledOnceTheSeparationIsKnown) {
  const auto report = RunReport(PointsFixture("base_height_later.rw5"));
  const StringList base = Cells(RowOf(*report, "B1"));
  ASSERT_FALSE(base.empty());
  // 150.000 ellipsoidal minus the separation 40.000 of the base's first point.
  EXPECT_EQ(base.back(), "110.000");
  // A height that cannot be computed yet is held in the table line as a "[[" placeholder, and a
  // finished report must have replaced each of them.
  for (const std::string& line : report->ReportSL())
    EXPECT_EQ(line.find("[["), std::string::npos) << line;
}

// No point follows the base, so the separation is never learnt and the ellipsoidal 150.000 cannot
// be reduced. The record brings its own plane coordinates, which leaves the height as the one open
// cell. That cell must come out blank, showing neither the placeholder nor the ellipsoidal value.
TEST(BaseTables, OpenPlaceholderShowsAnEmptyCell) {
  for (const bool html : {false, true}) {
    // RunLines cannot be used here: a lambda that captures html does not convert to its function
    // pointer parameter.
    auto report = std::make_unique<TGpsRawReport>();
    report->Options.style.html = html;
    report->RawFileSL = {"BP,PNB1,LA52.1200000,LN21.0112000,HT150.000,N 5785152.098,E 7501367.325"};
    report->GenerateReport();
    // Still waiting: the table is written as an offset comment would write it.
    ASSERT_EQ(report->Bases().PendingBaseTables.size(), 1u);
    // The optional holds the ellipsoidal height still to be reduced. Its presence is asserted
    // first because the next line dereferences it, which is undefined for an empty optional.
    ASSERT_TRUE(report->Bases().PendingBaseTables.back().heightAwaitingSeparation.has_value());
    EXPECT_DOUBLE_EQ(*report->Bases().PendingBaseTables.back().heightAwaitingSeparation, 150.0);
    report->WritePendingBaseTable();
    // Writing the pending table puts it at the end of the report, so the last line is the base
    // row. In HTML the blank height is an &nbsp; cell; in text it leaves nothing behind, and the
    // easting becomes the last cell.
    const std::string row = report->ReportSL().back();
    EXPECT_EQ(row.find("[["), std::string::npos) << row;
    if (html)
      EXPECT_NE(row.find("<td>7501367.325</td><td>&nbsp;</td></tr></table>"), std::string::npos)
          << row;
    else
      EXPECT_EQ(Cells(row).back(), "7501367.325") << row;
  }
}

TEST(Vectors, VectorAndBaseLinesAfterRecognitionOfThe2000System) {
  const auto report = RunReport(PointsFixture("base_height_later.rw5"));
  // In the 2000 system the eastings begin with the zone number, so 7501367.325 lies in zone 7. The
  // vectors and base rows checked below are collected only once this system is recognised.
  EXPECT_EQ(report->RecognizedCS().Name(), "2000/7");
  ASSERT_EQ(report->VectorRows().size(), 1u);
  // The line reads base, point, the two plane differences and their precisions. Added to the base
  // coordinates checked below, 5785152.098 + 11.130 and 7501367.325 + 13.671 give the point
  // 5785163.228, 7501380.996.
  EXPECT_EQ(report->MemoWinkalk()[0], "B1 1 11.130 13.671 0.006 0.008");
  ASSERT_EQ(report->BaseRows().size(), 1u);
  EXPECT_EQ(report->MemoWinkalkBP()[0], "B1 5785152.098 7501367.325");
}

TEST(Vectors, PrecisionSplitFromRms2dAndBaseFromItsPosition) {
  // No plane coordinates for the base: they come from its position in the recognised system.
  const auto report = RunReport(PointsFixture("increments.rw5"));
  ASSERT_EQ(report->VectorRows().size(), 1u);
  // Zero differences mean that the point has the same plane position as its base. The single
  // horizontal error is shared equally between the axes, so that the squares of the two parts add
  // up to its square again.
  EXPECT_EQ(report->MemoWinkalk()[0], "B1 2 0.000 0.000 0.007 0.007");  // 0.010 / sqrt(2)
  EXPECT_EQ(report->MemoWinkalkBP()[0], "B1 5785163.228 7501380.996");
}

TEST(Vectors, NoVectorsOutsideThe2000System) {
  // The geographic positions are complete and valid, but N 500, E 300 fits no zone of the 2000
  // system. Recognition fails, and that alone keeps both lists empty.
  const auto report = RunLines({"BP,PNB1,LA52.1200000,LN21.0112000,HT150",
                                "EP,PN1,LA52.1200360,LN21.0112720,HT150.1,RH0.01,GM4",
                                "GS,PN1,N 500.000,E 300.000,EL110"});
  EXPECT_TRUE(report->RecognizedCS().Failed());
  EXPECT_TRUE(report->VectorRows().empty());
  EXPECT_TRUE(report->BaseRows().empty());
}

// --- Pieces.

TEST(BasePieces, ParseDmsText) {
  struct Case {
    const char* text;
    double degrees;
  };
  // S and W make the angle negative, and the separators may be spaces, a UTF-8 degree sign or one
  // that was encoded twice (\xC3\x82\xC2\xB0). The literals are split after \xB0 because a hex
  // escape swallows the hex digits that follow it. Text without a hemisphere letter, with a part
  // missing or with fractional minutes gives 0, so a caller cannot tell unreadable text from a
  // true zero angle.
  const Case cases[] = {
      {"N52\xC2\xB0"
       "12'34.5\"",
       52 + 12 / 60.0 + 34.5 / 3600},
      {" S33 54 0 ", -(33 + 54 / 60.0)},
      {"W18\xC3\x82\xC2\xB0"
       "24'00.0\"",
       -(18 + 24 / 60.0)},
      {"E21  1  2.25", 21 + 1 / 60.0 + 2.25 / 3600},
      {"52.2", 0},
      {"N52 12", 0},
      {"N52 1.5 3", 0},
      {"", 0},
  };
  for (const Case& c : cases) EXPECT_NEAR(ParseDmsText(c.text), c.degrees, 1e-12) << c.text;
}

TEST(BasePieces, SameBaseTolerances) {
  TBaseStation base;
  base.BaseName = "B1";
  base.BaseLat = "52.1200000";
  base.BaseLon = "21.0112000";
  // Under the same name both angles may be off by 0.0000500 in packed form, which is half a second
  // or about 15 m of latitude; 0.0000600 is already too much.
  EXPECT_TRUE(IsSameBase(base, "B1", "52.1200500", "21.0111500", false));
  EXPECT_FALSE(IsSameBase(base, "B1", "52.1200600", "21.0112000", false));
  // A different name needs practically the same spot: 0.0000005, or 0.005 seconds, passes and
  // 0.0000010 does not. With the last argument true, even the close position no longer outweighs
  // the name.
  EXPECT_TRUE(IsSameBase(base, "B2", "52.1200005", "21.0112000", false));
  EXPECT_FALSE(IsSameBase(base, "B2", "52.1200005", "21.0112000", true));
  EXPECT_FALSE(IsSameBase(base, "B2", "52.1200010", "21.0112000", false));
}

TEST(BasePieces, WaitingHeightResolvesOrStaysEmpty) {
  // The table keeps the height as it rounds it (3 decimals), then shows it with the run's.
  const double kept = BaseHeightForLaterSeparation(150.00049);
  EXPECT_DOUBLE_EQ(kept, 150.0);
  EXPECT_EQ(BaseTableHeightText(kept, 40.0, 3), "110.000");
  // 99.5 - 40.25 = 59.25, written with the two decimals asked for here, not the three used to keep
  // the height.
  EXPECT_EQ(BaseTableHeightText(BaseHeightForLaterSeparation(99.5), 40.25, 2), "59.25");
  // An unknown separation gives no text at all instead of an empty one, so the caller can tell
  // that the height is still open.
  EXPECT_EQ(BaseTableHeightText(kept, std::nullopt, 3), std::nullopt);
}

TEST(BasePieces, OffsetMarkerAboveAGpsRecord) {
  // The index is the zero-based line of the GPS record. Going up from 3, the comment at 2 is
  // passed over and the OF record at 1 is found.
  const TTextLines offset = {"JB,NMa", "OF,AR0,ZE90,SD1", "--note", "GPS,PN1"};
  EXPECT_TRUE(HasOffsetMarkerAbove(offset, 3));
  // The offset at index 1 belongs to the GS record below it. Carried past that record, it would
  // deny the plain point at index 4 a base of its own.
  const TTextLines plain = {"JB,NMa", "--Offset GPS,x", "GS,PN0", "--note", "GPS,PN1"};
  EXPECT_FALSE(HasOffsetMarkerAbove(plain, 4));  // the scan stops at the first record
  const TTextLines top = {"OF,AR0", "GPS,PN1"};
  EXPECT_FALSE(HasOffsetMarkerAbove(top, 1));  // never above the second line
}

// Has the signature of the field reader that BaseRecordFromRoverVector calls back. The first
// parameter is a context pointer, unused here, so the calls below pass nullptr for it.
std::string PlainField(const void*, std::string_view line, std::string_view prefix) {
  return GetRw5Value(line, prefix);
}

TEST(BasePieces, BaseFromRoverAndVector) {
  TCoordinateSystems cs;
  cs.SetInputSystem("1992", false);
  cs.SetOutputSystem("1992", false);
  const std::string gps = "GPS,PN1,LA52.1200000,LN21.0112000,HT150.000";
  // G1 has to stand three lines below the GPS record at index 1, with at least one more line after
  // it. The GS record fills that last place, so dropping it is enough to lose the base.
  const StringList lines = {"JB,NMa", gps, "--a", "--b", "G1,BPB7,DX10.000,DY-20.000,DZ5.000",
                            "GS,PN1"};
  const std::optional<std::string> bp =
      BaseRecordFromRoverVector(TTextLines(lines), 1, gps, "", &PlainField, nullptr, cs);
  ASSERT_TRUE(bp.has_value());
  EXPECT_EQ(bp->substr(0, 8), "BP,PNB7,");
  // Back to geocentric: the base is the rover minus the vector.
  const double lat = ParseDms(GetRw5Value(*bp, "LA"));
  const double lon = ParseDms(GetRw5Value(*bp, "LN"));
  const double h = StrToFloatLenient(GetRw5Value(*bp, "EL"));
  const TCartesian base = cs.GeodeticToCartesian(lat, lon, h);
  const TCartesian rover = cs.GeodeticToCartesian(52.2, 21.02, 150.0);
  // The sign matters: rover minus base must give back DX, DY and DZ, and a base made by adding the
  // vector would yield -10 here. The tolerance of 1e-3 leaves room for the rounding of the angles
  // and height in the record text.
  EXPECT_NEAR(static_cast<double>(rover.X - base.X), 10.0, 1e-3);
  EXPECT_NEAR(static_cast<double>(rover.Y - base.Y), -20.0, 1e-3);
  EXPECT_NEAR(static_cast<double>(rover.Z - base.Z), 5.0, 1e-3);
  // No base: too few lines after, a beta firmware, or no G1 in its place.
  EXPECT_FALSE(BaseRecordFromRoverVector(TTextLines(StringList(lines.begin(), lines.end() - 1)), 1, gps, "",
                                         &PlainField, nullptr, cs));
  EXPECT_FALSE(BaseRecordFromRoverVector(TTextLines(lines), 1, gps, "SurvCE beta 6", &PlainField, nullptr, cs));
  StringList noG1 = lines;
  noG1[4] = "--G1";
  EXPECT_FALSE(BaseRecordFromRoverVector(TTextLines(noG1), 1, gps, "", &PlainField, nullptr, cs));
}

TEST(BasePieces, BaseFromStatistics) {
  const std::string line =
      "--GPS Statistics Obs=5,SVMin=9,RefID=REF1,RefLat=N52\xC2\xB0"
      "12'00.0\","
      "RefLon=E21\xC2\xB0"
      "01'12.0\",RefHgt=150.25";
  const std::optional<std::string> bp = BaseRecordFromStatistics(line, "");
  ASSERT_TRUE(bp.has_value());
  // The angles turn into decimal degrees: 52 + 12/60 = 52.2 and 21 + 1/60 + 12/3600 = 21.02.
  // Cutting at ",--" leaves the trailing comment out of the comparison.
  EXPECT_EQ(bp->substr(0, bp->find(",--")), "BP,PNREF1,LA52.200000000,LN21.020000000,HT150.25");
  EXPECT_FALSE(BaseRecordFromStatistics(line, "REF1"));  // the current base
  EXPECT_FALSE(BaseRecordFromStatistics("--GPS Statistics RefID=R,RefLat=bad", ""));
}

TEST(BasePieces, StatisticsBaseInAFieldGeniusReport) {
  // There is no BP record, so the statistics comment is the only source of the base. It has to
  // take effect before the EP and GS records, or the vector would have no start.
  const auto report = RunLines(
      {"--FieldGenius 10",
       "--GPS Statistics Obs=5,SVMin=9,Solution=Fixed,RefID=REF1,RefLat=N52\xC2\xB0"
       "12'00.0\","
       "RefLon=E21\xC2\xB0"
       "01'12.0\",RefHgt=150.25",
       "EP,PN1,LA52.2,LN21.02,HT150.25,RH0.01", "GS,PN1,N 5785152.098,E 7501367.325,EL110"});
  const StringList base = Cells(RowOf(*report, "REF1"));
  ASSERT_FALSE(base.empty());
  EXPECT_EQ(report->VectorRows().size(), 1u);
  EXPECT_EQ(report->MemoWinkalk()[0].substr(0, 7), "REF1 1 ");
  // The epochs and satellites of the same comment; its solution went with the base record
  // the comment became (a base record empties the pending solution and time).
  const StringList point = Cells(RowOf(*report, "1"));
  ASSERT_EQ(point.size(), 10u) << RowOf(*report, "1");
  EXPECT_EQ(point[7], "5");
  EXPECT_EQ(point[8], "9");
}

}  // namespace
}  // namespace kelvano

namespace kelvano {
namespace {

TEST(BaseRecords, BaseMadeFromARoverAndItsVector) {
  // G1 stands three lines below the GPS record and a line follows it, as deriving a base requires.
  // The GS record is commented out, yet the point and its vector are still produced.
  const StringList lines = {"JB,NMg1",
                            "GPS,PN1,LA52.1200360,LN21.0112720,HT150.100",
                            "--GS,PN1,N 5785163.228,E 7501380.996,EL110.100",
                            "--comment",
                            "G1,BPBASE9,DX-10.000,DY5.000,DZ2.000",
                            "--end"};
  const auto report = RunLines(lines, [](TGpsRawReport& r) { r.Options.wgs84.geographic = true; });
  EXPECT_FALSE(RowOf(*report, "BASE9").empty());
  ASSERT_EQ(report->sppointlist().size(), 1u);
  // The point is the base plus the vector: increments equal the G1 differences.
  const StringList point = Cells(RowOf(*report, "1"));
  ASSERT_GE(point.size(), 7u);
  EXPECT_EQ(point[4], "-10.000");
  EXPECT_EQ(point[5], "5.000");
  EXPECT_EQ(point[6], "2.000");
  ASSERT_EQ(report->VectorRows().size(), 1u);
  EXPECT_EQ(report->MemoWinkalk()[0].substr(0, 8), "BASE9 1 ");
}

TEST(BaseRecords, NoBaseForAnOffsetPoint) {
  // The marker goes above the GPS record, so G1 keeps its distance of three lines and the marker
  // is what prevents the base. Without a base there is no vector either.
  const StringList lines = {"JB,NMg1",
                            "--Offset GPS,PN1",
                            "GPS,PN1,LA52.1200360,LN21.0112720,HT150.100",
                            "--GS,PN1,N 5785163.228,E 7501380.996,EL110.100",
                            "--comment",
                            "G1,BPBASE9,DX-10.000,DY5.000,DZ2.000",
                            "--end"};
  const auto report = RunLines(lines);
  EXPECT_TRUE(RowOf(*report, "BASE9").empty());
  EXPECT_TRUE(report->VectorRows().empty());
}

TEST(BaseRecords, BaseNamedByALaterComment) {
  // The BP records carry no PN field, so their names have to wait for the marker comment that
  // comes after them.
  const StringList lines = {"BP,LA52.1200000,LN21.0112000,HT150.000",
                            "--Base ID read at rover: REF77",
                            "EP,PN1,LA52.1200360,LN21.0112720,HT150.1,RH0.01,GM4",
                            "GS,PN1,N 5785163.228,E 7501380.996,EL110.1",
                            "BP,LA52.1300000,LN21.0112000,HT150.000",
                            "BP,LA52.1400000,LN21.0112000,HT150.000",
                            "--Base ID read at rover: REF78",
                            "EP,PN2,LA52.1400360,LN21.0112720,HT150.1,RH0.01,GM4",
                            "GS,PN2,N 5785163.228,E 7501380.996,EL110.1"};
  const auto report =
      RunLines(lines, [](TGpsRawReport& r) { r.Options.sections.onlyUsedBaseStations = false; });
  EXPECT_FALSE(RowOf(*report, "REF77").empty());
  // Both later bases take the next marker's name; the second one at another position is
  // another base under the same name.
  EXPECT_EQ(CountLines(*report, "Stacja bazowa GNSS"), 3);
  // Three tables but two base rows: no point is measured between the BP record at 52.13 and the
  // one at 52.14.
  ASSERT_EQ(report->BaseRows().size(), 2u);
  EXPECT_EQ(report->MemoWinkalkBP()[0].substr(0, 6), "REF77 ");
  EXPECT_EQ(report->MemoWinkalkBP()[1].substr(0, 6), "REF78 ");
}

TEST(BaseRecords, BaseTimeFromTheReceiverOrThePendingObservation) {
  // BT gives B1 its time. The EP record of point 2 has no GS record after it, so its observation
  // is still pending when the BP record of B2 arrives, and its TM value becomes the time of B2.
  const StringList lines = {"RG,BT09:00:00",
                            "BP,PNB1,LA52.1200000,LN21.0112000,HT150.000",
                            "EP,PN1,LA52.1200360,LN21.0112720,HT150.1,RH0.01,TM09:30:00,GM4",
                            "GS,PN1,N 5785163.228,E 7501380.996,EL110.1",
                            "EP,PN2,LA52.1300000,LN21.0112720,HT150.1,RH0.01,TM10:00:00,GM4",
                            "BP,PNB2,LA52.1300000,LN21.0112000,HT150.000",
                            "EP,PN3,LA52.1300360,LN21.0112720,HT150.1,RH0.01,TM10:30:00,GM4",
                            "GS,PN3,N 5785163.228,E 7501380.996,EL110.1"};
  const auto report = RunLines(lines);
  EXPECT_EQ(Cells(RowOf(*report, "B1"))[1], "09:00:00");
  // The second base does not inherit the first one's time.
  EXPECT_EQ(Cells(RowOf(*report, "B2"))[1], "10:00:00");
}

}  // namespace
}  // namespace kelvano

namespace kelvano {
namespace {

TEST(BaseRecords, CommentedCoordinateLineOfTheBaseIsNotAMeasuredPoint) {
  // The commented GS record carries the name of the base just read, so its coordinates go to the
  // base row and no point is made from it.
  const StringList lines = {"--SurvCE Version 6",
                            "BP,PNB1,LA52.1200000,LN21.0112000,EL150.000",
                            "--GS,PNB1,N 5785152.098,E 7501367.325,EL110.000,--Base",
                            "EP,PN1,LA52.1200360,LN21.0112720,HT150.1,RH0.01,GM4",
                            "GS,PN1,N 5785163.228,E 7501380.996,EL110.1"};
  const auto report = RunLines(lines);
  ASSERT_EQ(report->sppointlist().size(), 1u);
  EXPECT_EQ(report->sppointlist()[0].nr, "1");
  const std::string base = RowOf(*report, "B1");
  EXPECT_NE(base.find("5785152.098"), std::string::npos) << base;
  // 5785163.228 - 5785152.098 = 11.130 and 7501380.996 - 7501367.325 = 13.671, so the vector
  // starts from the commented coordinates. RH0.01 split over two axes gives 0.007 each.
  EXPECT_EQ(report->MemoWinkalk()[0], "B1 1 11.130 13.671 0.007 0.007");
}

}  // namespace
}  // namespace kelvano

namespace kelvano {
namespace {

TEST(BaseTables, HeightUsesTheSeparationOfTheGroundPoint) {
  // The rover's ellipsoidal height is that of its antenna, 2 m above the ground point.
  const auto report = RunLines({"BP,PNB1,LA52.1200000,LN21.0112000,HT150.000,N 5785152.098,E 7501367.325",
                                "LS,HR2.000",
                                "EP,PN1,LA52.1200360,LN21.0112720,HT152.100,RH0.01,GM4",
                                "GS,PN1,N 5785163.228,E 7501380.996,EL110.100"});
  const StringList base = Cells(RowOf(*report, "B1"));
  ASSERT_FALSE(base.empty());
  // The ground point is at 152.100 - 2.000 = 150.100, so the separation is 150.100 - 110.100 =
  // 40.000 and the base 150.000 - 40.000 = 110.000. Leaving out the rod height would give a
  // separation of 42.000 and a base at 108.000.
  EXPECT_EQ(base.back(), "110.000");
}

}  // namespace
}  // namespace kelvano

namespace kelvano {
namespace {

TEST(BasePieces, StatisticsBaseInAQuickGnssReport) {
  // QuickGNSS writes packed angles: the base made from the comment must be read as such.
  const auto report = RunLines(
      {"--QuickGNSS 2.1",
       "--GPS Statistics Obs=5,SVMin=9,Solution=Fixed,RefID=REF1,RefLat=N52\xC2\xB0"
       "12'00.0\","
       "RefLon=E21\xC2\xB0"
       "01'12.0\",RefHgt=150.25",
       "EP,PN1,LA52.1200000,LN21.0112000,HT150.25,RH0.01",
       "GS,PN1,N 5785152.098,E 7501367.325,EL110"});
  ASSERT_EQ(report->VectorRows().size(), 1u);
  // Base and rover are the same spot, hence the zero differences. Decimal 52.2 read as a packed
  // angle would mean 52°20' and move the base by many kilometres.
  EXPECT_EQ(report->MemoWinkalk()[0].substr(0, 19), "REF1 1 0.000 0.000 ");
}

}  // namespace
}  // namespace kelvano

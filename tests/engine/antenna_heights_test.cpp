// Antenna heights recorded in the file, the antenna-height line, and correction ranges.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>

#include "report_test_engine.h"
#include "support/temp_folder.h"

namespace kelvano {
namespace {

using test::CountContaining;
using test::TTestReportEngine;

// A point row of the test engine: name and height.
std::string PointRow(const char* name, const char* h) {
  // The expected row must match a whole report line, because `at` in the correction range test
  // compares lines for equality. The padding and the closing space are therefore part of the text.
  return PadText(name, 12) + " " + PadText(h, 8) + " ";
}

// The same height text goes into both the comment and the rod record. All points lie at 100.000,
// so a changed height in the results comes from the table: it reads as 100 + recorded height -
// corrected height.
StringList TenPoints(const char* recorded) {
  StringList lines = {"JB,NMa", std::string("--Entered Rover HR: ") + recorded + " m, Vertical",
                      "LS,HR" + std::string(recorded)};
  for (int i = 1; i <= 10; ++i)
    lines.push_back("GS,PN" + std::to_string(i) + ",N 1,E 1,EL100.000");
  return lines;
}

// Heights are compared as numbers: 2.0000 after 2.000 is no change, so it writes no second line
// and the stored text stays "2.000". A line for 2.0000 would also contain the searched text and
// raise the count to 2.
TEST(AntennaHeights, RepeatedHeightGivesOneLine) {
  TTestReportEngine engine;
  const StringList& report = engine.Generate({
      "--Entered Rover HR: 2.000 m", "LS,HR2.000", "GS,PN1,N 1,E 1,EL1",
      "--Entered Rover HR: 2.000 m", "LS,HR2.000", "GS,PN2,N 1,E 1,EL1",
      "LS,HR2.0000",  // same number, other text
  });
  EXPECT_EQ(CountContaining(report, "Wysokość anteny: 2.000"), 1);
  EXPECT_EQ(engine.Antenna().height, "2.000");
}

// The text after L1 is the offset 0.1052, and 2.1052 - 0.1052 = 2.0000. The height derived this
// way has four decimals, unlike one taken from a comment, which keeps its own text.
TEST(AntennaHeights, RodHeightMinusL1OffsetWhenNoCommentGivesIt) {
  TTestReportEngine engine;
  engine.Generate({"--Antenna Type: [A],L10.1052", "LS,HR2.1052", "GS,PN1,N 1,E 1,EL1"});
  EXPECT_EQ(engine.Antenna().height, "2.0000");
  EXPECT_EQ(CountContaining(engine.ReportSL(), "Wysokość anteny: 2.000"), 1);
}

// A height of 99 stands for an unknown one. The line then shows "-", and points after the record
// get no height at all rather than a wrong number; point 1, measured before it, keeps 5.0.
TEST(AntennaHeights, UnknownHeightLeavesHeightsEmpty) {
  TTestReportEngine engine;
  const StringList& report =
      engine.Generate({"GS,PN1,N 1,E 1,EL5", "AH,DCROVER,MA99", "GS,PN2,N 1,E 1,EL5"});
  EXPECT_EQ(CountContaining(report, "Wysokość anteny: -"), 1);
  ASSERT_EQ(engine.sppointlist().size(), 2u);
  EXPECT_EQ(engine.sppointlist()[0].h, 5.0);
  EXPECT_EQ(engine.sppointlist()[1].h, std::nullopt);
  EXPECT_TRUE(engine.Antenna().unknown);
}

// The two records without a number follow the one with 1.6, so accepting either would replace that
// height. The rod record that also carries an HI leaves the height at "0".
TEST(AntennaHeights, OtherDevicesAndNonNumbersAreIgnored) {
  TTestReportEngine engine;
  engine.Generate({"AH,DCBASE,MA1.5", "AH,DC2,MA1.6", "AH,MAabc", "AH,DCROVER,MA"});
  EXPECT_EQ(engine.Antenna().height, "1.6");
  TTestReportEngine totalStation;
  totalStation.Generate({"LS,HI1.550,HR1.300"});
  EXPECT_EQ(totalStation.Antenna().height, "0");
}

// The three records have an empty height, a height that is no number, and no HR field. The point
// after the record gives a changed height the chance to write a second line, so a count of 1 shows
// that nothing changed.
TEST(AntennaHeights, RodRecordWithoutAHeightChangesNothing) {
  for (const char* record : {"LS,HR", "LS,HRx", "LS,PN7"}) {
    TTestReportEngine engine;
    engine.Generate({"LS,HR2.000", "GS,PN1,N 1,E 1,EL1", record, "GS,PN2,N 1,E 1,EL1"});
    EXPECT_EQ(engine.Antenna().height, "2.0000") << record;
    EXPECT_EQ(CountContaining(engine.ReportSL(), "Wysokość anteny"), 1) << record;
  }
}

// The option drops the lines but not the tracking: the second rod record still moves the stored
// height to 1.5000.
TEST(AntennaHeights, ColumnOptionWritesNoLines) {
  TTestReportEngine engine;
  engine.Options.pointColumns.antennaHeight = true;
  engine.Generate({"LS,HR2.0", "GS,PN1,N 1,E 1,EL1", "LS,HR1.5", "GS,PN2,N 1,E 1,EL1"});
  EXPECT_EQ(CountContaining(engine.ReportSL(), "Wysokość anteny"), 0);
  EXPECT_EQ(engine.Antenna().height, "1.5000");
}

// Points 5 to 9, both ends included, were measured with 1.800 instead of 2.000, so their heights
// rise by 0.2 to 100.2. The report must show the corrected height before point 5 and the recorded
// one again between points 9 and 10.
TEST(AntennaHeights, CorrectionRangeRaisesHeightsAndShowsBothLines) {
  TAntennaHeightRows table;
  table.Rows = {{"1.800", "5", "9"}};
  TTestReportEngine engine;
  engine.AntennaHeightTable = &table;
  const StringList& report = engine.Generate(TenPoints("2.000"));
  ASSERT_EQ(engine.sppointlist().size(), 10u);
  for (int i = 0; i < 10; ++i) {
    // The list index is one less than the point name: 4 to 8 are points 5 to 9.
    const double expected = (i >= 4 && i <= 8) ? 100.2 : 100.0;
    EXPECT_NEAR(engine.sppointlist()[i].h.value(), expected, 1e-9) << "point " << i + 1;
  }
  // Gives the position of the first line equal to the text, or -1 when there is none.
  auto at = [&report](const std::string& line) {
    for (std::size_t i = 0; i < report.size(); ++i)
      if (report[i] == line) return static_cast<int>(i);
    return -1;
  };
  const int first = at("Wysokość anteny: 2.000");
  const int corrected = at("Wysokość anteny: 1.800");
  const int point4 = at(PointRow("4", "100.000"));
  const int point5 = at(PointRow("5", "100.200"));
  const int point9 = at(PointRow("9", "100.200"));
  const int point10 = at(PointRow("10", "100.000"));
  // A missing line has position -1 and would pass a "comes before" check, so the positions on the
  // left of such checks are tested first. A missing point 5 or 10 still fails, since no valid
  // position is below -1.
  ASSERT_GE(first, 0);
  ASSERT_GE(corrected, 0);
  ASSERT_GE(point4, 0);
  ASSERT_GE(point9, 0);
  EXPECT_LT(point4, corrected);
  EXPECT_LT(corrected, point5);
  // The restored line has the same text as the first one, which `at` would find instead, so the
  // scan starts at point 9.
  int restored = -1;
  for (int i = point9; i < static_cast<int>(report.size()); ++i)
    if (report[i] == "Wysokość anteny: 2.000") restored = i;
  EXPECT_GT(restored, point9);
  EXPECT_LT(restored, point10);
  EXPECT_EQ(CountContaining(report, "Wysokość anteny"), 3);
  EXPECT_EQ(engine.Antenna().height, "2.000");
  // Once the range is over the correction is back to 0 and the engine waits for a next range,
  // although the table has no more rows.
  EXPECT_TRUE(engine.Antenna().rangeWaiting);
  EXPECT_EQ(engine.Antenna().correction, 0);
}

TEST(AntennaHeights, OnePointRangesInTableOrder) {
  TAntennaHeightRows table;
  table.Rows = {{"1.900", "3", ""}, {"2.100", "7", ""}};
  TTestReportEngine engine;
  engine.AntennaHeightTable = &table;
  engine.Generate(TenPoints("2.000"));
  const double expected[] = {100, 100, 100.1, 100, 100, 100, 99.9, 100, 100, 100};
  for (int i = 0; i < 10; ++i)
    EXPECT_NEAR(engine.sppointlist()[i].h.value(), expected[i], 1e-9) << "point " << i + 1;
  // Table rows count from 1, so 3 is one past the last of the two rows, and no boundary point is
  // left to wait for.
  EXPECT_EQ(engine.Antenna().tableRow, 3);
  EXPECT_TRUE(engine.Antenna().boundaryPoint.empty());
}

// Rows are used strictly in table order. No point is named X, so the row for point 2 does not get
// its turn and the heights stay exactly 100.
TEST(AntennaHeights, RangeWhoseStartNeverComesKeepsLaterRowsWaiting) {
  TAntennaHeightRows table;
  table.Rows = {{"1.900", "X", ""}, {"2.100", "2", ""}};
  TTestReportEngine engine;
  engine.AntennaHeightTable = &table;
  engine.Generate(TenPoints("2.000"));
  for (const tsppoint& p : engine.sppointlist()) EXPECT_EQ(p.h, 100.0) << p.nr;
}

// The correction is the recorded height minus the table's, worked out anew when the recorded one
// changes: 2.0 - 1.8 = 0.2 for point 1, then 2.5 - 1.8 = 0.7 for points 2 and 3. Point 4 lies
// after the range and has none.
TEST(AntennaHeights, RecordedChangeInsideARangeMovesTheCorrection) {
  TAntennaHeightRows table;
  table.Rows = {{"1.800", "1", "3"}};
  TTestReportEngine engine;
  engine.AntennaHeightTable = &table;
  engine.Generate({"LS,HR2.000", "GS,PN1,N 1,E 1,EL100", "LS,HR2.500", "GS,PN2,N 1,E 1,EL100",
                   "GS,PN3,N 1,E 1,EL100", "GS,PN4,N 1,E 1,EL100"});
  EXPECT_NEAR(engine.sppointlist()[0].h.value(), 100.2, 1e-9);
  EXPECT_NEAR(engine.sppointlist()[1].h.value(), 100.7, 1e-9);
  EXPECT_NEAR(engine.sppointlist()[2].h.value(), 100.7, 1e-9);
  EXPECT_NEAR(engine.sppointlist()[3].h.value(), 100.0, 1e-9);
  EXPECT_EQ(engine.Antenna().height, "2.5000");  // the recorded height is back in force
  // The height in force stays 1.800 through the recorded change, so its line is not repeated.
  EXPECT_EQ(CountContaining(engine.ReportSL(), "Wysokość anteny: 1.800"), 1);
}

// An empty height in the first row switches off the whole table, not just that row; otherwise the
// second row would lift points 5 to 9 to 100.2.
TEST(AntennaHeights, EmptyFirstHeightDisablesEveryRange) {
  TAntennaHeightRows table;
  table.Rows = {{"", "1", "2"}, {"1.800", "5", "9"}};
  TTestReportEngine engine;
  engine.AntennaHeightTable = &table;
  engine.Generate(TenPoints("2.000"));
  for (const tsppoint& p : engine.sppointlist()) EXPECT_EQ(p.h, 100.0) << p.nr;
  EXPECT_TRUE(engine.Antenna().boundaryPoint.empty());
}

// The template asks for the report body twice. A table position kept from the first run would
// already be past the only row, and the second body would lack the 1.800 line.
TEST(AntennaHeights, EveryBodyRunStartsAfresh) {
  TAntennaHeightRows table;
  table.Rows = {{"1.800", "5", "9"}};
  TTestReportEngine engine;
  engine.AntennaHeightTable = &table;
  engine.Generate(TenPoints("2.000"), {"$REPORT", "$REPORT"});
  EXPECT_EQ(CountContaining(engine.ReportSL(), "Wysokość anteny: 1.800"), 2);
  EXPECT_NEAR(engine.sppointlist()[4].h.value(), 100.2, 1e-9);
}

// The heights of the points a full report of `lines` reports, by name.
std::map<std::string, std::optional<double>> ReportedHeights(const StringList& lines,
                                                             const TAntennaHeightTable& table,
                                                             double maxRms2d = 1e20) {
  // Quality control runs here, so a point over the limit is missing from the map, which differs
  // from being present with an empty height. The default limit is high enough to let ordinary
  // points through.
  TGpsRawReport engine;
  engine.AntennaHeightTable = &table;
  engine.Exclusion.MaxRMS2D = maxRms2d;
  engine.RawFileSL = TTextLines(lines);
  engine.GenerateReport();
  // Keyed by name, because a point left out shifts the list positions of those after it.
  std::map<std::string, std::optional<double>> heights;
  for (const tsppoint& p : engine.sppointlist()) heights[p.nr] = p.h;
  return heights;
}

// Points 1..8 recorded with 2.000 m, at EL 100; the points named in `bad` with an RMS2D
// that quality control rejects.
StringList EightPoints(const std::set<int>& bad) {
  StringList lines = {"JB,NMa", "LS,HR2.000"};
  for (int i = 1; i <= 8; ++i) {
    const std::string name = std::to_string(i);
    // The cases below use a limit of 0.03, so 0.090 is rejected and 0.010 passes.
    lines.push_back("EP,PN" + name + ",RH" + (bad.count(i) ? "0.090" : "0.010"));
    lines.push_back("GS,PN" + name + ",N 1,E 1,EL100.000");
  }
  return lines;
}

// Range boundaries are matched against the measured points, before or regardless of their
// rejection. Were a rejected point skipped, a range ending at it would run on, and one starting at
// it would block the rows after it.
TEST(AntennaHeights, PointLeftOutByQualityControlStillBoundsItsRange) {
  const struct Case {
    const char* what;
    std::vector<TAntennaHeightRow> rows;
    std::set<int> bad;
    std::map<std::string, double> heights;
  } cases[] = {
      {"the last point of the range left out",
       {{"1.800", "3", "5"}},
       {5},
       {{"1", 100}, {"2", 100}, {"3", 100.2}, {"4", 100.2}, {"6", 100}, {"7", 100}, {"8", 100}}},
      {"the first point of the range left out",
       {{"1.800", "3", "5"}},
       {3},
       {{"1", 100}, {"2", 100}, {"4", 100.2}, {"5", 100.2}, {"6", 100}, {"7", 100}, {"8", 100}}},
      {"a one-point range left out: the next range still applies",
       {{"1.900", "3", ""}, {"2.100", "6", ""}},
       {3},
       {{"1", 100}, {"2", 100}, {"4", 100}, {"5", 100}, {"6", 99.9}, {"7", 100}, {"8", 100}}},
  };
  for (const Case& c : cases) {
    TAntennaHeightRows table;
    table.Rows = c.rows;
    const std::map<std::string, std::optional<double>> heights =
        ReportedHeights(EightPoints(c.bad), table, 0.03);
    // Seven heights from eight points confirm that the bad point really was left out.
    ASSERT_EQ(heights.size(), c.heights.size()) << c.what;
    for (const auto& [name, h] : c.heights)
      EXPECT_NEAR(heights.at(name).value(), h, 1e-9) << c.what << ", point " << name;
  }
}

// Without a recorded height there is nothing to correct from, so points 2 and 3 stay empty inside
// the first range. Point 4 is corrected again once 2.000 returns. The second range does not supply
// a height for 6 and 7, and 8 stays empty after it.
TEST(AntennaHeights, UnknownRecordedHeightInsideARangeLeavesHeightsEmpty) {
  TAntennaHeightRows table;
  table.Rows = {{"1.800", "1", "4"}, {"1.800", "6", "7"}};
  const std::map<std::string, std::optional<double>> heights = ReportedHeights(
      {"LS,HR2.000", "GS,PN1,N 1,E 1,EL100", "LS,HR99", "GS,PN2,N 1,E 1,EL100",
       "GS,PN3,N 1,E 1,EL100", "LS,HR2.000", "GS,PN4,N 1,E 1,EL100", "GS,PN5,N 1,E 1,EL100",
       // The recorded height is already unknown when the second range starts.
       "AH,DCROVER,MA99", "GS,PN6,N 1,E 1,EL100", "GS,PN7,N 1,E 1,EL100", "GS,PN8,N 1,E 1,EL100"},
      table);
  const std::optional<double> none;
  const std::map<std::string, std::optional<double>> expected = {
      {"1", 100.2}, {"2", none}, {"3", none}, {"4", 100.2},
      {"5", 100},   {"6", none}, {"7", none}, {"8", none}};
  for (const auto& [name, h] : expected) {
    // Checked first because reading the value of an empty optional is not allowed.
    ASSERT_EQ(heights.at(name).has_value(), h.has_value()) << "point " << name;
    if (h) EXPECT_NEAR(*heights.at(name), *h, 1e-9) << "point " << name;
  }
}

// GoogleTest builds a new fixture for each test, so each has its own folder. Write replaces the
// earlier content and closes the file before the next statement; binary mode keeps the \r\n
// endings as given. Error returns the message, or an empty string when loading succeeds.
class AntennaTableFile : public ::testing::Test {
 protected:
  void SetUp() override { path = folder.path() / "antenna_table.txt"; }
  void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  std::string Error() {
    try {
      LoadAntennaHeightTable(path.string());
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return {};
  }
  test::TempFolder folder;
  std::filesystem::path path;
};

// Spaces around a field are trimmed, a missing third field reads as an empty end point, and a row
// with an empty height is kept, since it has a meaning in the first row.
TEST_F(AntennaTableFile, ReadsRowsAndSkipsBlankLines) {
  Write("1.800,5,9\r\n\r\n 2.1 , 12 \n,3,4\n");
  const TAntennaHeightRows table = LoadAntennaHeightTable(path.string());
  ASSERT_EQ(table.RowCount(), 3);
  EXPECT_EQ(table.Height(1), "1.800");
  EXPECT_EQ(table.ToPoint(1), "9");
  EXPECT_EQ(table.Height(2), "2.1");
  EXPECT_EQ(table.FromPoint(2), "12");
  EXPECT_EQ(table.ToPoint(2), "");
  EXPECT_EQ(table.Height(3), "");
  EXPECT_EQ(table.FromPoint(4), "");  // outside the table
}

// Covers a height that is no number, a fourth field, and a file that does not exist, where there
// is no line to name but the path must still appear.
TEST_F(AntennaTableFile, ErrorsNameTheFileAndLine) {
  Write("1.8,1,2\nabc,3,4\n");
  std::string error = Error();
  EXPECT_NE(error.find(path.string() + ": line 2"), std::string::npos) << error;
  Write("1.8,1,2,3\n");
  error = Error();
  EXPECT_NE(error.find(": line 1"), std::string::npos) << error;
  std::filesystem::remove(path);
  error = Error();
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
}

}  // namespace
}  // namespace kelvano

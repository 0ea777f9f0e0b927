// Measured GNSS points in the report: the row, the point list, the quality list.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "points_test_support.h"
#include "support/scoped_time_zone.h"
#include "support/temp_dir_test.h"

namespace kelvano {
namespace {

using test::Cells;
using test::PointsFixture;
using test::RowOf;
using test::RunReport;

void Geographic(TGpsRawReport& r) { r.Options.wgs84.geographic = true; }

TEST(GnssPointRow, PdopFromHdopAndVdop) {
  const auto report = RunReport(PointsFixture("pdop_from_dops.rw5"));
  const StringList cells = Cells(RowOf(*report, "1"));
  ASSERT_GE(cells.size(), 13u);
  EXPECT_EQ(cells[1], "10:01:02");  // the time without its fraction
  EXPECT_EQ(cells[2], "Fix");       // GM 4
  // The whole row: X Y Z x y h E PDOP Rms2D Rms1D code (no satellites given: empty cell).
  EXPECT_EQ(cells[6], "5785152.098");
  EXPECT_EQ(cells[9], "1");  // epochs default to SpinEditDefECount
  EXPECT_EQ(cells[10], "1.4");
  EXPECT_EQ(cells[11], "0.010");
  EXPECT_EQ(cells[12], "0.015");
  EXPECT_EQ(cells.back(), "pole");
  ASSERT_EQ(report->QualityRows().size(), 1u);
  // Name, PDOP, RMS2D, RMS1D, satellites (empty) and the row's line number.
  const std::string quality = report->MemoQuality()[0];
  EXPECT_EQ(quality.substr(0, quality.rfind(' ')), "1 1.442 0.010 0.015 ");
}

TEST(GnssPointRow, PrecisionFromStatisticsCommentsUpToTheNextRecord) {
  const auto report = RunReport(PointsFixture("statistics_scan.rw5"));
  // Point 1: empty time, solution, WGS columns and PDOP; the precision of the comments.
  const std::string row = RowOf(*report, "1");
  ASSERT_FALSE(row.empty());
  EXPECT_NE(row.find("0.012  0.020"), std::string::npos) << row;
  const StringList cells = Cells(row);
  ASSERT_EQ(cells.size(), 7u) << row;  // name x y h E Rms2D Rms1D: no PDOP after the EP
  EXPECT_EQ(cells[5], "0.012");
  EXPECT_EQ(cells[6], "0.020");
  // Point 2 has its own values; the PDOP comment before its GS belongs to no point.
  EXPECT_EQ(report->MemoQuality()[0].rfind("1  0.012 0.020 ", 0), 0u) << report->MemoQuality()[0];
  EXPECT_EQ(report->MemoQuality()[1].rfind("2  0.007 0.009 ", 0), 0u) << report->MemoQuality()[1];
}

TEST(GnssPointRow, ExclusionThresholdLeavesOutFailingPointsOnly) {
  const auto report = RunReport(PointsFixture("exclusion.rw5"),
                                [](TGpsRawReport& run) { run.Exclusion.MaxRMS2D = 0.030; });
  EXPECT_FALSE(RowOf(*report, "1").empty());  // 0.030 is not above the threshold
  EXPECT_TRUE(RowOf(*report, "2").empty());   // 0.031 is
  EXPECT_FALSE(RowOf(*report, "3").empty());  // no RMS2D: nothing to judge
  ASSERT_EQ(report->sppointlist().size(), 2u);
  EXPECT_EQ(report->sppointlist()[0].nr, "1");
  EXPECT_EQ(report->sppointlist()[1].nr, "3");
  ASSERT_EQ(report->QualityRows().size(), 2u);
  EXPECT_EQ(report->MemoQuality()[1].substr(0, 2), "3 ");
}

TEST(GnssPointRow, ExclusionThresholdsOfEachKind) {
  struct Case {
    const char* name;
    void (*set)(TGpsRawReport&);
    std::size_t points;  // of the three in the file
  };
  const Case cases[] = {
      {"off", [](TGpsRawReport&) {}, 3},
      {"RMS1D", [](TGpsRawReport& run) { run.Exclusion.MaxRMS1D = 0.039; }, 0},
      {"PDOP (none given)", [](TGpsRawReport& run) { run.Exclusion.MaxPDOP = 0.1; }, 3},
      {"satellites (none given)", [](TGpsRawReport& run) { run.Exclusion.MinSat = 30; }, 3},
  };
  for (const Case& c : cases) {
    const auto report = RunReport(PointsFixture("exclusion.rw5"), c.set);
    EXPECT_EQ(report->sppointlist().size(), c.points) << c.name;
  }
}

TEST(GnssPointRow, EllipsoidalHeightReducedByAntennaAndL1Offset) {
  const auto report = RunReport(PointsFixture("reduction.rw5"), Geographic);
  const StringList cells = Cells(RowOf(*report, "1"));
  ASSERT_GE(cells.size(), 6u);
  EXPECT_EQ(cells[3], "52.2000000");
  EXPECT_EQ(cells[4], "21.0200000");
  EXPECT_EQ(cells[5], "147.935");  // 150.000 - 2.000 - 0.065
}

TEST(GnssPointRow, WithoutReductionTheRecordedHeightStays) {
  const auto report = RunReport(PointsFixture("reduction.rw5"), [](TGpsRawReport& r) {
    r.Options.wgs84.geographic = true;
    r.Options.wgs84.reducedByAntennaHeight = false;
  });
  EXPECT_EQ(Cells(RowOf(*report, "1"))[5], "150.000");  // a SurvCE file records the ground
}

// Writes a ".crd" file: the header, then one 66-byte record per point.
void WriteCrd(const std::filesystem::path& path, const std::vector<TCrdPoint>& points,
              std::size_t cutAtEnd = 0) {
  std::string bytes(kCrdHeaderSize, 'H');
  for (const TCrdPoint& p : points) {
    std::string rec(kCrdRecordSize, '\0');
    std::memcpy(&rec[0], &p.x, 8);
    std::memcpy(&rec[8], &p.y, 8);
    std::memcpy(&rec[16], &p.h, 8);
    std::memcpy(&rec[24], "description", 11);
    std::memcpy(&rec[56], p.name.data(), std::min<std::size_t>(p.name.size(), 10));
    bytes += rec;
  }
  bytes.resize(bytes.size() - cutAtEnd);
  std::ofstream(path, std::ios::binary) << bytes;
}

class CrdTest : public test::TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    std::filesystem::copy_file(PointsFixture("crd_points.rw5"), dir / "job.rw5",
                               std::filesystem::copy_options::overwrite_existing);
  }
};

TEST_F(CrdTest, CompanionRecordReplacesThePointsCoordinates) {
  WriteCrd(dir / "job.crd", {{"12", 5785152.0984, 7501367.3251, 110.0004}});
  const auto report = RunReport((dir / "job.rw5").string());
  const StringList cells = Cells(RowOf(*report, "12"));
  ASSERT_GE(cells.size(), 9u);
  EXPECT_EQ(cells[6], "5785152.098");
  EXPECT_EQ(cells[7], "7501367.325");
  EXPECT_EQ(cells[8], "110.000");
  EXPECT_DOUBLE_EQ(report->sppointlist()[0].x, 5785152.098);
  // Point 13 has no record: its own coordinates stay.
  EXPECT_EQ(Cells(RowOf(*report, "13"))[6], "5785163.228");
}

TEST_F(CrdTest, OptionOffOrBrokenFileKeepsWhatCanBeUsed) {
  WriteCrd(dir / "job.crd", {{"13", 1, 2, 3}, {"12", 5785152.0984, 7501367.3251, 110.0}}, 1);
  auto report = RunReport((dir / "job.rw5").string());
  // The broken last record (point 12) is dropped; 13's complete record is used.
  EXPECT_EQ(Cells(RowOf(*report, "12"))[6], "100.000");
  EXPECT_EQ(Cells(RowOf(*report, "13"))[6], "1.000");
  report = RunReport((dir / "job.rw5").string(),
                     [](TGpsRawReport& r) { r.Options.survce.useCrdFile = false; });
  EXPECT_EQ(Cells(RowOf(*report, "13"))[6], "5785163.228");
}

TEST(GnssPointRow, IncrementsOnlyAfterABase) {
  const auto report = RunReport(PointsFixture("increments.rw5"));
  // Before the base: geocentric X, Y, Z; after it: increments from the base (here 0).
  const StringList before = Cells(RowOf(*report, "1"));
  EXPECT_EQ(before[3], "3656803.810");
  const StringList after = Cells(RowOf(*report, "2"));
  EXPECT_EQ(after[3], "0.000");
  EXPECT_EQ(after[4], "0.000");
  EXPECT_EQ(after[5], "0.000");
  bool incrementsHeader = false;
  for (const std::string& line : report->ReportSL())
    incrementsHeader = incrementsHeader || line.find("dX") != std::string::npos;
  EXPECT_TRUE(incrementsHeader);
}

TEST(GnssPointRow, HtmlNameCellHoldsAnAnchor) {
  const auto report = RunReport(PointsFixture("pdop_from_dops.rw5"),
                                [](TGpsRawReport& r) { r.Options.style.html = true; });
  bool found = false;
  for (const std::string& line : report->ReportSL())
    found = found || line.find("<tr><td><a name=\"1\"></a>1</td>") != std::string::npos;
  EXPECT_TRUE(found);
}

TEST(GnssPointRow, HashLineBecomesAPointWithoutMadeUpQuality) {
  const auto report = RunReport(PointsFixture("hash_lines.rw5"), Geographic);
  ASSERT_EQ(report->sppointlist().size(), 2u);
  const tsppoint& p = report->sppointlist()[1];
  EXPECT_EQ(p.nr, "P2");
  EXPECT_DOUBLE_EQ(p.x, 5785163.228);
  EXPECT_DOUBLE_EQ(p.h.value(), 110.1);
  EXPECT_DOUBLE_EQ(p.mp, 0.001);  // no precision: the placeholder of the point list
  EXPECT_EQ(report->RecognizedCS().Name(), "2000/7");
  // Name, then B, L, H from the plane coordinates; no time, solution, satellites, PDOP
  // or precision; the epochs show the default as for any point without them.
  const StringList cells = Cells(RowOf(*report, "P2"));
  ASSERT_EQ(cells.size(), 11u) << RowOf(*report, "P2");
  EXPECT_EQ(cells[1], "52.2001000");
  EXPECT_EQ(cells[2], "21.0202000");
  EXPECT_EQ(cells[3], "150.100");  // 110.100 plus the separation of point 1
  EXPECT_EQ(cells[10], "1");
  EXPECT_EQ(report->MemoQuality()[1].rfind("P2     ", 0), 0u);
}

TEST(GnssPointRow, DeletedPointIsLeftOut) {
  auto report = std::make_unique<TGpsRawReport>();
  report->RawFileSL = {"EP,PN1,LA52.1200000,LN21.0112000,HT150,RH0.01", "GS,PN1,N 1,E 2,EL3",
                       "DP,PN1", "EP,PN1,LA52.1200000,LN21.0112000,HT150,RH0.02",
                       "GS,PN1,N 1,E 2,EL3"};
  report->GenerateReport();
  ASSERT_EQ(report->sppointlist().size(), 1u);
  EXPECT_DOUBLE_EQ(report->sppointlist()[0].mp, 0.02);
}

TEST(GnssPointRow, PointOfTheBaseWithoutObservationTakesTheBasePosition) {
  auto report = std::make_unique<TGpsRawReport>();
  report->Options.wgs84.geographic = true;
  report->RawFileSL = {"BP,PNB1,LA52.1200000,LN21.0112000,HT150.000", "--",
                       "GS,PNB1,N 5785152.098,E 7501367.325,EL110.000"};
  report->GenerateReport();
  const StringList cells = Cells(RowOf(*report, "B1"));
  ASSERT_GE(cells.size(), 4u);
  // No time or solution: B, L, H follow the name.
  EXPECT_EQ(cells[1], "52.2000000");
  EXPECT_EQ(cells[3], "150.000");
}

}  // namespace
}  // namespace kelvano

namespace kelvano {
namespace {

TEST(ObservationRecords, GpsTimeDateAndTextLines) {
  const test::ScopedTimeZone warsaw("Europe/Warsaw");
  auto report = std::make_unique<TGpsRawReport>();
  report->Options.pointColumns.utcTime = true;
  report->Options.pointColumns.date = true;
  report->RawFileSL = {
      "RG,TXField note",
      "EP,PN1,LA52.1200000,LN21.0112000,HT150,RH0.01,GM4",
      "GQ,PD1.7,SV12,NE5,WE1898,ES201600",
      "GS,PN1,N 5785152.098,E 7501367.325,EL110",
      "HCRV,HCTMABCDEFGHIJKLMNOPQRSTUVW2025-06-07 12:00:00Z",
  };
  report->GenerateReport();
  bool note = false;
  for (const std::string& line : report->ReportSL()) note = note || line == "Field note";
  EXPECT_TRUE(note);
  // 2016-05-24 08:00:00 GPS time is 07:59:43 UTC, 09:59:43 summer time in Warsaw.
  const StringList cells = Cells(RowOf(*report, "1"));
  ASSERT_GE(cells.size(), 5u);
  EXPECT_EQ(cells[1], "24-05-2016");
  EXPECT_EQ(cells[2], "09:59:43");
  EXPECT_EQ(cells[3], "07:59:43");  // GMT
  EXPECT_EQ(cells[4], "Fix");
  // Epochs, satellites and PDOP of the GQ record.
  EXPECT_NE(RowOf(*report, "1").find("5   12  1.7  0.010"), std::string::npos)
      << RowOf(*report, "1");
  // The HCRV stamp's day, month and year.
  EXPECT_EQ(report->Dates().current, "07-06-2025");
}

TEST(ObservationRecords, ElevationMaskColumnAndCodeWithExtraCodes) {
  auto report = std::make_unique<TGpsRawReport>();
  report->Options.pointColumns.elevationMask = true;
  report->Options.display.defaultElevationMask = "13";
  report->RawFileSL = {
      "EP,PN1,LA52.1200000,LN21.0112000,HT150",
      "GS,PN1,N 5785152.098,E 7501367.325,EL110,--kod",
      "DZ,DZ0.0504",
      "RG,EM15",
      "EP,PN2,LA52.1200000,LN21.0112000,HT150,RH0.02,GM4",
      "GS,PN2,N 5785152.098,E 7501367.325,EL110",
  };
  report->GenerateReport();
  const StringList first = Cells(RowOf(*report, "1"));
  EXPECT_EQ(first[first.size() - 3], "13");
  EXPECT_EQ(first[first.size() - 2], "kod");
  EXPECT_EQ(first.back(), "DZ=0.050");
  EXPECT_EQ(Cells(RowOf(*report, "2")).back(), "15");
}

}  // namespace
}  // namespace kelvano

namespace kelvano {
namespace {

TEST(GnssPointRow, UnknownAntennaHeightIsNotSubtracted) {
  auto report = std::make_unique<TGpsRawReport>();
  report->Options.wgs84.geographic = true;
  report->RawFileSL = {"EQ,RSabc123,RXR10,VO0.065", "AH,DCROVER,MA99",
                       "EP,PN1,LA52.1200000,LN21.0112000,HT150.000,RH0.010,GM4",
                       "GS,PN1,N 5785152.098,E 7501367.325,EL110.000"};
  report->GenerateReport();
  const StringList cells = Cells(RowOf(*report, "1"));
  ASSERT_GE(cells.size(), 6u);
  EXPECT_EQ(cells[4], "149.935");  // no time: B, L, H follow the solution; the L1 offset only
  ASSERT_EQ(report->sppointlist().size(), 1u);
  EXPECT_EQ(report->sppointlist()[0].h, std::nullopt);  // no plane height with the unknown antenna
}

}  // namespace
}  // namespace kelvano

namespace kelvano {
namespace {

// Epoch and satellite counts are shown as whole numbers, whatever form the record gives.
TEST(ObservationRecords, CountsAsWholeNumbers) {
  struct Case {
    const char* gq;
    const char* shown;  // epochs, satellites, PDOP
  };
  const Case cases[] = {
      {"GQ,PD1.7,SV12,NE5", "5   12  1.7"},
      {"GQ,PD1.7,SV012,NE05", "5   12  1.7"},
      {"GQ,PD1.7,SV12.6,NE0", "0   13  1.7"},
      {"GQ,PD1.7,SV1.5E1,NE7.0", "7   15  1.7"},
  };
  for (const Case& c : cases) {
    auto report = std::make_unique<TGpsRawReport>();
    report->RawFileSL = {"EP,PN1,LA52.1200000,LN21.0112000,HT150,RH0.01,GM4", c.gq,
                         "GS,PN1,N 5785152.098,E 7501367.325,EL110"};
    report->GenerateReport();
    EXPECT_NE(RowOf(*report, "1").find(c.shown), std::string::npos)
        << c.gq << ": " << RowOf(*report, "1");
  }
}

}  // namespace
}  // namespace kelvano

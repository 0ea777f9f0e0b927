// The coordinate, base-station and vector export writers.
#include <gtest/gtest.h>

#include <filesystem>

#include "services/base_station_export.h"
#include "services/coordinate_export.h"
#include "services/vector_export.h"
#include "support/cli_runner.h"
#include "support/temp_dir_test.h"

namespace kelvano {
namespace {

// Checks the text writers for coordinates, base stations and vectors, first as lines in memory,
// then as files on disk. Two sample points, one complete and one without a height, feed the layout
// test, which compares whole lines so that separators and empty fields count. The file tests share
// a temporary directory: one reads the written bytes back, the other aims at a folder that does
// not exist and inspects the returned diagnostics.
tsppoint P1() {
  tsppoint p;
  p.nr = "P1";
  p.kod = "BUD";
  p.x = 5000000.1234;
  p.y = 6500000.9876;
  p.h = 101.2;
  p.mp = 0.012;
  p.mh = 0.02;
  return p;
}

// The height error stays set although the height is missing. That lets layouts 3 and 4 show that
// mh is printed as 0.0000, not 0.0010, when there is no height to go with it.
tsppoint NoHeight() {
  tsppoint p;
  p.nr = "P2";
  p.kod = "K";
  p.x = 1.5;
  p.y = -2.25;
  p.h.reset();
  p.mp = 0.001;
  p.mh = 0.001;
  return p;
}

// Without a height, layouts 2 to 4 print zeros so that the number of blank-separated columns stays
// the same. Layout 5 can leave the field empty because tabs still mark it, and layout 1 ends in a
// blank.
TEST(CoordinateExport, FiveLayouts) {
  struct Case {
    int layout;
    const char* withHeight;
    const char* withoutHeight;
  };
  const Case cases[] = {
      {1, "P1 5000000.123 6500000.988 101.200", "P2 1.500 -2.250 "},
      {2, "P1 5000000.123 6500000.988 101.200 BUD", "P2 1.500 -2.250 0.000 K"},
      {3, "P1 5000000.123 6500000.988 101.200 0.0120 0.0200",
       "P2 1.500 -2.250 0.000 0.0010 0.0000"},
      {4, "P1 5000000.123 6500000.988 101.200 0.0120 0.0200 BUD",
       "P2 1.500 -2.250 0.000 0.0010 0.0000 K"},
      {5, "P1\t5000000.123\t6500000.988\t101.200\t0.0120\t0.0200\tBUD",
       "P2\t1.500\t-2.250\t\t0.0010\t\tK"},
      {0, "P1 5000000.123 6500000.988 101.200", "P2 1.500 -2.250 "},  // unknown: layout 1
      {6, "P1 5000000.123 6500000.988 101.200", "P2 1.500 -2.250 "},
  };
  for (const Case& c : cases) {
    const StringList lines = CoordinateExportLines({P1(), NoHeight()}, c.layout, 3, 3);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], c.withHeight) << "layout " << c.layout;
    EXPECT_EQ(lines[1], c.withoutHeight) << "layout " << c.layout;
  }
}

TEST(CoordinateExport, DecimalsFollowThePrecisions) {
  // The first precision sets x and y, the second the height, and each error gets one decimal more
  // than its value: with 2 and 1, mp prints as 0.012 and mh as 0.02.
  const StringList lines = CoordinateExportLines({P1()}, 4, 2, 1);
  EXPECT_EQ(lines[0], "P1 5000000.12 6500000.99 101.2 0.012 0.02 BUD");
}

class ExportFiles : public test::TempDirTest {};

TEST_F(ExportFiles, CrLfLinesInTheAnsiCodePage) {
  tsppoint p = P1();
  p.nr = "Zażółć";
  EXPECT_EQ(ExportCoordinates((dir / "c.txt").string(), {p}, 1, 3, 3).writtenFiles,
            std::vector<std::string>{(dir / "c.txt").string()});
  // Reading raw bytes shows both the CR LF ending and the encoding: each of the four Polish
  // letters must be a single Windows-1250 byte, not a UTF-8 pair.
  EXPECT_EQ(test::ReadWholeFile(dir / "c.txt"),
            "Za\xBF\xF3\xB3\xE6 5000000.123 6500000.988 101.200\r\n");
  EXPECT_TRUE(ExportBaseStations((dir / "b.txt").string(),
                                 {"B1 5785152.098 7501367.325", "B2 1 2"})
                  .success());
  EXPECT_EQ(test::ReadWholeFile(dir / "b.txt"), "B1 5785152.098 7501367.325\r\nB2 1 2\r\n");
  EXPECT_TRUE(
      ExportVectors((dir / "v.txt").string(), {"B1 1 11.130 13.671 0.006 0.008"}).success());
  EXPECT_EQ(test::ReadWholeFile(dir / "v.txt"), "B1 1 11.130 13.671 0.006 0.008\r\n");
}

TEST_F(ExportFiles, UnwritablePathIsReportedWithItsName) {
  const std::string path = (dir / "missing" / "c.txt").string();
  // All three writers run while this list is built, so the final check that no file exists covers
  // each of them.
  const std::vector<std::pair<const char*, TExportResult>> results = {
      {"coordinates", ExportCoordinates(path, {P1()}, 1, 3, 3)},
      {"bases", ExportBaseStations(path, {"x"})},
      {"vectors", ExportVectors(path, {"x"})},
  };
  for (const auto& [what, result] : results) {
    EXPECT_FALSE(result.success()) << what;
    EXPECT_TRUE(result.writtenFiles.empty()) << what;
    ASSERT_EQ(result.diagnostics.size(), 1u) << what;
    const TDiagnostic& d = result.diagnostics.front();
    EXPECT_EQ(d.severity, TSeverity::Error) << what;
    EXPECT_EQ(d.key, diagnostic_key::kNotWritten) << what;
    EXPECT_EQ(d.file, path) << what;
    EXPECT_NE(d.text.find(path), std::string::npos) << d.text;
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace kelvano

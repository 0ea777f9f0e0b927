// `kelvano export`: the report's lists written to files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/cli_runner.h"
#include "support/temp_dir_test.h"

namespace kelvano::test {
namespace {

namespace fs = std::filesystem;

// Runs the export command on small raw files and compares the written file with the expected text,
// or checks that no file appeared. Fixture finds the data from this source file's own path, so the
// tests don't depend on the folder they are started in. ExportCommand supplies one output path in
// the test's folder and never creates it, so its existence afterwards shows whether the command
// wrote. Exit code 1 stands for a job that can't be exported, 2 for a wrongly formed command.
std::string Fixture(const std::string& name) {
  return (fs::path(__FILE__).parent_path().parent_path() / "engine" / "data" / "points" / name)
      .string();
}

class ExportCommand : public kelvano::test::TempDirTest {
 protected:
  // The base set-up comes first because the output path is built from dir.
  void SetUp() override {
    TempDirTest::SetUp();
    out = (dir / "out.txt").string();
  }
  std::string out;
};

TEST_F(ExportCommand, CoordinatesInTheChosenLayout) {
  struct Case {
    std::vector<std::string> extra;
    std::string firstLine;
  };
  // Layout 4 adds two accuracies and the code to the default columns, 5 has the same fields with
  // tabs, and 2 has the code without accuracies. In the last row 6500000.988 is rounded to
  // 6500000.99, while the height keeps three decimals.
  const Case cases[] = {
      {{}, "P1 5000000.123 6500000.988 101.200\r\n"},
      {{"--layout", "4"}, "P1 5000000.123 6500000.988 101.200 0.0120 0.0200 BUD\r\n"},
      {{"--layout", "5"}, "P1\t5000000.123\t6500000.988\t101.200\t0.0120\t0.0200\tBUD\r\n"},
      // The report's options apply: two decimals for plane coordinates.
      {{"--layout", "2", "--set", "SpinEditPrecXY=2"}, "P1 5000000.12 6500000.99 101.200 BUD\r\n"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"export", "coords", Fixture("export_p1.rw5"), "-o", out};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string text = ReadWholeFile(out);
    // The cut keeps the line end, so CRLF is checked too. If there is no newline, npos + 1 wraps
    // to 0 and the empty text fails the comparison. The cases share one output path, so an export
    // has to replace what the previous one left.
    EXPECT_EQ(text.substr(0, text.find('\n') + 1), c.firstLine);
  }
}

TEST_F(ExportCommand, CoordinatesAfterAveraging) {
  // A measured twice, 0.03 m apart: x 10.00 with mp 0.01 and x 10.03 with mp 0.02.
  const std::vector<std::string> args = {"export", "coords", Fixture("average_weighted.rw5"),
                                         "-o", out, "--layout", "4", "--set", "CheckBoxAvCoord=1"};
  std::vector<std::string> weighted = args;
  weighted.insert(weighted.end(), {"--set", "CheckBoxAvCoordUseRMS=1"});
  CliResult r = RunCli(weighted);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Weights are 1/mp²: 10000 and 2500. So x = (10.00 · 10000 + 10.03 · 2500) / 12500 = 10.006, and
  // mp averages to (0.01 · 10000 + 0.02 · 2500) / 12500 = 0.012.
  EXPECT_EQ(ReadWholeFile(out), "A 10.006 20.000 5.000 0.0120 0.0120 PKT\r\n");
  r = RunCli(args);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // Without the weights both are plain means: x 10.015 and mp 0.015.
  EXPECT_EQ(ReadWholeFile(out), "A 10.015 20.000 5.000 0.0150 0.0150 PKT\r\n");
}

TEST_F(ExportCommand, BasesAndVectors) {
  CliResult r = RunCli({"export", "bases", Fixture("base_height_later.rw5"), "-o", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(ReadWholeFile(out), "B1 5785152.098 7501367.325\r\n");
  r = RunCli({"export", "vectors", Fixture("base_height_later.rw5"), "-o", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The vector runs from the base to point 1. Added to the base coordinates above, it gives
  // 5785152.098 + 11.130 = 5785163.228 and 7501367.325 + 13.671 = 7501380.996, the position that
  // the report test at the end looks for.
  EXPECT_EQ(ReadWholeFile(out), "B1 1 11.130 13.671 0.006 0.008\r\n");
}

TEST_F(ExportCommand, NothingToExportWritesNoFile) {
  struct Case {
    const char* what;
    const char* message;
  };
  const Case cases[] = {{"bases", "no base stations"}, {"vectors", "no vectors"}};
  // This job does have a point, as the layout test shows, so the failure concerns the list asked
  // for and not the job as a whole.
  for (const Case& c : cases) {
    const CliResult r = RunCli({"export", c.what, Fixture("export_p1.rw5"), "-o", out});
    EXPECT_EQ(r.exitCode, 1) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("export_p1.rw5"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out)) << c.what;
  }
  const fs::path empty = dir / "empty.rw5";
  { std::ofstream(empty) << "JB,NMempty\n"; }
  const CliResult r = RunCli({"export", "coords", empty.string(), "-o", out});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("no points"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(ExportCommand, UsageErrors) {
  // In order: no list named, an unknown list, no output, a layout out of range, a layout without
  // its number (-o follows directly), a layout for a list other than coords, and an unknown
  // option.
  const std::vector<std::vector<std::string>> cases = {
      {"export"},
      {"export", "points", Fixture("export_p1.rw5"), "-o", out},
      {"export", "coords", Fixture("export_p1.rw5")},
      {"export", "coords", Fixture("export_p1.rw5"), "--layout", "6", "-o", out},
      {"export", "coords", Fixture("export_p1.rw5"), "--layout", "-o", out},
      {"export", "bases", Fixture("export_p1.rw5"), "--layout", "2", "-o", out},
      {"export", "coords", Fixture("export_p1.rw5"), "--bogus", "-o", out},
  };
  for (const auto& args : cases) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2) << args.size();
    EXPECT_FALSE(r.err.empty());
    EXPECT_FALSE(fs::exists(out));
  }
}

TEST_F(ExportCommand, MissingRawFileIsNamed) {
  const std::string missing = (dir / "nope.rw5").string();
  const CliResult r = RunCli({"export", "coords", missing, "-o", out});
  // The command itself is well formed, hence 1 and not 2.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(missing), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out));
}

TEST(ExportHelp, DescribesLayoutsAndExitCodes) {
  const CliResult r = RunCli({"export", "--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("--layout N"), std::string::npos);
  // The column order is the one that layout 4 writes.
  EXPECT_NE(r.out.find("Nr X Y H Mp Mh Code"), std::string::npos);
  EXPECT_NE(r.out.find("Exit status"), std::string::npos);
}

TEST(ReportCommandPoints, PointTableAndBaseTableInTheReport) {
  const CliResult r = RunCli({"report", Fixture("base_height_later.rw5")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("Stacja bazowa GNSS"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("Pomiary GNSS"), std::string::npos);
  EXPECT_NE(r.out.find("5785163.228  7501380.996  110.100"), std::string::npos) << r.out;
}

}  // namespace
}  // namespace kelvano::test

// `kelvano convert`: coordinate pairs through the grid systems, WGS 84 and GEO.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "geodesy/grid_conversions.h"
#include "support/cli_runner.h"
#include "support/temp_folder.h"

namespace kelvano {
namespace {

using test::RunCli;

// Feeds coordinate text to the convert command, by standard input or named files, and checks the
// printed pairs, the messages and the exit code. Pairs turns the output back into numbers and
// stops at the first text that is no number, so the tests check how many pairs came back as well
// as their values. Expected values come from TCoordinateSystems called in this process, from known
// points, or from sending one run's output through a second run. Bad lines and bad options must
// give exit code 1 with a message on standard error.
std::vector<std::pair<double, double>> Pairs(const std::string& text) {
  std::vector<std::pair<double, double>> out;
  std::istringstream in(text);
  double a, b;
  while (in >> a >> b) out.emplace_back(a, b);
  return out;
}

TEST(ConvertCommand, ConvertsLikeTheLibrary) {
  TCoordinateSystems cs;
  struct Case {
    std::vector<std::string> args;
    std::string input;
    std::pair<double, double> expected;
    double tolerance;
  };
  // The systems set here stay in force until the next Set call, so the order of these lines
  // decides what each result means. The 1965/3 to 2000/6 pair is computed twice, with true and
  // then with false as second argument: the first result is compared with the plain run, the
  // second with the --no-correction run.
  cs.SetOutputSystem("1992", false);
  const TGridPoint p92 = cs.GeodeticToGrid(52, 19);
  cs.SetInputSystem("1965/3", true);
  cs.SetOutputSystem("2000/6 ETRF89", true);
  const TGridPointD p2000 = cs.GridToGrid(5989779.7223, 3513841.8514);
  cs.SetInputSystem("1965/3", false);
  cs.SetOutputSystem("2000/6 ETRF89", false);
  const TGridPointD p2000raw = cs.GridToGrid(5989779.7223, 3513841.8514);
  cs.SetOutputSystem("1965/1", true);
  const TGridPointD p65 = cs.Wgs84ToGrid(50.5, 21.25);
  cs.SetInputSystem("GUGiK-80", false);
  const TLatLon gugik = cs.GridToGeodetic(512345.678, 487654.321);

  // Grid results are compared to 1e-4 and degrees to 1e-6 or finer, as one unit of a degree is
  // about 111 km. The inputs also vary the layout: a tab with CRLF, and padding around the
  // numbers. In the UTM row, easting 500000 is the zone's central meridian, 21° for zone 34.
  const Case cases[] = {
      {{"--from", "GEO", "--to", "1992"}, "52 19\n",
       {static_cast<double>(p92.N), 500000.0}, 1e-4},
      {{"--from", "1992", "--to", "GEO"}, "0 500000\n", {47.8676578449, 19.0}, 1e-10},
      {{"--from", "1965/3", "--to", "2000/6 ETRF89"}, "5989779.7223 3513841.8514\n",
       {p2000.N, p2000.E}, 1e-4},
      {{"--from", "1965/3", "--to", "2000/6 ETRF89", "--no-correction"},
       "5989779.7223\t3513841.8514\r\n", {p2000raw.N, p2000raw.E}, 1e-4},
      {{"--from", "WGS84", "--to", "1965/1"}, "50.5 21.25\n", {p65.N, p65.E}, 1e-4},
      {{"--from", "GUGiK-80", "--to", "GEO"}, "  512345.678   487654.321  \n",
       {static_cast<double>(gugik.B), static_cast<double>(gugik.L)}, 1e-10},
      {{"--from", "WGS 84 / UTM zone 34N", "--to", "WGS84"}, "5761038.212 500000\n",
       {52.0, 21.0}, 1e-6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[1] + " -> " + c.args[3]);
    // The lambda is called on the spot to put the command name before the case's options.
    const auto r = RunCli([&] {
      std::vector<std::string> a = {"convert"};
      a.insert(a.end(), c.args.begin(), c.args.end());
      return a;
    }(), c.input);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const auto out = Pairs(r.out);
    // Must be an ASSERT: with no pair in the output, out[0] below would read past the end of the
    // vector.
    ASSERT_EQ(out.size(), 1u) << r.out;
    EXPECT_NEAR(out[0].first, c.expected.first, c.tolerance);
    EXPECT_NEAR(out[0].second, c.expected.second, c.tolerance);
  }
}

TEST(ConvertCommand, DecimalsAndRoundTrip) {
  const auto there = RunCli({"convert", "--from", "WGS84", "--to", "2000/7", "--decimals", "6"},
                            "50.25 21.5\n54.1 20.9\n");
  ASSERT_EQ(there.exitCode, 0) << there.err;
  std::istringstream lines(there.out);
  std::string first;
  std::getline(lines, first);
  // Splits at the first space. Decimals are the characters after the point: "1234.567890" has 11,
  // less 4 before the point and 1 for the point itself, gives 6. A trailing space or carriage
  // return would count as a seventh.
  const std::string north = first.substr(0, first.find(' ')), east = first.substr(first.find(' ') + 1);
  EXPECT_EQ(north.size() - north.find('.') - 1, 6u) << first;
  EXPECT_EQ(east.size() - east.find('.') - 1, 6u) << first;
  // The first run's output goes in unchanged, which also shows that the command can read what it
  // prints. Six decimals of a metre are about 1e-11 degrees, well inside the 1e-9 allowed below.
  const auto back = RunCli({"convert", "--from", "2000/7", "--to", "WGS84"}, there.out);
  ASSERT_EQ(back.exitCode, 0) << back.err;
  const auto out = Pairs(back.out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_NEAR(out[0].first, 50.25, 1e-9);
  EXPECT_NEAR(out[0].second, 21.5, 1e-9);
  EXPECT_NEAR(out[1].first, 54.1, 1e-9);
  // Degrees come with 10 decimals by default.
  EXPECT_EQ(back.out.substr(0, back.out.find(' ')).size(), std::string("50.2500000000").size());
}

TEST(ConvertCommand, BadLinesAreReportedWithTheirNumbersAndSkipped) {
  const auto r = RunCli({"convert", "--from", "GEO", "--to", "1992"},
                        "52 19\nfoo bar\n\n52.5\n52 19 7\n1,5 2\n53 20\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Pairs(r.out).size(), 2u) << r.out;
  for (const char* where : {"<stdin>:2:", "<stdin>:4:", "<stdin>:5:", "<stdin>:6:"})
    EXPECT_NE(r.err.find(where), std::string::npos) << where << " in " << r.err;
  EXPECT_EQ(r.err.find("<stdin>:3:"), std::string::npos);  // blank lines are skipped quietly
}

TEST(ConvertCommand, ReadsNamedFilesAndNamesThemInMessages) {
  namespace fs = std::filesystem;
  const test::TempFolder temp;
  const fs::path& dir = temp.path();
  const fs::path a = dir / "a.txt", b = dir / "b.txt";
  // The unnamed stream is destroyed at the end of the statement, so the file is closed before the
  // command reads it.
  std::ofstream(a) << "52 19\n";
  std::ofstream(b) << "x y\n53 19\n";
  const auto r = RunCli({"convert", "--from", "GEO", "--to", "1992", a.string(), b.string(),
                         (dir / "missing.txt").string()});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(Pairs(r.out).size(), 2u);
  EXPECT_NE(r.err.find(b.string() + ":1:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("missing.txt"), std::string::npos) << r.err;
}

TEST(ConvertCommand, RejectsBadOptions) {
  struct Case {
    std::vector<std::string> args;
    const char* message;
  } cases[] = {
      {{"convert", "--from", "1993", "--to", "1992"}, "unknown coordinate system \"1993\""},
      {{"convert", "--from", "1992", "--to", "2000/9"}, "unknown coordinate system \"2000/9\""},
      {{"convert", "--from", "1992"}, "--to"},
      {{"convert", "--from", "WGS84", "--to", "GEO"}, "one side must be a grid system"},
      {{"convert", "--from", "1992", "--to", "GEO", "--decimals", "x"}, "--decimals"},
      {{"convert", "--from", "1992", "--to", "GEO", "--bogus"}, "unknown option --bogus"},
  };
  for (const auto& c : cases) {
    // The input line is well formed, so the empty output checked below shows that the options were
    // refused before anything was converted.
    const auto r = RunCli(c.args, "1 2\n");
    EXPECT_EQ(r.exitCode, 1) << c.message;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
  }
}

TEST(ConvertCommand, PointsOutsideTheSystemAreReportedNotPrintedAsNan) {
  // These are degrees offered as 1965/3 metres, a place far from that zone.
  const auto r = RunCli({"convert", "--from", "1965/3", "--to", "1992"}, "52 19\n");
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.out.find("nan"), std::string::npos) << r.out;
  EXPECT_NE(r.err.find("<stdin>:1:"), std::string::npos) << r.err;
}

TEST(ConvertCommand, HasHelp) {
  const auto r = RunCli({"convert", "--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("--from SYS"), std::string::npos);
  EXPECT_NE(r.out.find("GUGiK-80"), std::string::npos);
}

}  // namespace
}  // namespace kelvano

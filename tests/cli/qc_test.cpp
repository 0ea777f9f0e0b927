// `kelvano qc` and `kelvano kml`: the quality report, the report without the failing points
// and the KML file of a report.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <filesystem>

#include "support/cli_runner.h"
#include "support/temp_dir_test.h"

namespace kelvano::test {
namespace {

namespace fs = std::filesystem;

// Runs the quality check and the KML export on raw files and checks the printed text, the filtered
// report and the KML as parsed XML. Fixture builds a data path from this source file's own
// location. Most cases use one job in which two points narrowly miss the default criteria, so a
// small change of a threshold, or switching one criterion off, changes the outcome.
// LinesStartingWith counts a point's rows in a report, which shows whether the point was left out.
std::string Fixture(const std::string& folder, const std::string& name) {
  return (fs::path(__FILE__).parent_path().parent_path() / "engine" / "data" / folder / name)
      .string();
}

// Point 12 fails on RMS2D alone, with a value above 0.030 and at most 0.031; point 15 fails on
// PDOP alone, above 4.000 and at most 4.001. The cases below depend on these narrow margins.
const std::string kZoneSix = Fixture("quality", "zone6_points.rw5");

// Lines of `text` that begin with `start`.
int LinesStartingWith(const std::string& text, const std::string& start) {
  int n = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (text.compare(at, start.size(), start) == 0) ++n;
    const std::size_t end = text.find('\n', at);
    // Ends the count at a last line without a newline. Without this, npos + 1 would wrap to 0 and
    // the loop would start again from the top for ever.
    if (end == std::string::npos) break;
    at = end + 1;
  }
  return n;
}

class QualityCommand : public TempDirTest {};

TEST_F(QualityCommand, PrintsTheQualityReport) {
  const CliResult r = RunCli({"qc", kZoneSix});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The whole text is compared, so a change to the wording, the decimal comma or the blank lines
  // shows up here.
  EXPECT_EQ(r.out,
            "Raport z kontroli jakości\n"
            "=========================\n"
            "\n"
            "Kryteria kontroli jakości:\n"
            " RMS2D<=0,030, RMS1D<=0,050, PDOP<=4,000, Liczba satelitów>=5\n"
            "\n"
            "Punkty nie spełniające kryteriów:\n"
            " 12, 15\n");
}

TEST_F(QualityCommand, CriteriaFromTheOptions) {
  struct Case {
    std::vector<std::string> options;
    std::string criteria;
    std::string result;
  };
  // Criteria not mentioned keep their defaults, and those switched off vanish from the printed
  // line. Both decimal signs are accepted, and the number is printed as typed: "4.001" keeps its
  // point and "0,031" its comma.
  const Case cases[] = {
      {{"--no-rms2d", "--no-rms1d", "--no-sat"}, " PDOP<=4,000", " 15"},
      {{"--pdop", "4.001", "--rms2d", "0,031"},
       " RMS2D<=0,031, RMS1D<=0,050, PDOP<=4.001, Liczba satelitów>=5",
       "Wszystkie punkty spełniają kryteria kontroli jakości."},
      {{"--min-sat", "10", "--no-rms2d", "--no-pdop"},
       " RMS1D<=0,050, Liczba satelitów>=10", " 11, 12, 13, 14"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"qc", kZoneSix};
    args.insert(args.end(), c.options.begin(), c.options.end());
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(r.out.find("\n" + c.criteria + "\n"), std::string::npos) << r.out;
    // Takes the last line. The search starts at size - 2 to step over the final newline: in "a\n
    // 15\n", 6 characters long, it starts at 4, finds the newline at 1 and leaves " 15\n".
    EXPECT_EQ(r.out.substr(r.out.rfind('\n', r.out.size() - 2) + 1), c.result + "\n") << r.out;
  }
}

TEST_F(QualityCommand, ExcludeGivesTheReportWithoutTheFailingPoints) {
  const CliResult full = RunCli({"report", kZoneSix, "--text"});
  ASSERT_EQ(full.exitCode, 0) << full.err;
  // Without this the zero expected below would prove nothing. The space after the number keeps a
  // point such as 120 from being counted.
  ASSERT_GE(LinesStartingWith(full.out, "12 "), 1);

  const std::string out = (dir / "report.txt").string();
  const CliResult r = RunCli({"qc", kZoneSix, "--exclude", "--text", "-o", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const std::string text = ReadWholeFile(out);
  EXPECT_EQ(LinesStartingWith(text, "12 "), 0);
  EXPECT_EQ(LinesStartingWith(text, "15 "), 0);
  // Points that pass must keep as many rows as in the full report, so the filter may not drop them
  // from one of its tables.
  EXPECT_EQ(LinesStartingWith(text, "11 "), LinesStartingWith(full.out, "11 "));
  EXPECT_EQ(LinesStartingWith(text, "14 "), LinesStartingWith(full.out, "14 "));
  EXPECT_NE(text.find("\r\n"), std::string::npos);

  // Printed, with the thresholds given: only the point above PDOP 4 is left out.
  const CliResult pdop = RunCli({"qc", kZoneSix, "--exclude", "--no-rms2d"});
  ASSERT_EQ(pdop.exitCode, 0) << pdop.err;
  EXPECT_GE(LinesStartingWith(pdop.out, "12 "), 1);
  EXPECT_EQ(LinesStartingWith(pdop.out, "15 "), 0);
}

TEST_F(QualityCommand, UsageErrorsAndAReportWithoutPoints) {
  // In order: a threshold without its value, one that is no number, a satellite count below the
  // minimum, one that is not whole, -o without --exclude, and no raw file.
  const std::vector<std::vector<std::string>> usage = {
      {"qc", kZoneSix, "--pdop"},
      {"qc", kZoneSix, "--pdop", "four"},
      {"qc", kZoneSix, "--min-sat", "0"},
      {"qc", kZoneSix, "--min-sat", "2.5"},
      {"qc", kZoneSix, "-o", (dir / "x.txt").string()},
      {"qc"},
  };
  for (const auto& args : usage) {
    const CliResult r = RunCli(args);
    EXPECT_EQ(r.exitCode, 2) << args.back() << "\n" << r.err;
  }
  EXPECT_FALSE(fs::exists(dir / "x.txt"));

  const std::string empty = Write("empty.rw5", "JB,NMempty\n");
  const CliResult r = RunCli({"qc", empty});
  // The command is well formed but the job has no points to judge, so the code is 1 and not 2.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("empty.rw5"), std::string::npos) << r.err;
}

class KmlCommand : public TempDirTest {};

TEST_F(KmlCommand, WritesTheReportsPointsInZoneSix) {
  const std::string out = (dir / "points.kml").string();
  const CliResult r = RunCli({"kml", kZoneSix, "-o", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  pugi::xml_document document;
  ASSERT_TRUE(document.load_file(out.c_str()));
  const pugi::xml_node doc = document.child("kml").child("Document");
  EXPECT_STREQ(doc.child_value("name"), "zone6_points - Kelvano");
  std::vector<std::string> names;
  for (const pugi::xml_node placemark : doc.child("Folder").children("Placemark")) {
    names.push_back(placemark.child_value("name"));
    const std::string coordinates = placemark.child("Point").child_value("coordinates");
    // KML writes longitude first, then latitude, separated by a comma. stod stops at that comma,
    // so the longitude alone is compared. Zone 6 of the 2000 system is centred on 18° E.
    EXPECT_NEAR(std::stod(coordinates), 18.0, 0.01) << names.back();
  }
  // Also catches a file without placemarks, for which the loop above would check nothing. "A&B
  // <1>" comes back whole only if its special characters were escaped in the file.
  EXPECT_EQ(names, (std::vector<std::string>{"11", "12", "13", "14", "A&B <1>", "15"}));
}

TEST_F(KmlCommand, BaseStationsInTheirOwnFolder) {
  const std::string out = (dir / "bases.kml").string();
  const CliResult r = RunCli({"kml", Fixture("points", "base_height_later.rw5"), "-o", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  pugi::xml_document document;
  ASSERT_TRUE(document.load_file(out.c_str()));
  // child returns the first match, so the base stations' folder has to be the first in the
  // document.
  const pugi::xml_node bases = document.child("kml").child("Document").child("Folder");
  EXPECT_STREQ(bases.child_value("name"), "Stacje bazowe");
  const pugi::xml_node base = bases.child("Placemark");
  EXPECT_STREQ(base.child_value("name"), "B1");
  EXPECT_STREQ(base.child_value("styleUrl"), "#baza");
  // Zone 7 of the 2000 system lies around 21° E.
  EXPECT_NEAR(std::stod(base.child("Point").child_value("coordinates")), 21.0, 0.1);
}

TEST_F(KmlCommand, NoFileWithoutACoordinateSystem) {
  const std::string out = (dir / "points.kml").string();
  const CliResult r = RunCli({"kml", Fixture("points", "exclusion.rw5"), "-o", out});
  // The job is readable but gives no system to compute longitude and latitude from, hence 1;
  // leaving out -o is a usage error, hence 2.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("no coordinate system"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out));
  EXPECT_EQ(RunCli({"kml", kZoneSix}).exitCode, 2);  // no -o
}

}  // namespace
}  // namespace kelvano::test

// The recognize and projections commands of the kelvano program.
#include <gtest/gtest.h>

#include "geodesy/projection_test_support.h"
#include "support/cli_runner.h"

namespace kelvano {
namespace {

using test::RunCli;
using test::TempFolder;
using test::WriteLines;

// Runs the recognize and projections commands through RunCli and checks output, error text and
// exit code. Before each test SetUp writes a small database into a temporary folder, and tests
// name it with --database; without that option the commands use the installed one. An unrecognised
// point and a bad argument both end with code 1, but only the bad argument is required to produce
// an error text.
class ProjectionCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // Alpha and Beta share a box, but Beta is disabled. Alpha lists two countries in one quoted
    // field, and Gamma has its country in lower case and the code 0.
    WriteLines(dir_.path() / "Projections.csv",
               {test::kCsvHeader, "Alpha,1,1111,\"PL,DE\",0,0,100,100,,",
                "Beta,0,2222,CZ,0,0,100,100,,", "Gamma,1,0,pl,200,200,300,300,,"});
  }
  std::string Db() const { return (dir_.path() / "Projections.csv").string(); }
  TempFolder dir_;
};

TEST_F(ProjectionCli, RecognizeWithTheInstalledDatabase) {
  struct Case {
    std::vector<std::string> args;
    std::string out;
    int code;
  };
  // The third case uses a decimal comma in one number and a point in the other. Without a match
  // the command prints an empty line.
  const Case cases[] = {
      {{"5800000", "6500000"}, "2000/6\n", 0},
      {{"500000", "500000"}, "1992\n", 0},
      {{"500000,5", "500000.25"}, "1992\n", 0},
      {{"0", "0"}, "\n", 1},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"recognize"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    auto r = RunCli(args);
    EXPECT_EQ(r.out, c.out) << c.args[0] << " " << r.err;
    EXPECT_EQ(r.exitCode, c.code) << c.args[0];
  }
}

TEST_F(ProjectionCli, RecognizeWithAGivenDatabase) {
  // The point lies in the boxes of both Alpha and Beta; only the enabled one is named.
  auto r = RunCli({"recognize", "--database", Db(), "50", "50"});
  EXPECT_EQ(r.out, "Alpha\n");
  EXPECT_EQ(r.exitCode, 0);
  // The option may also follow the coordinates.
  r = RunCli({"recognize", "250", "250", "--database", Db()});
  EXPECT_EQ(r.out, "Gamma\n");
  // The limits do not belong to the box: 100 is the upper limit of Alpha, so nothing matches.
  r = RunCli({"recognize", "--database", Db(), "100", "50"});  // on a limit
  EXPECT_EQ(r.out, "\n");
  EXPECT_EQ(r.exitCode, 1);
}

TEST_F(ProjectionCli, RecognizeRejectsBadArguments) {
  const std::vector<std::vector<std::string>> bad = {
      {"recognize"},
      {"recognize", "1"},
      {"recognize", "1", "2", "3"},
      {"recognize", "abc", "2"},
      {"recognize", "--database"},
      {"recognize", "--database", (dir_.path() / "missing.csv").string(), "1", "2"},
  };
  for (const auto& args : bad) {
    auto r = RunCli(args);
    EXPECT_EQ(r.exitCode, 1) << args.size();
    EXPECT_FALSE(r.err.empty()) << args.size();
  }
  auto r = RunCli({"recognize", "--database", (dir_.path() / "missing.csv").string(), "1", "2"});
  EXPECT_NE(r.err.find("missing.csv"), std::string::npos) << r.err;
}

TEST_F(ProjectionCli, RecognizeWithADamagedDatabase) {
  const std::string huge(10 * 1024 * 1024, 'x');
  // B would contain 5, 5 if "zero" were read as 0, so the answer C shows that its row was dropped
  // and that reading went on past the huge line.
  WriteLines(dir_.path() / "bad" / "Projections.csv",
             {"A,1,1", "B,1,2,PL,zero,0,10,10,,", huge, "C,1,3,PL,0,0,10,10,,"});
  auto r = RunCli({"recognize", "--database", (dir_.path() / "bad/Projections.csv").string(),
                   "5", "5"});
  EXPECT_EQ(r.out, "C\n");
  EXPECT_EQ(r.exitCode, 0);
}

TEST_F(ProjectionCli, ProjectionsListsNamesCodesAndBoxes) {
  auto r = RunCli({"projections", "--database", Db()});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Without a filter the disabled Beta is listed too, in the order of the database.
  EXPECT_EQ(r.out,
            "Alpha\t1111\t0\t0\t100\t100\n"
            "Beta\t2222\t0\t0\t100\t100\n"
            "Gamma\t0\t200\t200\t300\t300\n");
  r = RunCli({"projections", "--enabled", "--database", Db()});
  EXPECT_EQ(r.out, "Alpha\t1111\t0\t0\t100\t100\nGamma\t0\t200\t200\t300\t300\n");
  // PL is found inside the list "PL,DE" and also matches the lower case "pl".
  r = RunCli({"projections", "--country", "PL", "--database", Db()});
  EXPECT_EQ(r.out, "Alpha\t1111\t0\t0\t100\t100\nGamma\t0\t200\t200\t300\t300\n");
  // Beta matches the country but is disabled. An empty list is still a success, unlike a failed
  // recognition.
  r = RunCli({"projections", "--country", "cz", "--enabled", "--database", Db()});
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.exitCode, 0);
}

TEST_F(ProjectionCli, ProjectionsOfTheInstalledDatabase) {
  auto r = RunCli({"projections", "--country", "PL"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  // Searching backwards from position 0 can only match at the start, so 1992 must be the first
  // line.
  EXPECT_EQ(r.out.rfind("1992\t2180\t", 0), 0u) << r.out;
  // The leading line break ties the name to the start of a line.
  EXPECT_NE(r.out.find("\n2000/6\t2177\t"), std::string::npos);
}

TEST_F(ProjectionCli, ProjectionsRejectsBadArguments) {
  // One option lacks its value, the other is unknown.
  for (const auto& args : std::vector<std::vector<std::string>>{
           {"projections", "--country"}, {"projections", "--bogus"}}) {
    auto r = RunCli(args);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_FALSE(r.err.empty());
  }
}

TEST_F(ProjectionCli, HelpDescribesBothCommands) {
  auto r = RunCli({"recognize", "--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("Usage: kelvano recognize"), std::string::npos);
  r = RunCli({"projections", "--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("--country CODE"), std::string::npos);
}

}  // namespace
}  // namespace kelvano

// What the report command makes of a reader's problem: a file read only in part with no point
// left to report fails, anything else is a warning beside the report. Which of the two it is
// comes from what the reader said, not from the words of the message: a file may be named
// with any words, those of the failure among them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/cli_runner.h"
#include "support/report_cli_test.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;

class ReadProblem : public test::ReportCliTest {};

// A job whose only point has a northing no measurement can have: it is read as missing and
// the report stands, with a warning naming the file and the line.
const char kImplausibleJob[] =
    "JB,NMjob,DT01-02-2024,TM10:00:00\n"
    "SP,PN1,N 1e30,E 200.0,EL 3.0,--\n";

// A JobXML file cut inside its second point: the base before the cut is read, no point of
// the report is.
const char kCutJobXml[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<JOBFile jobName=\"CUT\" version=\"5.3\" TimeStamp=\"2018-05-06T09:00:00\">\n"
    "  <FieldBook>\n"
    "    <PointRecord ID=\"02\" TimeStamp=\"2018-05-06T09:01:00\">\n"
    "      <Name>BASE1</Name>\n"
    "      <Method>FromBase</Method>\n"
    "      <SurveyMethod>RTK</SurveyMethod>\n"
    "      <Deleted>false</Deleted>\n"
    "      <WGS84><Latitude>52.5</Latitude><Longitude>21.25</Longitude>"
    "<Height>130.25</Height></WGS84>\n"
    "    </PointRecord>\n"
    "    <PointRecord ID=\"03\" TimeStamp=\"2018-05-06T09:02:00\">\n"
    "      <Name>1</Na\n";

struct Case {
  const char* name;
  const char* content;
  bool fails;          // exit status 1 and no report, else 0 with the report
  const char* stderrLine;  // after "kelvano report: " and the file's path
};

const Case kCases[] = {
    {"the file could not be read completely.rw5", kImplausibleJob, false,
     ": wiersz 2: N \"1e30\" nie może być wartością pomiaru; przyjęto brak wartości\n"},
    {"job read completely.rw5", kImplausibleJob, false,
     ": wiersz 2: N \"1e30\" nie może być wartością pomiaru; przyjęto brak wartości\n"},
    {"cut.jxl", kCutJobXml, true,
     ": the file could not be read completely: line 12: unclosed token; 1 point read before "
     "it\n"},
};

TEST_F(ReadProblem, OnlyAnIncompleteReadWithoutPointsFailsWhateverTheFileIsCalled) {
  for (const Case& c : kCases) {
    const std::string path = Write(c.name, c.content);
    const std::string out = (dir / "report.txt").string();
    fs::remove(out);
    const test::CliResult r = Report({path, "--text", "-o", out});
    EXPECT_EQ(r.exitCode, c.fails ? 1 : 0) << c.name << "\n" << r.err;
    const std::string said =
        std::string("kelvano report: ") + (c.fails ? "" : "warning: ") + path + c.stderrLine;
    EXPECT_NE(r.err.find(said), std::string::npos) << c.name << "\n" << r.err;
    EXPECT_EQ(fs::exists(out), !c.fails) << c.name;
  }
}

TEST_F(ReadProblem, TheBatchCountsOnlyTheIncompleteReadAsFailed) {
  fs::create_directories(dir / "in");
  for (const Case& c : kCases) Write(std::string("in/") + c.name, c.content);
  const fs::path out = dir / "out";
  const test::CliResult r =
      Report({"--batch", (dir / "in").string(), "-o", out.string(), "-j", "1", "--text"});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.out.find("2 reported, 1 failed"), std::string::npos) << r.out << r.err;
  EXPECT_TRUE(fs::exists(out / "the file could not be read completely.txt")) << r.err;
  EXPECT_TRUE(fs::exists(out / "job read completely.txt")) << r.err;
  EXPECT_FALSE(fs::exists(out / "cut.txt"));
}

}  // namespace
}  // namespace kelvano

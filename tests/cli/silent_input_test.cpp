// Inputs that once gave a report of nothing, or of made-up points, without a word: files the
// reader takes no record from, a table that is no point export, a missing catalog file, a
// template number with no template, a template without a body line, and base stations the
// export cannot write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/report_cli_test.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;

const std::string kJob =
    "JB,NMJOB,DT05-14-2024,TM08:12:40\n"
    "GPS,PN101,LA52.124498120117,LN21.031602554812,EL140.1173,--GR\n"
    "--GS,PN101,N 5778538.9047,E 7502165.1873,EL105.8339,--GR\n";

class SilentInput : public test::ReportCliTest {
 protected:
  void SetUp() override {
    ReportCliTest::SetUp();
    job = Write("job.rw5", kJob);
    out = (dir / "out.txt").string();
  }
  // Expects `kelvano report ARGS -o OUT` to fail with `message` on stderr, writing nothing.
  void ExpectFailure(std::vector<std::string> args, const std::string& message) {
    args.insert(args.end(), {"-o", out});
    const test::CliResult r = Report(args);
    EXPECT_EQ(r.exitCode, 1) << args.front() << ": " << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << args.front() << ": " << r.err;
    EXPECT_FALSE(fs::exists(out)) << args.front();
  }
  std::string job, out;
};

TEST_F(SilentInput, AFileWithoutAnyRecordIsAnErrorNamingIt) {
  // The first bytes of a PNG picture, zero bytes included.
  static constexpr char kPngStart[] =
      "\x89PNG\r\n\x1A\n\0\0\0\rIHDR\0\0\0\x10\0\0\0\x10\x08\x06\0\0\0\x1F\xF3\xFF\x61\0\0\0\x04gAMA";
  const struct Case {
    const char* name;
    std::string content;
    const char* reason;
  } cases[] = {
      {"empty.rw5", "", "the file is empty"},
      {"blank.rw5", "\r\n  \r\n", "the file is empty"},
      {"picture.rw5", std::string(kPngStart, sizeof kPngStart - 1),
       "the file holds no RW5 record"},
      {"readme.rw5",
       "# Kelvano\n\nKelvano turns raw files into survey reports.\nCSV, RW5 and JobXML files are "
       "read.\n---\nDT: see below\n",
       "the file holds no RW5 record"},
      {"nothing.xml",
       "<?xml version=\"1.0\"?>\n<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\">"
       "<Project name=\"empty\"/><CgPoints/></LandXML>\n",
       "the file holds no point"},
      {"nothing.jxl",
       "<?xml version=\"1.0\"?>\n<JOBFile jobName=\"empty\" version=\"5.6\"><FieldBook/>"
       "<Reductions/></JOBFile>\n",
       "the file holds no point"},
      {"header.csv", "Name,Code,X,Y,Height\n\n", "the file holds no point"},
  };
  for (const Case& c : cases) {
    const std::string path = Write(c.name, c.content);
    ExpectFailure({path}, path + ": " + c.reason);
    // Every command that reads the file says the same.
    const test::CliResult rw5 = Run("rw5", {path});
    EXPECT_EQ(rw5.exitCode, 1) << c.name;
    EXPECT_NE(rw5.err.find(path + ": " + c.reason), std::string::npos) << rw5.err;
  }
  // A record anywhere is enough, even one kept as a comment.
  const std::string commented = Write("commented.rw5", "--SurvCE\n--GS,PN1,N 1,E 2,EL3\n");
  EXPECT_EQ(Report({commented}).exitCode, 0);
}

TEST_F(SilentInput, ACsvThatIsNoPointExportNamesItsHeader) {
  const std::string plain =
      Write("plain.csv", "Name,Code,N,E,H\nP1,K,5800000.000,6500000.000,100.000\n");
  ExpectFailure({plain}, plain + ": line 1: 'Name,Code,N,E,H' is not the header of a Landstar "
                                 "or SurvX point export");
  const std::string export_ = Write(
      "points.csv", "Name,Code,X,Y,Height\nP1,K,5800000.000,6500000.000,100.000\n");
  const test::CliResult r = Report({export_});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("5800000.000"), std::string::npos) << r.out;
}

TEST_F(SilentInput, AMissingCatalogFileOrTemplateNumberIsAnError) {
  const std::string missing = (dir / "catalog.txt").string();
  ExpectFailure({job, "--catalog", missing}, "\"" + missing + "\": the catalog file does not exist");
  // A fresh settings file stores the three built-in templates.
  ExpectFailure({job, "--template-number", "7"},
                "--template-number 7: the settings file \"" + settings +
                    "\" stores no template 7 (it stores 1, 2, 3)");
  const test::CliResult third = Report({job, "--template-number", "3"});
  EXPECT_EQ(third.exitCode, 0) << third.err;
}

TEST_F(SilentInput, ATemplateWithoutABodyLineIsWarnedOf) {
  const struct Case {
    const char* text;
    bool warned;
  } cases[] = {{"Report of the job\n$WYKAZ_WSP\n", true},
               {"Report of the job\n", true},
               {"Report of the job\n$REPORT\n", false},
               {"Raport\n$RAPORT\n$WYKAZ_WSP\n", false}};
  for (const Case& c : cases) {
    const std::string tpl = Write("template.txt", c.text);
    const test::CliResult r = Report({job, "--template", tpl});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    const std::string warning = "kelvano report: warning: the template \"" + tpl +
                                "\" has no line \"$REPORT\" or \"$RAPORT\"";
    EXPECT_EQ(r.err.find(warning) != std::string::npos, c.warned) << c.text << r.err;
  }
}

TEST_F(SilentInput, BaseStationsWithoutVectorsSayWhyTheyAreNotExported) {
  // A base and a point whose plane coordinates no zone of the 2000 system holds.
  const std::string local = Write(
      "local.rw5",
      "JB,NMlocal,DT05-24-2016\n"
      "BP,PNB1,LA52.1200000,LN21.0112000,HT150.000,N 1152.098,E 2367.325\n"
      "EP,PN1,LA52.1200360,LN21.0112720,HT150.100,RN0.006,RE0.008,RV0.015,TM10:01:00\n"
      "GS,PN1,N 1163.228,E 2380.996,EL110.100\n");
  const test::CliResult report = Report({local});
  ASSERT_EQ(report.exitCode, 0) << report.err;
  ASSERT_NE(report.out.find("B1"), std::string::npos) << report.out;  // the base table
  const test::CliResult r = Run("export", {"bases", local, "-o", out});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(local + ": the report's base stations cannot be exported: the points "
                               "are in no built-in coordinate system"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(out));
}

}  // namespace
}  // namespace kelvano

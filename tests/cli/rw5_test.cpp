// `kelvano rw5`: every supported format becomes RW5 lines, printed or written as a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/cli_runner.h"
#include "support/temp_dir_test.h"

namespace {

namespace fs = std::filesystem;
using kelvano::test::ReadWholeFile;
using kelvano::test::RunCli;

class Rw5Command : public kelvano::test::TempDirTest {
 protected:
  // The path climbs from the shipped data folder to the test data with "..", which the system
  // resolves, so the shipped folder must exist.
  static std::string Fixture(const std::string& name) {
    return std::string(KELVANO_SOURCE_DATA_DIR) + "/../tests/import/data/" + name;
  }
};

// Whatever the source format, the output must open with the job record and hold at least one point
// record on a later line.
TEST_F(Rw5Command, EveryFormatBecomesRw5Lines) {
  for (const std::string name : {"landstar_en.csv", "survx_pl.txt", "xpad_job.raw",
                                 "egstar_points.dat", "job_rtk.jxl", "survey_gnss.xml"}) {
    const auto r = RunCli({"rw5", Fixture(name)});
    EXPECT_EQ(r.exitCode, 0) << name << ": " << r.err;
    EXPECT_EQ(r.out.rfind("JB,NM", 0), 0u) << name << ": " << r.out.substr(0, 60);
    EXPECT_NE(r.out.find("\nGS,PN"), std::string::npos) << name;
  }
}

TEST_F(Rw5Command, WritesAnRw5FileWithCrLfInTheAnsiCodePage) {
  const std::string out = (dir / "job.rw5").string();
  const auto r = RunCli({"rw5", Fixture("survx_pl.txt"), "-o", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // With -o the lines go to the file alone and nothing is printed.
  EXPECT_EQ(r.out, "");
  const std::string bytes = ReadWholeFile(out);
  EXPECT_EQ(bytes.rfind("JB,NM", 0), 0u);
  EXPECT_NE(bytes.find("\r\n"), std::string::npos);
  EXPECT_EQ(bytes.find("\n\n"), std::string::npos);
  // The converted file reads back as the same lines.
  const auto back = RunCli({"rw5", out});
  // RW5 is itself an accepted input, so the written file is converted again. The two printed texts
  // are compared, which leaves the file's own line ends and encoding out of it.
  EXPECT_EQ(back.out, RunCli({"rw5", Fixture("survx_pl.txt")}).out);
}

TEST_F(Rw5Command, ABadValueFailsNamingFileAndLineAndWritesNothing) {
  // Month 13 on the second line is not a date. One bad value fails the whole conversion, so no
  // partial file may appear.
  const std::string csv = Write("p.csv", "Name,84Lat,84Lon,84Height,Time\nP1,N52.1,E21.0,100.0,2021-13-45 10:00:00\n");
  const std::string out = (dir / "out.rw5").string();
  const auto r = RunCli({"rw5", csv, "-o", out});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find(csv), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("line 2"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(Rw5Command, APartlyReadXmlJobIsWrittenWithAWarning) {
  const std::string whole = ReadWholeFile(Fixture("survey_gnss.xml"));
  // Keeping two thirds of the bytes cuts off the end of the XML document. Unlike the bad value
  // above, this is tolerated: what was read is printed with status 0, and the warning on standard
  // error names the file.
  const std::string cut = Write("cut.xml", whole.substr(0, whole.size() * 2 / 3));
  const auto r = RunCli({"rw5", cut});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.err.find("warning"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(cut), std::string::npos) << r.err;
  EXPECT_EQ(r.out.rfind("JB,NM", 0), 0u);
}

}  // namespace

// `kelvano records`: the listing format, the demo file, and files that are empty, binary,
// huge, missing or of a format without a reader.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "support/cli_runner.h"
#include "support/temp_dir_test.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;
using test::RunCli;

using RecordsCommand = kelvano::test::TempDirTest;

TEST_F(RecordsCommand, PrintsIndexCodeAndRewrittenText) {
  const std::string path = Write("job.rw5",
                                 "--GS,PN7,N 1,E 2,EL3\r\n"
                                 "--DT05-24-2016\r\n"
                                 "GPS,PN5,LA52.1,LN21.0,EL100\r\n"
                                 ",HT123.4\r\n"
                                 "ABCDEF,X1\r\n"
                                 "EE\r\n"
                                 "--SurvCE Version 6.09\r\n");
  const auto r = RunCli({"records", path});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "0\tGS\tGS,PN7,N 1,E 2,EL3\n"
            "1\tJB\tJB,DT05-24-2016\n"
            "2\tEP\tEP,PN5,LA52.1,LN21.0,EL100,HT123.4\n"
            "4\tAB\tABCDEF,X1\n"
            "6\t--\t--SurvCE Version 6.09\n");
  // Neither the unknown code nor the dropped "EE" may cause a warning.
  EXPECT_EQ(r.err, "");
}

TEST_F(RecordsCommand, ReadsTheDemoJob) {
  const auto r = RunCli({"records", std::string(KELVANO_SOURCE_DATA_DIR) + "/demo/demo.rw5"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // rfind with position 0 can match at the start only, so this is a test of the prefix.
  EXPECT_EQ(r.out.rfind("0\tJB\tJB,NM", 0), 0u) << r.out.substr(0, 80);
  for (const std::string part : {"\tBP\tBP,PN9001,", "\tEP\tEP,PN101,", "\tGS\tGS,PN101,",
                                  "\tLS\tLS,HR2.1052\n", "\tDP\tDP,PN104\n", "\t--\t--HRMS Avg:"})
    EXPECT_NE(r.out.find(part), std::string::npos) << part;
  // A carriage return left from the input would end up inside the TEXT column.
  EXPECT_EQ(r.out.find('\r'), std::string::npos);
}

TEST_F(RecordsCommand, FailuresNameTheFile) {
  const std::string missing = (dir / "missing.rw5").string();
  const std::string csv = Write("points.csv",
                                "Name,84Lat,84Lon,84Height,Time\nP1,N52.1,E21.0,100.0,2021-13-45 10:00:00\n");
  // A path that does not exist, a folder, and a file whose only point has month 13 and day 45.
  // Output has to stay empty, so that a failed run cannot pass for a short listing.
  for (const std::string& path : {missing, dir.string(), csv}) {
    const auto r = RunCli({"records", path});
    EXPECT_EQ(r.exitCode, 1) << path;
    EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    EXPECT_EQ(r.out, "");
  }
  EXPECT_NE(RunCli({"records", csv}).err.find("line 2"), std::string::npos);
}

TEST_F(RecordsCommand, UsageAndHelp) {
  const auto help = RunCli({"records", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("INDEX<TAB>CODE<TAB>TEXT"), std::string::npos);
  EXPECT_NE(help.out.find("Exit status"), std::string::npos);
  // Status 2 is for a wrong command line, 1 for a file that cannot be read. The names below need
  // not exist, because the arguments are judged first.
  EXPECT_EQ(RunCli({"records"}).exitCode, 2);
  EXPECT_EQ(RunCli({"records", "a.rw5", "b.rw5"}).exitCode, 2);
  EXPECT_EQ(RunCli({"records", "--bogus"}).exitCode, 2);
}

TEST_F(RecordsCommand, EmptyFileIsAnErrorNamingIt) {
  const std::string empty = Write("empty.rw5", "");
  const auto r = RunCli({"records", empty});
  EXPECT_EQ(r.exitCode, 1) << r.err;
  EXPECT_NE(r.err.find(empty + ": the file is empty"), std::string::npos) << r.err;
  EXPECT_EQ(r.out, "");
}

TEST_F(RecordsCommand, BinaryFileNeitherCrashesNorFailsSilently) {
  // The fixed seed gives the same bytes on every run, so a failure can be repeated.
  std::mt19937 random(7);
  std::string bytes(512 * 1024, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  // No mark, then the byte order marks of UTF-16 LE, UTF-8 and UTF-16 BE, so that the same noise
  // is tried under each encoding the file may announce.
  for (const std::string& prefix : {std::string(), std::string("\xFF\xFE"),
                                    std::string("\xEF\xBB\xBF"), std::string("\xFE\xFF")}) {
    const std::string path = Write("noise.rw5", prefix + bytes);
    const auto r = RunCli({"records", path});
    // Noise may happen to hold readable lines, so both statuses are right; a failure only has to
    // name the file.
    ASSERT_TRUE(r.exitCode == 0 || r.exitCode == 1) << r.exitCode;
    if (r.exitCode == 1) {
      EXPECT_NE(r.err.find(path), std::string::npos) << r.err;
    }
  }
}

TEST_F(RecordsCommand, OneHugeLineWithoutALineBreakStaysWithinMemory) {
  constexpr std::size_t kSize = 100u * 1024 * 1024;
  const std::string path = (dir / "huge.rw5").string();
  {
    // The block around the stream closes it, and so flushes the file, before the command reads it.
    std::ofstream out(path, std::ios::binary);
    const std::string chunk = "GS,PN1,N 5778538.9047,E 7502165.1873,EL105.8339,--GR ";
    std::size_t written = 0;
    // Whole chunks of 53 bytes are written while they fit, which leaves 15 bytes for the 'x'
    // filling, and the file is exactly kSize long. The size check on the output depends on that.
    while (written + chunk.size() <= kSize) {
      out << chunk;
      written += chunk.size();
    }
    out << std::string(kSize - written, 'x');
  }
  const auto r = RunCli({"records", path});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // One record: index, code and the whole line.
  EXPECT_EQ(r.out.size(), std::string("0\tGS\t\n").size() + kSize);
  EXPECT_EQ(r.out.rfind("0\tGS\tGS,PN1,", 0), 0u);

  // Peak memory of the largest child so far (the runs before this one are small).
  rusage usage{};
  ASSERT_EQ(getrusage(RUSAGE_CHILDREN, &usage), 0);
  // Linux gives ru_maxrss in KiB, hence the factor. The limit of five times the file size is 500
  // MiB.
  const double peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
  EXPECT_LT(peakBytes, 5.0 * kSize) << "peak " << peakBytes / (1024 * 1024) << " MiB";
}

}  // namespace
}  // namespace kelvano

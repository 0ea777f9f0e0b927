// The temporary file beside a report being written: removed when the write fails (a full
// file-size limit), and one that a killed run left is recognised and removed by the next.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "infra/owned_temp_files.h"
#include "support/cli_runner.h"
#include "support/report_cli_test.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;

const fs::path kJob = fs::path(KELVANO_TEST_DATA_DIR) / "report" / "job.rw5";

class TempFiles : public test::ReportCliTest {
 protected:
  void SetUp() override {
    ReportCliTest::SetUp();
    // A settings file past its first start: the report is the only file written.
    Write("settings.ini", "[TSpinEdit]\r\nEditReportTemplate=1\r\n");
  }
  // `kelvano report --settings SETTINGS ARGS...` under a file-size limit of `limitBytes`;
  // returns the exit code (-1 when killed by a signal) and fills `err`.
  int ReportWithFileSizeLimit(const std::vector<std::string>& args, rlim_t limitBytes,
                              std::string& err) {
    const std::string errFile = (dir / "stderr").string();
    std::vector<std::string> words{KELVANO_CLI_PATH, "report", "--settings", settings};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string config = (dir / "config").string();
    const pid_t pid = ::fork();
    if (pid == 0) {
      const int errDescriptor = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (errDescriptor >= 0) ::dup2(errDescriptor, STDERR_FILENO);
      const rlimit limit{limitBytes, limitBytes};
      ::setrlimit(RLIMIT_FSIZE, &limit);
      ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    err = ReadWholeFile(errFile);
    fs::remove(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::vector<std::string> FilesIn(const fs::path& folder) const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(TempFiles, AFullFileSizeLimitIsAWriteErrorThatLeavesNothingBehind) {
  fs::create_directories(dir / "out");
  const std::string out = (dir / "out" / "report.txt").string();
  std::string err;
  // The report (about 1.7 KB) does not fit; the process is not killed, it says why.
  EXPECT_EQ(ReportWithFileSizeLimit({kJob.string(), "--text", "-o", out}, 1024, err), 1) << err;
  EXPECT_NE(err.find(out), std::string::npos) << err;
  EXPECT_NE(err.find("too large"), std::string::npos) << err;
  EXPECT_TRUE(FilesIn(dir / "out").empty());
  // An older report stays as it was.
  Write("out/report.txt", "the report before");
  EXPECT_EQ(ReportWithFileSizeLimit({kJob.string(), "--text", "-o", out}, 1024, err), 1) << err;
  EXPECT_EQ(ReadWholeFile(out), "the report before");
  EXPECT_EQ(FilesIn(dir / "out"), std::vector<std::string>{"report.txt"});
  // With room it is written.
  EXPECT_EQ(ReportWithFileSizeLimit({kJob.string(), "--text", "-o", out}, 1 << 20, err), 0) << err;
  EXPECT_NE(ReadWholeFile(out), "the report before");
}

// What killed runs left in the output folder goes at the next write there: a file whose
// process is gone, and one older than the age limit; a live process's file and files that
// are not the program's stay.
TEST_F(TempFiles, TheNextRunRemovesWhatAKilledRunLeft) {
  fs::create_directories(dir / "out");
  const pid_t gone = ::fork();
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string own = OwnedTempFileName("report.txt");  // this test's process, alive
  ASSERT_TRUE(IsOwnedTempFileName(own)) << own;
  const std::string pidField = "-" + std::to_string(::getpid()) + "-";
  std::string ofGone = own;
  ofGone.replace(ofGone.find(pidField), pidField.size(), "-" + std::to_string(gone) + "-");
  const std::string live = OwnedTempFileName("other.txt");
  const std::string old = OwnedTempFileName("old.txt");
  for (const std::string& name : {ofGone, live, old, std::string(".report.txt.123456.tmp"),
                                  std::string(".notes.kelvano-x.tmp")})
    Write("out/" + name, "left behind");
  fs::last_write_time(dir / "out" / old,
                      fs::file_time_type::clock::now() - kStaleTempFileAge - std::chrono::hours(1));

  const std::string out = (dir / "out" / "report.txt").string();
  const test::CliResult r = Report({kJob.string(), "-o", out});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::vector<std::string> expected{".notes.kelvano-x.tmp", ".report.txt.123456.tmp", live,
                                    "report.txt"};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(FilesIn(dir / "out"), expected);
}

TEST(OwnedTempFileNames, AreRecognisedAndOthersAreNot) {
  const std::string name = OwnedTempFileName("raport zażółć.txt");
  EXPECT_EQ(name.rfind(".raport zażółć.txt.kelvano-", 0), 0u) << name;
  EXPECT_TRUE(IsOwnedTempFileName(name));
  // A long name is cut, not inside a character, and stays a valid file name.
  std::string longName;
  for (int i = 0; i < 100; ++i) longName += "ż";
  const std::string cut = OwnedTempFileName(longName);
  EXPECT_LT(cut.size(), 200u);
  EXPECT_TRUE(IsOwnedTempFileName(cut));
  for (const char* other : {"report.txt", ".report.txt.123456.tmp", ".a.kelvano-host-12-x.tmp",
                            ".a.kelvano-host-x-12.tmp", ".a.kelvano--12-34.tmp",
                            ".a.kelvano-host-12-34.tmp.txt", "a.kelvano-host-12-34.tmp"})
    EXPECT_FALSE(IsOwnedTempFileName(other)) << other;
  EXPECT_TRUE(IsOwnedTempFileName(".a.kelvano-host-12-34.tmp"));
}

}  // namespace
}  // namespace kelvano

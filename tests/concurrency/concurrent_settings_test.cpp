// Programs started at the same time on a new settings file: the first start is written by one
// of them, whole (the template number with the built-in templates), and none undoes it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "engine/report_templates.h"
#include "infra/ini_file.h"
#include "support/temp_folder.h"

extern char** environ;

namespace kelvano {
namespace {

namespace fs = std::filesystem;

// Starts `kelvano ARGS...` with its output thrown away; returns the process id.
pid_t Start(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  std::string program = KELVANO_CLI_PATH;
  argv.push_back(program.data());
  std::vector<std::string> copies = args;
  for (std::string& arg : copies) argv.push_back(arg.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  return failed ? -1 : pid;
}

// Half of them make a report (the first start writes the template number and the built-in
// templates), half check for updates against an address that refuses at once (each stores
// the time of its check): writes that read the file before another's write and replace it
// after would lose the templates.
TEST(ConcurrentSettings, TwentyProgramsStartingAtOnceKeepTheBuiltInTemplates) {
  constexpr int kRounds = 5, kPrograms = 20;
  const std::string job =
      (fs::path(KELVANO_TEST_DATA_DIR) / "report" / "job.rw5").string();
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    test::TempFolder folder;
    const std::string settings = (folder.path() / "kelvano.ini").string();
    test::WriteBytes(settings, "[Updates]\r\nUpdateBaseUrl=http://127.0.0.1:1/\r\n");
    std::vector<std::pair<pid_t, int>> started;  // the process and its exit code
    for (int i = 0; i < kPrograms; ++i) {
      const bool report = i % 2 == 0;
      const pid_t pid =
          report ? Start({"report", job, "--settings", settings, "-o", "/dev/null"})
                 : Start({"update-check", "--settings", settings});
      ASSERT_GT(pid, 0);
      started.emplace_back(pid, report ? 0 : 1);  // the update server cannot be reached
    }
    for (const auto& [pid, exitCode] : started) {
      int status = 0;
      ASSERT_EQ(::waitpid(pid, &status, 0), pid);
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == exitCode) << status;
    }
    const TIniFile32 stored(settings);
    EXPECT_EQ(stored.ReadString("TSpinEdit", "EditReportTemplate", ""), "1");
    EXPECT_NE(stored.ReadString("Updates", "RecentCheckAge", ""), "");
    StringList keys;
    stored.ReadSection(kReportTemplatesSection, keys);
    EXPECT_EQ(keys, (StringList{"1", "2", "3"}));
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(stored.ReadString(kReportTemplatesSection, std::to_string(i + 1), ""),
                BuiltInReportTemplates()[i]);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(folder.path())) ++files;
    EXPECT_EQ(files, 1) << "no lock or temporary file stays beside the settings";
  }
}

}  // namespace
}  // namespace kelvano

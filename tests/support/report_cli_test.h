// A fixture for the commands that make reports: a temporary folder with its own settings
// file, and the report date fixed as the golden reports were made with it
// (tools/regen_golden.sh).
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "support/cli_runner.h"
#include "support/temp_dir_test.h"

namespace kelvano::test {

class ReportCliTest : public TempDirTest {
 protected:
  void SetUp() override {
    setenv("SOURCE_DATE_EPOCH", "1717718400", 1);
    TempDirTest::SetUp();
    settings = (dir / "settings.ini").string();
  }
  void TearDown() override {
    unsetenv("SOURCE_DATE_EPOCH");
    TempDirTest::TearDown();
  }
  // `kelvano COMMAND --settings SETTINGS ARGS...`.
  CliResult Run(const std::string& command, std::vector<std::string> args) {
    args.insert(args.begin(), {command, "--settings", settings});
    return RunCli(args);
  }
  CliResult Report(std::vector<std::string> args) { return Run("report", std::move(args)); }

  std::string settings;
};

}  // namespace kelvano::test

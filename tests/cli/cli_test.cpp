// Runs the built `kelvano` program as a user would.
#include <gtest/gtest.h>

#include "infra/program_version.h"
#include "support/cli_runner.h"

namespace {

TEST(Cli, HelpListsCommandsAndExitsZero) {
  auto r = kelvano::test::RunCli({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("Usage: kelvano"), std::string::npos);
}

TEST(Cli, VersionIsTheProjectVersion) {
  auto r = kelvano::test::RunCli({"--version"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_EQ(r.out, std::string("kelvano ") + kelvano::kProgramVersionText + "\n");
  // The update check compares MAJOR.MINOR of the same version.
  const std::string text = kelvano::kProgramVersionText;
  EXPECT_EQ(std::to_string(static_cast<int>(kelvano::kProgramVersionNumber)),
            text.substr(0, text.find('.')));
}

TEST(Cli, UnknownCommandFails) {
  auto r = kelvano::test::RunCli({"no-such-command"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("unknown command"), std::string::npos);
}

}  // namespace

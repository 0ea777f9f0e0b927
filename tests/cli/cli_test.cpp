// Runs the built `kelvano` program as a user would.
#include <gtest/gtest.h>

#include "support/cli_runner.h"

namespace {

TEST(Cli, HelpListsCommandsAndExitsZero) {
  auto r = kelvano::test::RunCli({"--help"});
  EXPECT_EQ(r.exitCode, 0);
  EXPECT_NE(r.out.find("Usage: kelvano"), std::string::npos);
}

TEST(Cli, UnknownCommandFails) {
  auto r = kelvano::test::RunCli({"no-such-command"});
  EXPECT_EQ(r.exitCode, 2);
  EXPECT_NE(r.err.find("unknown command"), std::string::npos);
}

}  // namespace

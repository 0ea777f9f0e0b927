/*
 * Follows the cloud account key from storing to use: written to a file in the user's configuration
 * folder, read back, overridden by an environment variable, and sent to the service. The fixture
 * redirects the configuration folder into the test directory and clears the variables that would
 * change where the key comes from. The last test runs the command line program against a local
 * HTTP server and searches its outputs for the key.
 */
#include "services/cloud_account_key.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "infra/app_settings.h"
#include "services/services_test_support.h"
#include "services/stand_in_http_server.h"
#include "support/cli_runner.h"

namespace kelvano {
namespace {

using test::HttpAnswer;
using test::StandInHttpServer;
using test::TRecordedRequest;

const std::string kSecret = "S3cret-Key-77";

class CloudAccountKeyTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    test::ServicesTest::SetUp();
    // Set after the base set-up because the value is built from dir; TearDown undoes the two in
    // reverse order.
    config_ = std::make_unique<test::ScopedEnv>("XDG_CONFIG_HOME", (dir / "config").string());
  }
  void TearDown() override {
    config_.reset();
    test::ServicesTest::TearDown();
  }
  // No credential store during the tests: the key goes to the file.
  test::ScopedUnsetEnv noBus_{"DBUS_SESSION_BUS_ADDRESS"};
  // A key already present in the environment of the test run would otherwise win over the stored
  // one.
  test::ScopedUnsetEnv noKey_{kCloudKeyVariable};
  std::unique_ptr<test::ScopedEnv> config_;
};

TEST_F(CloudAccountKeyTest, StoredKeyIsReadBackFromAFileOnlyTheUserCanRead) {
  EXPECT_EQ(ReadCloudAccountKey(), "");
  EXPECT_EQ(StoreCloudAccountKey(kSecret), TSecretPlace::UserFile);
  EXPECT_EQ(ReadCloudAccountKey(), kSecret);
  struct stat status {};
  ASSERT_EQ(::stat(CloudAccountKeyFilePath().c_str(), &status), 0);
  // The mask drops the file type bits and leaves the permissions: read and write for the owner,
  // nothing for group and others.
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_EQ(std::filesystem::path(CloudAccountKeyFilePath()).parent_path(),
            dir / "config" / "Ardentis");
}

TEST_F(CloudAccountKeyTest, EnvironmentVariableWins) {
  // Stores a key first so that both sources hold one and the result shows which is preferred.
  StoreCloudAccountKey(kSecret);
  test::ScopedEnv fromEnvironment(kCloudKeyVariable, "other");
  EXPECT_EQ(ReadCloudAccountKey(), "other");
}

// The key command and a cloud request with logging on: the key reaches the service and
// nothing else.
TEST_F(CloudAccountKeyTest, KeyNeverReachesTheSettingsFileOrTheLog) {
  test::WriteBytes(settingsPath, "[DEBUG]\r\nlog=1\r\n");
  const test::CliResult stored = test::RunCli({"cloud", "key", "--settings", settingsPath},
                                              kSecret + "\n");
  EXPECT_EQ(stored.exitCode, 0) << stored.err;
  EXPECT_EQ(stored.out.find(kSecret), std::string::npos);

  // An answer without a token makes the open command stop after one request with exit code 1.
  StandInHttpServer server([](const TRecordedRequest&) { return HttpAnswer("x=1"); });
  {
    // Appends to the file instead of replacing it, so anything the key command wrote there is
    // still present for the search below.
    std::string ini = test::ReadWholeFile(settingsPath);
    ini += "[Cloud]\r\nCloudBaseUrl=" + server.BaseUrl() + "\r\n";
    test::WriteBytes(settingsPath, ini);
  }
  test::ScopedEnv key(kCloudKeyVariable, kSecret);
  const test::CliResult opened = test::RunCli({"cloud", "open", "--settings", settingsPath});
  EXPECT_EQ(opened.exitCode, 1);
  EXPECT_EQ(opened.err, "Konto usługi Cloud nie istnieje.\n");
  ASSERT_EQ(server.Requests().size(), 1u);
  // Shows that the key was really used; without this the searches for its absence would prove
  // little. The check for a non-empty log serves the same purpose.
  EXPECT_NE(server.Requests()[0].body.find(kSecret), std::string::npos);

  EXPECT_EQ(test::ReadWholeFile(settingsPath).find(kSecret), std::string::npos);
  const std::string log = test::ReadWholeFile((dir / "kelvano.log").string());
  EXPECT_FALSE(log.empty());
  EXPECT_EQ(log.find(kSecret), std::string::npos);
  EXPECT_EQ(opened.out.find(kSecret), std::string::npos);
  EXPECT_EQ(opened.err.find(kSecret), std::string::npos);
}

}  // namespace
}  // namespace kelvano

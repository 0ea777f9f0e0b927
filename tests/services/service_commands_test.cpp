// `kelvano cloud` and `kelvano update-check` against stand-in servers.
#include <gtest/gtest.h>

#include "services/cloud_exchange.h"
#include "services/cloud_request_body.h"
#include "services/services_test_support.h"
#include "services/stand_in_http_server.h"
#include "support/cli_runner.h"

namespace kelvano {
namespace {

using test::CliResult;
using test::HttpAnswer;
using test::RunCli;
using test::StandInHttpServer;
using test::TRecordedRequest;

// One measured point in a file with bare LF line ends. The tests expect PNP1 to come out as P1,
// the text after the two dashes as the description BUD, and the coordinates rounded to three
// decimals, so 6500000.9876 becomes 6500000.988.
const char* const kRawFile =
    "JB,NMcloud,DT05-24-2016\n"
    "EP,PNP1,LA52.1200000,LN21.0112000,HT150.000,RH0.012,RV0.02,TM10:00:00\n"
    "GS,PNP1,N 5000000.1234,E 6500000.9876,EL101.2,--BUD\n";

class ServiceCommandsTest : public test::ServicesTest {
 protected:
  // Replaces the whole settings file, so it has to come before RunCli, and anything set earlier is
  // lost. Both sections point at the same server, which lets the cloud and the update tests share
  // it.
  void UseServer(const StandInHttpServer& server) {
    test::WriteBytes(settingsPath, "[Cloud]\r\nCloudBaseUrl=" + server.BaseUrl() +
                                       "\r\n[Updates]\r\nUpdateBaseUrl=" + server.BaseUrl() + "\r\n");
  }
  // As a member it is set before SetUp and lasts until the fixture is destroyed, so it covers
  // every command a test runs.
  test::ScopedEnv key_{"KELVANO_CLOUD_KEY", "K"};
};

TEST_F(ServiceCommandsTest, CloudOpenPrintsTheReportOfTheSharedFile) {
  StandInHttpServer server([](const TRecordedRequest& request) {
    // Opening takes two requests: info.php gives a token and the list of files, and the next one
    // fetches the file. The handler tells them apart by the target.
    if (request.target == "/info.php") return HttpAnswer("token=abc|files=!!!_shared_report_raw");
    return HttpAnswer(kRawFile);
  });
  UseServer(server);
  const CliResult r = RunCli({"cloud", "open", "--settings", settingsPath, "--text"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("P1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("5000000.123"), std::string::npos) << r.out;
  // The first line has 23 characters, and with CR and LF it makes 25. The server sent LF alone, so
  // this also shows that the line ends are converted on saving.
  EXPECT_EQ(test::ReadWholeFile((dir / "CloudData.raw").string()).substr(0, 25),
            "JB,NMcloud,DT05-24-2016\r\n");
}

TEST_F(ServiceCommandsTest, CloudOpenOfARefusedDownloadFails) {
  StandInHttpServer server([](const TRecordedRequest& request) {
    if (request.target == "/info.php") return HttpAnswer("token=abc|files=!!!_shared_report_raw");
    // The refusal comes with status 200, so it can be recognised only from the body.
    return HttpAnswer("!!!%%%no_file");
  });
  UseServer(server);
  const CliResult r = RunCli({"cloud", "open", "--settings", settingsPath});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_FALSE(r.err.empty());
  // Nothing may reach the standard output when the download fails; the reason goes to the error
  // stream.
  EXPECT_TRUE(r.out.empty());
}

TEST_F(ServiceCommandsTest, CloudSendUploadsTheMeasuredPoints) {
  const std::string raw = Write("job.rw5", kRawFile);
  // Each round has a new server on a new port, so the settings are written again. info.php always
  // succeeds, and only the reply to the upload differs.
  for (const std::string answer : {"ok", "refused"}) {
    StandInHttpServer server([&](const TRecordedRequest& request) {
      return HttpAnswer(request.target == "/info.php" ? "token=abc" : answer);
    });
    UseServer(server);
    const CliResult r = RunCli({"cloud", "send", raw, "--settings", settingsPath});
    EXPECT_EQ(r.exitCode, answer == "ok" ? 0 : 1) << r.err;
    EXPECT_EQ(r.out, answer == "ok" ? "Wysłano!\n" : "Nie wysłano!\n");
    // ASSERT rather than EXPECT, because the next check indexes the second request and would read
    // past the end if there were fewer.
    ASSERT_EQ(server.Requests().size(), 2u);
    // The points travel as Base64 of text rows ending in CRLF. The height 101.2 is padded to
    // 101.200.
    EXPECT_NE(server.Requests()[1].body.find(
                  Base64Encode("P1 5000000.123 6500000.988 101.200 BUD\r\n")),
              std::string::npos);
  }
}

TEST_F(ServiceCommandsTest, UpdateCheckPrintsTheAnnouncementWithThePage) {
  StandInHttpServer server([](const TRecordedRequest&) {
    // The first line is the version and the second the page to visit. Both have to turn up in the
    // printed text.
    return HttpAnswer("2023\r\nhttps://page.example/2023\r\n");
  });
  UseServer(server);
  const CliResult r = RunCli({"update-check", "--settings", settingsPath});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out,
            "Jest dostępna aktualizacja programu do wersji 2023\n\nCzy chcesz dowiedzieć się "
            "więcej?\nhttps://page.example/2023\n");
}

TEST_F(ServiceCommandsTest, UpdateCheckWithoutServerFails) {
  // Written directly because no server runs in this test: the connection to port 1 is expected to
  // fail.
  test::WriteBytes(settingsPath, "[Updates]\r\nUpdateBaseUrl=http://127.0.0.1:1/\r\n");
  const CliResult r = RunCli({"update-check", "--settings", settingsPath});
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_EQ(r.err, "Nie mogę połączyć się z serwerem\n");
  // The same failure in background mode gives exit code 0, so a caller can't tell from the code
  // that the server was out of reach.
  EXPECT_EQ(RunCli({"update-check", "--background", "--settings", settingsPath}).exitCode, 0);
}

}  // namespace
}  // namespace kelvano

/*
 * Runs the HTTP client against local servers that answer with prepared bytes or stay silent. The
 * same failures are seen from two sides: HttpGet and HttpPost throw THttpError, while DownloadFile
 * turns a failure into false and must leave the folder as it was. Time and size limits are passed
 * in as small options, so the tests reach them quickly. The last test covers taking the host out
 * of an address and recognising hosts on this machine.
 */
#include "services/http_client.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

#include "infra/network_state.h"
#include "services/services_test_support.h"
#include "services/stand_in_http_server.h"
#include "support/cli_runner.h"

namespace kelvano {
namespace {

using test::HttpAnswer;
using test::ReadWholeFile;
using test::StandInHttpServer;
using test::TRecordedRequest;

class DownloadFileTest : public test::TempDirTest {};

TEST_F(DownloadFileTest, WritesTheAnswerToTheDestination) {
  StandInHttpServer server([](const TRecordedRequest&) { return HttpAnswer("2022\r\nhttp://x\r\n"); });
  const std::string destination = (dir / "info.upd").string();
  // BaseUrl already ends with a slash, as the recorded target "/kelvano1.upd" shows, so names are
  // appended without one.
  EXPECT_TRUE(DownloadFile(server.BaseUrl() + "kelvano1.upd", destination));
  EXPECT_EQ(ReadWholeFile(destination), "2022\r\nhttp://x\r\n");
  EXPECT_EQ(server.Requests().at(0).target, "/kelvano1.upd");
}

// Failures of every kind leave an existing destination as it was and no part file beside it.
TEST_F(DownloadFileTest, FailureLeavesTheOldDestinationIntact) {
  // The first case announces 1000 bytes and sends 11 before closing, so the transfer fails after
  // data has already arrived. The two redirects lead to addresses that are not HTTP and must not
  // be followed.
  const struct {
    const char* name;
    std::string answer;
  } cases[] = {
      {"broken off half-way",
       "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\nConnection: close\r\n\r\nonly a part"},
      {"not found", HttpAnswer("missing", 404)},
      {"redirect to a file address", HttpAnswer("", 302, "Location: file:///etc/hostname\r\n")},
      {"redirect to ftp", HttpAnswer("", 301, "Location: ftp://127.0.0.1/x\r\n")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The old file is written anew in each round, so one case cannot affect the next.
    const std::string destination = Write("old.txt", "old content");
    StandInHttpServer server([&](const TRecordedRequest&) { return c.answer; });
    EXPECT_FALSE(DownloadFile(server.BaseUrl() + "file", destination));
    EXPECT_EQ(ReadWholeFile(destination), "old content");
    // Only the old destination may be in the folder; a part file left behind would make the count
    // 2.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir)) ++entries;
    EXPECT_EQ(entries, 1);
  }
}

TEST_F(DownloadFileTest, FollowsARedirectToAnotherHttpAddress) {
  StandInHttpServer server([](const TRecordedRequest& request) {
    // The new location is a bare path, so it has to be resolved against the address of the first
    // request.
    if (request.target == "/old") return HttpAnswer("", 302, "Location: /new\r\n");
    return HttpAnswer("moved here");
  });
  const std::string destination = (dir / "file.txt").string();
  EXPECT_TRUE(DownloadFile(server.BaseUrl() + "old", destination));
  EXPECT_EQ(ReadWholeFile(destination), "moved here");
}

TEST_F(DownloadFileTest, NoServerGivesFalseWithoutThrowing) {
  const std::string destination = (dir / "file.txt").string();
  // The first address is well formed but is expected to have no listener; the second cannot be
  // used as an address at all. Both must end in false.
  EXPECT_FALSE(DownloadFile("http://127.0.0.1:1/nothing", destination));
  EXPECT_FALSE(DownloadFile("not an address", destination));
  EXPECT_FALSE(std::filesystem::exists(destination));
}

// A server that accepts and never answers ends the request after the low-speed time, long
// before the total timeout.
TEST_F(DownloadFileTest, ASilentServerEndsTheRequestAfterTheLowSpeedTime) {
  test::SilentHttpServer server;
  THttpOptions options;
  // Both requests below wait out this second, about 2 s together, which leaves ample room under
  // the 10 s bound.
  options.lowSpeedTime = std::chrono::seconds(1);
  const auto start = std::chrono::steady_clock::now();
  EXPECT_THROW(HttpGet(server.BaseUrl() + "x", options), THttpError);
  EXPECT_FALSE(DownloadFile(server.BaseUrl() + "x", (dir / "x").string(), options));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
  EXPECT_FALSE(std::filesystem::exists(dir / "x"));
}

// An answer beyond the size limit is an error, announced by its length or not, and nothing of
// it is kept.
TEST_F(DownloadFileTest, AnAnswerBeyondTheSizeLimitIsNotRead) {
  // The body is 102400 bytes against a limit of 65536. With a Content-Length the excess is known
  // before reading; without one the end is marked by the closed connection, so the bytes must be
  // counted as they arrive. The third case sends just two bytes and must fail on its announced
  // length.
  const std::string body(100 * 1024, 'x');
  const struct {
    const char* name;
    std::string answer;
  } cases[] = {
      {"with its length", HttpAnswer(body)},
      {"without a length", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body},
      {"a length announced only",
       "HTTP/1.1 200 OK\r\nContent-Length: 300000000\r\nConnection: close\r\n\r\nxx"},
  };
  THttpOptions options;
  options.maxAnswerBytes = 64 * 1024;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StandInHttpServer server([&](const TRecordedRequest&) { return c.answer; });
    try {
      HttpGet(server.BaseUrl() + "big", options);
      ADD_FAILURE() << "no error";
    } catch (const THttpError& e) {
      // The message gives the limit in bytes: 64 × 1024 = 65536.
      EXPECT_NE(std::string(e.what()).find("larger than 65536 bytes"), std::string::npos)
          << e.what();
    }
    const std::string destination = (dir / "big").string();
    EXPECT_FALSE(DownloadFile(server.BaseUrl() + "big", destination, options));
    // An empty folder shows that neither the destination nor a part file remains.
    EXPECT_TRUE(std::filesystem::is_empty(dir));
  }
  // At the limit it is read whole.
  StandInHttpServer server([&](const TRecordedRequest&) {
    return HttpAnswer(std::string(64 * 1024, 'y'));
  });
  // An answer of exactly the limit is accepted, so the limit is the largest size allowed, not the
  // first one refused.
  EXPECT_EQ(HttpGet(server.BaseUrl() + "fits", options).body.size(), 64u * 1024);
}

TEST(HttpPostTest, AnErrorStatusThrowsNamingTheAddress) {
  StandInHttpServer server([](const TRecordedRequest&) { return HttpAnswer("no", 500); });
  try {
    // An error status counts as a failure even though the server delivered a complete answer.
    HttpPost(server.BaseUrl() + "info.php", "body");
    FAIL() << "expected an error";
  } catch (const THttpError& e) {
    EXPECT_NE(std::string(e.what()).find("info.php"), std::string::npos);
  }
}

TEST(NetworkStateTest, AddressesOnThisMachineCountAsReachable) {
  const struct {
    const char* url;
    const char* host;
    bool local;
  } cases[] = {
      {"http://127.0.0.1:8080/x", "127.0.0.1", true},
      {"http://localhost/", "localhost", true},
      {"https://[::1]:443/a", "::1", true},
      {"http://127.1.2.3/", "127.1.2.3", true},
      {"https://user@cloud.ardentis.example/k/", "cloud.ardentis.example", false},
      {"http://128.0.0.1/", "128.0.0.1", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    EXPECT_EQ(UrlHost(c.url), c.host);
    EXPECT_EQ(IsLocalHost(c.host), c.local);
    // For other hosts the result depends on the network of the machine running the tests, so only
    // local addresses are checked.
    if (c.local) {
      EXPECT_TRUE(IsInternetConnected(c.url));
    }
  }
}

}  // namespace
}  // namespace kelvano

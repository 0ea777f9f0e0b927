/*
 * Drives the cloud exchange against a local HTTP server, checking the multipart bodies it sends
 * and what it makes of the answers. A session first posts to /info.php and reads the token from
 * the answer; downloads and uploads then carry that token, and without one nothing further is
 * sent. The number source is fixed at 4242, so whole request bodies can be compared byte for byte.
 * Files are written to the test's temporary folder, where each test also checks what must not be
 * left behind.
 */
#include "services/cloud_exchange.h"

#include <optional>
#include <gtest/gtest.h>

#include <filesystem>

#include "services/cloud_request_body.h"
#include "services/http_client.h"
#include "services/services_test_support.h"
#include "services/stand_in_http_server.h"
#include "support/cli_runner.h"

namespace kelvano {
namespace {

using test::HttpAnswer;
using test::ReadWholeFile;
using test::StandInHttpServer;
using test::TRecordedRequest;

const std::string kBoundary = kCloudBoundary;

// Builds one expected text field. The value is inserted as it is, so this suits values that
// quoted-printable encoding leaves unchanged; one containing "=" would differ on the wire.
std::string TextPart(const std::string& name, const std::string& value) {
  return "--" + kBoundary + "\r\nContent-Disposition: form-data; name=\"" + name +
         "\"\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: quoted-printable\r\n\r\n" +
         value + "\r\n";
}

// The two dashes after the boundary mark the end of the whole multipart body, so this comes after
// the last field.
std::string Closing() { return "--" + kBoundary + "--\r\n"; }

class CloudExchangeTest : public test::ServicesTest {
 protected:
  TCloudExchange ExchangeWith(const StandInHttpServer& server) {
    // The second argument supplies the value of the rnd field, which would otherwise make each
    // body different.
    return TCloudExchange({server.BaseUrl(), "ACCOUNT-KEY"}, [] { return 4242; });
  }
};

// The key has to match as a whole: "xtoken=no" is passed over and "yes" is taken from the next
// pair. A missing token gives an empty string, and the value ends at the next bar.
TEST(CloudTokenTest, TokenIsReadFromTheBarSeparatedPairs) {
  const struct {
    const char* info;
    const char* token;
  } cases[] = {
      {"token=abc|x=1", "abc"},
      {"x=1|token=abc", "abc"},
      {"x=1", ""},
      {"x=1|token=abc|!!!_shared_report_raw\r\n", "abc"},
      {"xtoken=no|token=yes", "yes"},
  };
  for (const auto& c : cases) EXPECT_EQ(TCloudExchange::TokenOf(c.info), c.token) << c.info;
}

TEST(CloudRequestBodyTest, EachLineIsEncodedAndPaddedSeparately) {
  const test::TempFolder temp;
  // Each line is three bytes with its CR LF, which makes four Base64 characters and no padding:
  // "A\r\n" gives QQ0K and "B\r\n" gives Qg0K.
  const std::string path = temp.Write("ab", "A\r\nB\r\n");
  TCloudRequestBody body;
  body.AddFileField(path);
  // Finish appends the rnd field and the closing boundary, so the other fields must be added
  // before it.
  const std::string bytes = body.Finish(7);
  const std::string fileName = std::filesystem::path(path).filename().string();
  EXPECT_EQ(bytes, "--" + kBoundary +
                       "\r\nContent-Disposition: form-data; name=\"file\"; filename=\"" +
                       fileName +
                       "\"\r\nContent-Type: text/plain\r\nContent-Transfer-Encoding: binary\r\n\r\n"
                       "QQ0KQg0K\r\n" +
                       TextPart("rnd", "7") + Closing());
}

TEST(CloudRequestBodyTest, Base64IsWrappedAfter76Characters) {
  // The lengths 0 to 3 cover each padding case: one byte left over takes two "=", two bytes take
  // one, and a full group of three takes none.
  EXPECT_EQ(Base64Encode(""), "");
  EXPECT_EQ(Base64Encode("f"), "Zg==");
  EXPECT_EQ(Base64Encode("fo"), "Zm8=");
  EXPECT_EQ(Base64Encode("foo"), "Zm9v");
  const test::TempFolder temp;
  // 60 bytes with CR LF: 80 characters
  const std::string path = temp.Write("long", std::string(58, 'x') + "\r\n");
  TCloudRequestBody body;
  body.AddFileField(path);
  const std::string bytes = body.Finish(1);
  const std::string encoded = Base64Encode(std::string(58, 'x') + "\r\n");
  ASSERT_EQ(encoded.size(), 80u);
  // The searched text runs from the blank line after the part's headers to the dashes of the next
  // boundary. A break anywhere but after character 76, or a second one, would therefore not match;
  // the last 4 of the 80 characters stand on their own line.
  EXPECT_NE(bytes.find("\r\n\r\n" + encoded.substr(0, 76) + "\r\n" + encoded.substr(76) + "\r\n--"),
            std::string::npos);
}

TEST_F(CloudExchangeTest, InfoRequestIsSentByteForByte) {
  StandInHttpServer server([](const TRecordedRequest&) { return HttpAnswer("token=abc|x=1"); });
  TCloudExchange exchange = ExchangeWith(server);
  EXPECT_EQ(exchange.CloudGetToken(), "abc");
  const TRecordedRequest request = server.Requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.target, "/info.php");
  EXPECT_EQ(request.body, TextPart("app", "kelvano1") + TextPart("key", "ACCOUNT-KEY") +
                              TextPart("rnd", "4242") + Closing());
  // The header must name the same boundary that separates the parts in the body, or the receiver
  // could not split them.
  EXPECT_NE(request.headers.find("Content-Type: multipart/form-data; boundary=" + kBoundary),
            std::string::npos);
  EXPECT_NE(request.headers.find(
                "User-Agent: Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 "
                "Firefox/12.0"),
            std::string::npos);
}

TEST_F(CloudExchangeTest, DownloadWritesCrLfLinesAndRefusesErrorTexts) {
  StandInHttpServer server([](const TRecordedRequest& request) {
    // The blank line before and the CR LF after make this match a complete field value, not a name
    // that merely contains "bad".
    if (request.body.find("\r\n\r\nbad\r\n") != std::string::npos)
      return HttpAnswer("!!!%%%no_such_file");
    return HttpAnswer("line 1\nline 2\n");
  });
  TCloudExchange exchange = ExchangeWith(server);
  const std::string good = (dir / "good.raw").string();
  const std::string bad = (dir / "bad.raw").string();
  EXPECT_TRUE(exchange.CloudDownload("T", "good", good));
  // The server sent bare LF line ends; the file gets CR LF.
  EXPECT_EQ(ReadWholeFile(good), "line 1\r\nline 2\r\n");
  // The refusal arrives as answer text, so it has to be recognised by its content before a file is
  // created.
  EXPECT_FALSE(exchange.CloudDownload("T", "bad", bad));
  EXPECT_FALSE(std::filesystem::exists(bad));
  EXPECT_EQ(server.Requests().at(0).body,
            TextPart("token", "T") + TextPart("filename", "good") + TextPart("rnd", "4242") +
                Closing());
}

// A shared file larger than a raw file may be is not read: the answer announcing it is an
// error and nothing is written.
TEST_F(CloudExchangeTest, ADownloadBeyondTheRawFileLimitIsNotRead) {
  EXPECT_EQ(kMaxCloudAnswerBytes, 256u * 1024 * 1024);
  StandInHttpServer server([](const TRecordedRequest&) {
    // The length is one byte over the limit while the body is just 10 bytes, so the error has to
    // come from the announced length.
    return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(kMaxCloudAnswerBytes + 1) +
           "\r\nConnection: close\r\n\r\nJB,NMjob\r\n";
  });
  TCloudExchange exchange = ExchangeWith(server);
  const std::string path = (dir / "CloudData.raw").string();
  // The exception is caught by hand because its message is checked as well as its type.
  try {
    exchange.CloudDownload("T", "big", path);
    ADD_FAILURE() << "no error";
  } catch (const THttpError& e) {
    EXPECT_NE(std::string(e.what()).find("larger than"), std::string::npos) << e.what();
  }
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(CloudExchangeTest, OpenSharedRawFileReportsEachOutcome) {
  // All cases share one folder, so the case that leaves CloudData.raw behind stands last; placed
  // earlier, its file could still be there when a later case expects none.
  const struct {
    const char* name;
    std::string info;
    std::string download;
    TCloudOpenStatus status;
  } cases[] = {
      {"no token", "x=1", "", TCloudOpenStatus::NoAccount},
      {"nothing shared", "token=abc|x=1", "", TCloudOpenStatus::NoContent},
      {"download refused", "token=abc|f=!!!_shared_report_raw", "!!!%%%gone",
       TCloudOpenStatus::NotDownloaded},
      {"downloaded", "token=abc|f=!!!_shared_report_raw", "JB,NMjob\n", TCloudOpenStatus::Downloaded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    StandInHttpServer server([&](const TRecordedRequest& request) {
      // The first request decides whether there is an account and whether something is shared; the
      // download text matters only once both hold.
      return HttpAnswer(request.target == "/info.php" ? c.info : c.download);
    });
    TCloudExchange exchange = ExchangeWith(server);
    const TCloudOpenResult result = OpenSharedRawFile(exchange, server.BaseUrl(), dir.string());
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(std::filesystem::exists(dir / "CloudData.raw"),
              c.status == TCloudOpenStatus::Downloaded);
    // Two outcomes have no message text here: a finished download and a refused one.
    EXPECT_EQ(CloudOpenMessage(c.status).empty(), c.status == TCloudOpenStatus::NotDownloaded ||
                                                      c.status == TCloudOpenStatus::Downloaded);
  }
  EXPECT_EQ(CloudOpenMessage(TCloudOpenStatus::NoAccount), "Konto usługi Cloud nie istnieje.");
}

TEST_F(CloudExchangeTest, SendPointsUploadsThePointFileAndReadsTheAnswer) {
  const std::vector<TReportedPoint> points{{"1", "PKT", 5000000.1, 6500000.2, 101.25},
                                           {"2", "", 10, 20, std::nullopt}};
  // Only the exact text "ok" counts as success; "ok\n" with its line end is a failure.
  for (const std::string answer : {"ok", "error", "ok\n"}) {
    SCOPED_TRACE(answer);
    StandInHttpServer server([&](const TRecordedRequest& request) {
      return HttpAnswer(request.target == "/info.php" ? "token=t1" : answer);
    });
    TCloudExchange exchange = ExchangeWith(server);
    EXPECT_EQ(SendPointsToCloud(exchange, points, 2, 3, dir.string()), answer == "ok");
    // Request 0 fetched the token, so the upload is request 1.
    const TRecordedRequest upload = server.Requests().at(1);
    EXPECT_EQ(upload.target, "/upload.php");
    // Coordinates get 2 decimals and heights 3, as passed in the call. A missing height and an
    // empty code leave two blanks at the line end. The lines are encoded separately: 37 bytes give
    // 52 characters and 17 bytes give 24, together exactly 76, so no line break falls inside the
    // data.
    const std::string expectedData = Base64Encode("1 5000000.10 6500000.20 101.250 PKT\r\n") +
                                     Base64Encode("2 10.00 20.00  \r\n");
    EXPECT_NE(upload.body.find("filename=\"!!!_shared_points_txt\""), std::string::npos);
    EXPECT_NE(upload.body.find("\r\n\r\n" + expectedData + "\r\n"), std::string::npos);
    // The point file is a temporary one and has to be gone after a failed upload too.
    EXPECT_FALSE(std::filesystem::exists(dir / "!!!_shared_points_txt"));
  }
}

TEST_F(CloudExchangeTest, NoTokenSendsNothing) {
  StandInHttpServer server([](const TRecordedRequest&) { return HttpAnswer("x=1"); });
  TCloudExchange exchange = ExchangeWith(server);
  EXPECT_FALSE(SendPointsToCloud(exchange, {{"1", "", 1, 2}}, 3, 3, dir.string()));
  // The single request is the one for the token; no upload follows it.
  EXPECT_EQ(server.Requests().size(), 1u);
}

}  // namespace
}  // namespace kelvano

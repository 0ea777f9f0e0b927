#include "services/cloud_exchange.h"

#include <filesystem>
#include <random>

#include "infra/app_settings.h"
#include "infra/language.h"
#include "infra/network_state.h"
#include "infra/system_utils.h"
#include "infra/text_file.h"
#include "infra/text_utils.h"
#include "services/cloud_account_key.h"
#include "services/cloud_request_body.h"
#include "services/http_client.h"

namespace kelvano {

namespace {

// Both ends of the range can occur. Each thread has its own generator, seeded once, so concurrent
// calls need no lock.
int DefaultRandomNumber() {
  thread_local std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 9999998)(generator);
}

// The service answers in the ANSI code page unless it declares UTF-8.
std::string ResponseText(const THttpResponse& response) {
  // The header is compared in lower case, so "charset=UTF-8" matches too.
  if (Contains(LowerCaseAscii(response.contentType), "charset=utf-8"))
    return ReplaceMalformedUtf8(response.body);
  return DecodeText(response.body).text;
}

// `name` in `folder`, or in the temporary folder when none is given.
std::string PathInFolderOrTemp(const std::string& folder, const std::string& name) {
  return (std::filesystem::path(folder.empty() ? GetTempFolder() : folder) / name).string();
}

void RemoveFile(const std::string& path) {
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

}  // namespace

TCloudSettings ReadCloudSettings() {
  TCloudSettings settings;
  settings.baseUrl = ReadAppString(kCloudSection, kCloudBaseUrlKey, kDefaultCloudBaseUrl);
  // An empty setting falls back to the default address, which also guarantees that back() below
  // has a character to read.
  if (settings.baseUrl.empty()) settings.baseUrl = kDefaultCloudBaseUrl;
  if (settings.baseUrl.back() != '/') settings.baseUrl += '/';
  settings.accountKey = ReadCloudAccountKey();
  return settings;
}

// An empty function selects DefaultRandomNumber; calling an empty std::function would throw when a
// body is finished.
TCloudExchange::TCloudExchange(TCloudSettings settings, std::function<int()> randomNumber)
    : FSettings(std::move(settings)),
      FRandomNumber(randomNumber ? std::move(randomNumber) : DefaultRandomNumber) {}

std::string TCloudExchange::Post(const std::string& script, const std::string& body) {
  THttpOptions options;
  // The largest answer is a shared raw file: no more than a raw file may hold is read.
  options.maxAnswerBytes = kMaxCloudAnswerBytes;
  options.userAgent = "Mozilla/5.0 (Windows NT 6.1; WOW64; rv:12.0) Gecko/20100101 Firefox/12.0";
  options.headers.push_back(std::string("Content-Type: multipart/form-data; boundary=") +
                            kCloudBoundary);
  return ResponseText(HttpPost(FSettings.baseUrl + script, body, options));
}

std::string TCloudExchange::InfoRequestBody() {
  TCloudRequestBody body;
  body.AddTextField("app", kCloudApplicationName);
  body.AddTextField("key", FSettings.accountKey);
  return body.Finish(FRandomNumber());
}

std::string TCloudExchange::CloudGetInfo() { return Post("info.php", InfoRequestBody()); }

// Static and separate from the request, so that OpenSharedRawFile can take the token from an info
// text it also searches for the file name, with one request for both.
std::string TCloudExchange::TokenOf(const std::string& infoText) {
  return Trim(GetKeyValue(infoText, "token", "|", false).value);
}

std::string TCloudExchange::CloudGetToken() { return TokenOf(CloudGetInfo()); }

bool TCloudExchange::CloudDownload(const std::string& token, const std::string& name,
                                   const std::string& path) {
  TCloudRequestBody body;
  body.AddTextField("token", token);
  body.AddTextField("filename", name);
  const std::string answer = Post("download.php", body.Finish(FRandomNumber()));
  // An error answer returns before anything is saved, so a file already at the path stays as it
  // was.
  if (StartsWith(answer, kCloudErrorPrefix)) return false;
  // The answer has been decoded as text by Post, so it is split into lines and encoded again on
  // saving; this path suits text files.
  SaveTextLines(path, SplitLines(answer), TextEncoding::Ansi);
  return true;
}

std::string TCloudExchange::CloudUpload(const std::string& token, const std::string& path) {
  TCloudRequestBody body;
  body.AddTextField("token", token);
  body.AddFileField(path);
  return Post("upload.php", body.Finish(FRandomNumber()));
}

TCloudOpenResult OpenSharedRawFile(TCloudExchange& exchange, const std::string& baseUrl,
                                   const std::string& folder) {
  TCloudOpenResult result;
  // The address is a parameter because the exchange keeps its settings private.
  if (!IsInternetConnected(baseUrl)) {
    result.status = TCloudOpenStatus::NoInternet;
    return result;
  }
  const std::string info = exchange.CloudGetInfo();
  const std::string token = TCloudExchange::TokenOf(info);
  if (token.empty()) {
    result.status = TCloudOpenStatus::NoAccount;
    return result;
  }
  // The info text must mention the shared file before a download is tried; this separates "nothing
  // shared" from a failed download.
  if (!Contains(info, kSharedReportRawName)) {
    result.status = TCloudOpenStatus::NoContent;
    return result;
  }
  const std::string path = PathInFolderOrTemp(folder, "CloudData.raw");
  // The existence test below decides the result, so a copy left from an earlier run would pass for
  // a new download if the service refused this one.
  RemoveFile(path);
  // The returned flag is not needed: after a refusal no file exists and the status keeps its
  // initial NotDownloaded.
  exchange.CloudDownload(token, kSharedReportRawName, path);
  if (std::filesystem::exists(path)) {
    result.status = TCloudOpenStatus::Downloaded;
    result.path = path;
  }
  return result;
}

std::string CloudOpenMessage(TCloudOpenStatus status) {
  switch (status) {
    case TCloudOpenStatus::NoInternet: return Tr("msgNoInternet", "Brak połączenia z internetem");
    case TCloudOpenStatus::NoAccount:
      return Tr("msgCloudAccountNotExist", "Konto usługi Cloud nie istnieje.");
    case TCloudOpenStatus::NoContent:
      return Tr("msgNoMatchingContentInCloud", "Brak odpowiedniej zawartości w Cloud.");
    case TCloudOpenStatus::Downloaded:
    // Both are listed instead of using a default label, so a compiler can warn when a new status
    // is left out.
    case TCloudOpenStatus::NotDownloaded: break;
  }
  return {};
}

bool SendPointsToCloud(TCloudExchange& exchange, const std::vector<TReportedPoint>& points,
                       int precXY, int precH, const std::string& folder) {
  const std::string token = exchange.CloudGetToken();
  if (token.empty()) return false;
  const std::string path = PathInFolderOrTemp(folder, kSharedPointsName);
  // AddFileField sends the last part of the path as the file name, so the local file must carry
  // the name the upload is to have.
  SaveTextLines(path, PointFileLines(points, precXY, precH), TextEncoding::Ansi);
  std::string answer;
  // The local copy is removed on both ways out; without the catch, a network error would leave the
  // points file behind.
  try {
    answer = exchange.CloudUpload(token, path);
  } catch (...) {
    RemoveFile(path);
    throw;
  }
  RemoveFile(path);
  // The comparison is exact: "OK" counts as not sent.
  return answer == "ok";
}

std::string CloudSendMessage(bool sent) { return sent ? "Wysłano!" : "Nie wysłano!"; }

}  // namespace kelvano

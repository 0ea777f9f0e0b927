// Exchange with the maker's cloud service: a shared raw file is downloaded and reported,
// the measured points are uploaded. Every request is one POST of a multipart body to one of
// the scripts "info.php", "download.php" and "upload.php" below the base address.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "import/text_import_support.h"
#include "services/reported_point.h"

namespace kelvano {

inline constexpr const char* kCloudSection = "Cloud";
inline constexpr const char* kCloudBaseUrlKey = "CloudBaseUrl";
// A stand-in for the maker's service address; the real one is set in the settings file.
inline constexpr const char* kDefaultCloudBaseUrl = "https://cloud.ardentis.example/kelvano/";
inline constexpr const char* kCloudApplicationName = "kelvano1";
inline constexpr const char* kSharedReportRawName = "!!!_shared_report_raw";
inline constexpr const char* kSharedPointsName = "!!!_shared_points_txt";
inline constexpr const char* kCloudErrorPrefix = "!!!%%%";
// The most bytes an answer of the service may have, held in memory whole: a shared raw file
// of a very large job (an answer beyond is an error and is not read on).
inline constexpr std::size_t kMaxCloudAnswerBytes = std::size_t{256} * 1024 * 1024;

struct TCloudSettings {
  std::string baseUrl;     // ends with "/"
  std::string accountKey;  // a secret: never logged or shown
};

// The base address from the settings ("/" added when missing) and the stored account key.
TCloudSettings ReadCloudSettings();

// One instance may serve several requests; each request uses a fresh connection and body.
// Network and HTTP errors are not caught here: they throw THttpError.
class TCloudExchange {
 public:
  // `randomNumber` gives the "rnd" field (default: 0 up to, not including, 9999999).
  explicit TCloudExchange(TCloudSettings settings, std::function<int()> randomNumber = {});

  std::string CloudGetInfo();
  // The "token" value of the info text ("|" separates the pairs); empty when absent.
  std::string CloudGetToken();
  static std::string TokenOf(const std::string& infoText);
  // Writes the stored file to `path` with CR LF line ends in the ANSI code page, unless the
  // answer is an error text (beginning "!!!%%%"). True when it was written.
  bool CloudDownload(const std::string& token, const std::string& name, const std::string& path);
  // The answer text; "ok" means success.
  std::string CloudUpload(const std::string& token, const std::string& path);

 private:
  std::string InfoRequestBody();
  std::string Post(const std::string& script, const std::string& body);
  TCloudSettings FSettings;
  std::function<int()> FRandomNumber;
};

enum class TCloudOpenStatus { Downloaded, NoInternet, NoAccount, NoContent, NotDownloaded };

struct TCloudOpenResult {
  TCloudOpenStatus status = TCloudOpenStatus::NotDownloaded;
  std::string path;  // the downloaded "CloudData.raw" when status is Downloaded
};

// Downloads the raw file shared for reporting into "CloudData.raw" in `folder` (the
// temporary folder when empty); the caller opens it as a raw file.
TCloudOpenResult OpenSharedRawFile(TCloudExchange& exchange, const std::string& baseUrl,
                                   const std::string& folder = "");

// The message the user sees for a status; empty for Downloaded and NotDownloaded.
std::string CloudOpenMessage(TCloudOpenStatus status);

// Uploads the points as "!!!_shared_points_txt" (x, y with precXY decimals, h with precH).
// True when the service answered "ok"; false without a token.
bool SendPointsToCloud(TCloudExchange& exchange, const std::vector<TReportedPoint>& points,
                       int precXY, int precH, const std::string& folder = "");
// "Wysłano!" or "Nie wysłano!".
std::string CloudSendMessage(bool sent);

}  // namespace kelvano

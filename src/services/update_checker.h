// The update check: downloads the maker's small update-information file and tells the user
// whether a newer version is published. The file holds three lines: the version number, the
// address of the version's page and an optional description ("#13" breaks its lines). The
// download is bounded in time and size, and only printable text of it is shown.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "infra/date_time.h"
#include "infra/program_version.h"
#include "infra/text_utils.h"
#include "services/user_interaction.h"

namespace kelvano {

inline constexpr const char* kUpdatesSection = "Updates";
inline constexpr const char* kUpdateBaseUrlKey = "UpdateBaseUrl";
// A stand-in for the maker's update folder; the real one is set in the settings file.
inline constexpr const char* kDefaultUpdateBaseUrl = "https://update.ardentis.example/";
inline constexpr const char* kUpdateApplicationName = "kelvano1";
// The information file is three short lines: a longer answer is not read.
inline constexpr std::size_t kMaxUpdateInfoBytes = 64 * 1024;

// A text of the update server as it may be shown: control characters (escape sequences of a
// terminal, NUL, C1 controls) and malformed UTF-8 are dropped, a tab becomes a blank.
std::string PrintableServerText(const std::string& text);

// The base address of the settings ("http://" put in front when it does not begin with
// "htt"; "/" added when missing).
std::string ReadUpdateBaseUrl();

// The candidate addresses of the information file for an interface language, in order.
StringList UpdateCandidateUrls(const std::string& baseUrl, const std::string& languageName);

// One check per instance; runs in the calling thread and blocks while downloading.
class TUpdatesChecker {
 public:
  // Reads "RecentCheckAge" and "IgnoredVersion" of section "Updates".
  TUpdatesChecker(TUserInteraction& user, std::string languageName);

  // The foreground check: every outcome is reported to the user.
  void CheckForUpdates();
  // Runs the check in background mode (only a newer version that is not ignored is
  // announced, with the answer Ignore) when the last check is more than 7 days old and there
  // is a connection.
  void CheckForUpdatesInBackground();

  std::string UpdateInfoFilePath;
  StringList URLs;
  bool InBackgroundMode = false;
  TDateTime RecentCheckAge = 0;
  double IgnoredVersion = 0;
  // All candidates together may take this long (a server that accepts and never answers);
  // the background check, run when the program closes, gets the shorter limit.
  std::chrono::milliseconds TimeLimit{12000};
  std::chrono::milliseconds BackgroundTimeLimit{5000};

 private:
  void Prepare();
  bool DownloadInformationFile();
  void Announce(const std::string& versionText, double version, const std::string& pageUrl,
                const std::string& description);

  TUserInteraction& FUser;
  std::string FLanguageName;
  std::string FBaseUrl;
};

}  // namespace kelvano

/*
 * Looks for a newer program version by downloading a small text file from the first address that
 * answers and comparing its first line with the built-in version number. Prepare sets the address
 * list, the check date and the temporary path that the download then uses, so it has to run first.
 * InBackgroundMode decides how much the user sees: in the background, failures and up-to-date
 * results stay silent. The check date and an ignored version are kept in the settings between
 * runs.
 */
#include "services/update_checker.h"

#include <filesystem>
#include <random>

#include "infra/app_settings.h"
#include "infra/language.h"
#include "infra/network_state.h"
#include "infra/system_utils.h"
#include "infra/text_file.h"
#include "services/http_client.h"

namespace kelvano {

namespace {

constexpr double kBackgroundCheckIntervalDays = 7;

// The check goes on when the settings file cannot be written; the value is then merely lost.
void StoreUpdateSetting(const char* key, double value) {
  try {
    WriteAppString(kUpdatesSection, key, FormatG(value));
  } catch (...) {
  }
}

bool IsWebAddress(const std::string& text) {
  const std::string lower = LowerCaseAscii(text);
  return StartsWith(lower, "http://") || StartsWith(lower, "https://");
}

// Both bounds are included, so the result is 0, 1 or 2.
int RandomDays() {
  thread_local std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, 2)(generator);
}

}  // namespace

std::string ReadUpdateBaseUrl() {
  std::string base = ReadAppString(kUpdatesSection, kUpdateBaseUrlKey, kDefaultUpdateBaseUrl);
  // A key that is present but empty also falls back to the default; this keeps base.back() below
  // from being called on an empty string.
  if (base.empty()) base = kDefaultUpdateBaseUrl;
  if (!StartsWith(base, "htt")) base = "http://" + base;
  if (base.back() != '/') base += '/';
  return base;
}

// The interface language comes first, then English, then Polish, without repeating one. "Deutsch"
// gives three addresses, "English" gives English and Polski, and "Polski" gives Polski and
// English.
StringList UpdateCandidateUrls(const std::string& baseUrl, const std::string& languageName) {
  const std::string stem = baseUrl + kUpdateApplicationName;
  if (languageName.empty()) return {stem + ".upd", stem + ".Polski.upd"};
  StringList urls{stem + "." + languageName + ".upd"};
  if (languageName != "English") urls.push_back(stem + ".English.upd");
  if (languageName != "Polski") urls.push_back(stem + ".Polski.upd");
  return urls;
}

TUpdatesChecker::TUpdatesChecker(TUserInteraction& user, std::string languageName)
    : FUser(user), FLanguageName(std::move(languageName)), FBaseUrl(ReadUpdateBaseUrl()) {
  RecentCheckAge = StrToFloatLenient(ReadAppString(kUpdatesSection, "RecentCheckAge", "0"));
  IgnoredVersion = StrToFloatLenient(ReadAppString(kUpdatesSection, "IgnoredVersion", "0"));
}

void TUpdatesChecker::Prepare() {
  URLs = UpdateCandidateUrls(FBaseUrl, FLanguageName);
  // The date is stored before the download, so a failed attempt counts as a check too. The 0 to 2
  // days added push the next background check to between 7 and 9 days from now.
  RecentCheckAge = Now() + RandomDays();
  StoreUpdateSetting("RecentCheckAge", RecentCheckAge);
  UpdateInfoFilePath = MakeTempFileName();
}

// Each address is removed from URLs before it is tried, so the list shrinks with every attempt and
// an address is tried once. False means that the list ran out.
bool TUpdatesChecker::DownloadInformationFile() {
  while (!URLs.empty()) {
    const std::string url = URLs.front();
    URLs.erase(URLs.begin());
    if (DownloadFile(url, UpdateInfoFilePath)) return true;
  }
  return false;
}

void TUpdatesChecker::CheckForUpdates() {
  Prepare();
  StringList lines;
  bool read = DownloadInformationFile();
  if (read) {
    try {
      lines = LoadTextLines(UpdateInfoFilePath);
    } catch (...) {
      read = false;
    }
    // The file is no longer needed once its lines are in memory, or when reading failed; an error
    // while deleting it does not affect the result.
    std::error_code ignored;
    std::filesystem::remove(UpdateInfoFilePath, ignored);
  }
  if (!read) {
    if (!InBackgroundMode)
      FUser.ShowMessage(TMessageKind::Error, Tr("updmsg6", "Nie mogę połączyć się z serwerem"));
    return;
  }
  // A file with fewer than three lines gets empty ones added, so the indexes 0 to 2 used below
  // exist.
  lines.resize(std::max<size_t>(lines.size(), 3));
  const std::string versionText = lines[0];
  const double version = StrToFloatLenient(versionText);
  if (version == kProgramVersionNumber) {
    if (!InBackgroundMode)
      FUser.ShowMessage(TMessageKind::Information,
                        Tr("updmsg1", "Masz zainstalowaną najnowszą wersję programu."));
  } else if (version < kProgramVersionNumber) {
    if (!InBackgroundMode)
      FUser.ShowMessage(TMessageKind::Information,
                        Tr("updmsg2", "Używasz najnowszej, jeszcze niepublikowanej wersji!"));
  } else if (!(InBackgroundMode && version == IgnoredVersion)) {
    // Reached for a newer version, unless it is the ignored one in a background check. A
    // foreground check announces an ignored version again.
    Announce(versionText, version, lines[1], lines[2]);
  }
}

void TUpdatesChecker::Announce(const std::string& versionText, double version,
                               const std::string& pageUrl, const std::string& description) {
  std::string text = ReplaceAll(
      Tr("updmsg3a", "Jest dostępna aktualizacja programu do wersji %s"), "%s", versionText);
  if (!description.empty()) text += "\n\n" + ReplaceAll(description, "#13", "\n");
  text += "\n\n" + Tr("updmsg5", "Czy chcesz dowiedzieć się więcej?");

  std::vector<TAnswer> buttons{TAnswer::Yes, TAnswer::No};
  // Ignore is offered only in the background, because only background checks honour
  // IgnoredVersion.
  if (InBackgroundMode) buttons.push_back(TAnswer::Ignore);
  const TAnswer answer = FUser.Ask(TMessageKind::Information, text, buttons);
  if (answer == TAnswer::Yes) {
    // The address comes from a downloaded file: only a web page is opened.
    if (IsWebAddress(pageUrl)) FUser.OpenDocument(pageUrl);
  } else if (answer == TAnswer::Ignore && InBackgroundMode) {
    IgnoredVersion = version;
    StoreUpdateSetting("IgnoredVersion", version);
  }
}

void TUpdatesChecker::CheckForUpdatesInBackground() {
  // RecentCheckAge holds a date, not an age, and may lie up to two days ahead; the difference is
  // then negative and no check runs.
  if (Now() - RecentCheckAge <= kBackgroundCheckIntervalDays) return;
  if (!IsInternetConnected(FBaseUrl)) return;
  // Has to be set before CheckForUpdates, which reads it to decide which messages to suppress.
  InBackgroundMode = true;
  CheckForUpdates();
}

}  // namespace kelvano

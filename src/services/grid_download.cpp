/*
 * Makes sure the grid file a projection needs is present, downloading it if the user agrees. The
 * steps run from local checks to the question, the connection test and the transfer, so the user
 * is not asked about a file that is present or has an unusable name. True means the file is there
 * or not needed.
 */
#include "services/grid_download.h"

#include <cctype>
#include <filesystem>

#include "infra/app_settings.h"
#include "infra/language.h"
#include "infra/network_state.h"
#include "infra/text_utils.h"
#include "services/http_client.h"

namespace kelvano {

namespace {

// A name that stays inside the grid folder.
bool IsPlainFileName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." &&
         name.find_first_of("/\\") == std::string::npos && name.find('\0') == std::string::npos;
}

// Works byte by byte, so a UTF-8 letter gives several escapes: "a b" becomes "a%20b" and "ł"
// becomes "%C5%82". The unsigned type keeps isalnum and the table index within their valid ranges.
std::string EscapeForUrl(const std::string& text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
      escaped += static_cast<char>(c);
    } else {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 15];
    }
  }
  return escaped;
}

}  // namespace

std::string GridFileUrl(const std::string& serverUrl, const std::string& fileName) {
  std::string base = serverUrl;
  if (base.empty() || base.back() != '/') base += '/';
  return base + "support_/projections/grids/" + EscapeForUrl(fileName);
}

bool DownloadGridFromServerIfNeeded(TProjectionsManager& projections,
                                    const TProjectionData& projData, TUserInteraction& user) {
  if (!projData.UsesGridShiftFile()) return true;
  projections.PersonalizeProjections(false);
  const std::string fileName = projData.GridShiftFileName();
  const std::string gridFolder = projections.GetGridShiftFilesPath();
  // This must precede the joining below: a name such as "../x" would point outside the grid
  // folder, and an empty folder would make the path relative to the current one.
  if (gridFolder.empty() || !IsPlainFileName(fileName)) return false;
  const std::filesystem::path target = std::filesystem::path(gridFolder) / fileName;
  std::error_code error;
  if (std::filesystem::exists(target, error)) return true;
  // A failure here is not tested; the download then cannot create its file in the folder and
  // reports the error.
  std::filesystem::create_directories(gridFolder, error);

  const std::string question =
      ReplaceAll(Tr("msgDoYouWantGrid",
                    "Układ %s wymaga gridu. Czy chcesz go pobrać z serwera Ardentis Labs?"),
                 "%s", projData.Name);
  if (user.Ask(TMessageKind::Information, question, {TAnswer::Yes, TAnswer::No}) != TAnswer::Yes)
    return false;
  const std::string url =
      GridFileUrl(ReadAppString(kGridsSection, kGridServerUrlKey, kDefaultGridServerUrl), fileName);
  if (!IsInternetConnected(url)) {
    user.ShowMessage(TMessageKind::Information, Tr("msgNoInternet", "Brak połączenia z Internetem!"));
    return false;
  }
  // The target gets its name only after a complete transfer, so a broken download is not taken for
  // an existing grid next time.
  if (!DownloadFile(url, target.string())) {
    user.ShowMessage(TMessageKind::Error,
                     Tr("msg17", "Wystąpił błąd podczas pobierania danych"));
    return false;
  }
  return true;
}

}  // namespace kelvano

/*
 * Connects the report with the separate viewer program. The viewer is located through the folder
 * of its point library, the points are written to a text file in the temporary folder, and the
 * viewer is started with that file's path. Without a library nothing is written; the user is
 * offered a web page instead.
 */
#include "services/viewer_handoff.h"

#include <filesystem>

#include "infra/language.h"
#include "infra/run_program.h"
#include "infra/system_utils.h"
#include "infra/text_file.h"

namespace kelvano {

namespace {

// The maker's pages about the viewer (stand-in addresses).
constexpr const char* kVistrelPagePolish = "https://www.ardentis.example/pl/vistrel/";
constexpr const char* kVistrelPageEnglish = "https://www.ardentis.example/en/vistrel/";

}  // namespace

std::string FindVistrelExe(const TPointLibraryPlaces& places) {
  const std::string library = FindVistrelLibrary(places);
  if (library.empty()) return {};
  return (std::filesystem::path(library).parent_path() / kViewerProgramName).string();
}

bool CheckVistrelLibrary(TUserInteraction& user, const TPointLibraryPlaces& places) {
  // An empty format list counts as "not installed", whereas FindVistrelExe goes by the library's
  // path.
  if (!GetVistrelFormats(places).empty()) return true;
  user.Ask(TMessageKind::Warning,
           Tr("msgVistrelNotInstalled",
              "Nie znalazłem programu Vistrel. Program ten jest wymagany do korzystania z baz "
              "współrzędnych punktów (wystarczy wersja FREE)."),
           {TAnswer::Ok, TAnswer::Help});
  return false;
}

std::string WriteViewerFile(const std::vector<TReportedPoint>& points, int precXY, int precH,
                            const std::string& folder) {
  std::string path = (std::filesystem::path(folder) / kViewerFileName).string();
  // With an error_code, remove reports a failure instead of throwing. The exists test below then
  // shows whether the old file is still there, for example because another program holds it open,
  // and a new name is needed.
  std::error_code error;
  std::filesystem::remove(path, error);
  if (std::filesystem::exists(path, error)) path = MakeTempFileName() + ".txt";
  SaveTextLines(path, PointFileLines(points, precXY, precH), TextEncoding::Ansi);
  return path;
}

void ShowPointsInVistrel(const std::vector<TReportedPoint>& points, int precXY, int precH,
                         TUserInteraction& user, const TPointLibraryPlaces& places) {
  const std::string viewer = FindVistrelExe(places);
  if (viewer.empty()) {
    const TAnswer answer = user.Ask(
        TMessageKind::Information,
        Tr("msgVistrelRequired",
           "Wymagana jest bezpłatna wersja programu Vistrel.#13Czy chcesz dowiedzieć się więcej "
           "na temat Vistrel?"),
        {TAnswer::Yes, TAnswer::No});
    if (answer == TAnswer::Yes)
      user.OpenDocument(LanguageName() == "Polski" ? kVistrelPagePolish : kVistrelPageEnglish);
    return;
  }
  // The file is written while the argument list is being built, so it is complete before the
  // viewer starts; if writing throws, the viewer is not started.
  RunProgram(viewer, {WriteViewerFile(points, precXY, precH, GetTempFolder())});
}

}  // namespace kelvano

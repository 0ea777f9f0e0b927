// The companion viewer's point library ("libpelmoinout.so"): where it is, its list of file
// types and the import of a coordinate file through it. The library is looked for and loaded
// anew at every use and unloaded after it; nothing is cached. Any thread may call these.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace kelvano {

inline constexpr const char* kPointLibraryFileName = "libpelmoinout.so";
inline constexpr const char* kVistrelSection = "Vistrel";
inline constexpr const char* kVistrelPathKey = "path";

struct TPointLibraryPlaces {
  std::string configuredFolder;  // the viewer's folder, as installed
  std::string programFolder;     // this program's own folder
  std::string libraryFolder;     // the installed program's library folder (../lib/kelvano)
};

// The folder of settings "Vistrel"/"path", the program's folder and its library folder.
TPointLibraryPlaces DefaultPointLibraryPlaces();

// The configured folder's library when that file exists, else the one in the program's
// folder, else the one in the library folder, else empty.
std::string FindVistrelLibrary(const TPointLibraryPlaces& places = DefaultPointLibraryPlaces());

// The library's open-dialog filter ("description|pattern|..."), adjusted: a first
// description beginning "Obs" becomes "Obsługiwane typy" (translated), and the texts
// "pliki tekstowe" and "wszystkie pliki" are translated. Empty when the library is missing.
std::string GetVistrelFormats(const TPointLibraryPlaces& places = DefaultPointLibraryPlaces());
std::string AdjustVistrelFormats(const std::string& libraryFormats);

// name and code in UTF-8; x, y, h in metres, none where the library gave no value.
using TLibraryPointFn =
    std::function<void(const std::string& name, const std::string& code,
                       std::optional<double> x, std::optional<double> y, std::optional<double> h)>;

// Loads the library, calls ImportTxtSetup(1, 1, " ", "NXYHK") and LoadPelmoBase for the
// file. False when the library cannot be loaded or lacks one of the functions.
bool LoadPointsWithLibrary(const std::string& libraryPath, const std::string& filePath,
                           const TLibraryPointFn& onPoint);

}  // namespace kelvano

#include "points/point_library.h"

#include <dlfcn.h>

#include <filesystem>

#include "infra/app_settings.h"
#include "infra/language.h"
#include "infra/special_folders.h"
#include "infra/text_file.h"
#include "infra/text_utils.h"
#include "pelmoinout/pelmoinout.h"

namespace kelvano {

namespace {

// The library loaded for one use.
class TLoadedLibrary {
 public:
  // RTLD_NOW resolves the library's function references at load time, so an unresolved one makes
  // the load fail here and not in the middle of an import.
  explicit TLoadedLibrary(const std::string& path)
      : FHandle(path.empty() ? nullptr : dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}
  // Pointers obtained from Function may not be called after this, so the object has to outlive
  // each call into the library.
  ~TLoadedLibrary() {
    if (FHandle) dlclose(FHandle);
  }
  // A copy would close the same handle a second time.
  TLoadedLibrary(const TLoadedLibrary&) = delete;
  TLoadedLibrary& operator=(const TLoadedLibrary&) = delete;

  template <typename Fn>
  Fn Function(const char* name) const {
    return FHandle ? reinterpret_cast<Fn>(dlsym(FHandle, name)) : nullptr;
  }

 private:
  void* FHandle;
};

// The library's callback carries no context: the receiver of the import running on this
// thread is kept here for the length of the LoadPelmoBase call.
thread_local const TLibraryPointFn* currentReceiver = nullptr;

// The library passes PELMO_NO_VALUE for a value a point does not have; anything from a tenth
// of it up is taken as that.
std::optional<double> LibraryValue(double value) {
  if (value >= PELMO_NO_VALUE / 10) return std::nullopt;
  return value;
}

void PELMO_CALL ReceivePoint(const char* name, const char* code, double x, double y, double h) {
  if (!currentReceiver) return;
  try {
    (*currentReceiver)(AnsiToUtf8(name ? name : ""), AnsiToUtf8(code ? code : ""),
                       LibraryValue(x), LibraryValue(y), LibraryValue(h));
  } catch (...) {
    // Nothing may unwind through the library; the point is lost.
  }
}

bool IsFile(const std::string& path) {
  std::error_code ignored;
  return !path.empty() && std::filesystem::is_regular_file(path, ignored);
}

}  // namespace

TPointLibraryPlaces DefaultPointLibraryPlaces() {
  const std::string program = ProgramFolder();
  const std::string library =
      program.empty()
          ? std::string()
          : (std::filesystem::path(program).parent_path() / "lib" / "kelvano").string();
  return {ReadAppString(kVistrelSection, kVistrelPathKey, ""), program, library};
}

std::string FindVistrelLibrary(const TPointLibraryPlaces& places) {
  for (const std::string& folder :
       {places.configuredFolder, places.programFolder, places.libraryFolder}) {
    if (folder.empty()) continue;
    const std::string candidate = (std::filesystem::path(folder) / kPointLibraryFileName).string();
    if (IsFile(candidate)) return candidate;
  }
  return {};
}

std::string AdjustVistrelFormats(const std::string& libraryFormats) {
  std::string formats = libraryFormats;
  if (StartsWith(formats, "Obs")) {
    const size_t bar = formats.find('|');
    // Cuts through the first bar, so "Obs...|*.txt|..." keeps "*.txt|..." and gets the translated
    // description in front. Without a bar the whole text goes.
    formats.erase(0, bar == std::string::npos ? formats.size() : bar + 1);
    formats = Tr("msgSupportedFormats", "Obsługiwane typy") + "|" + formats;
  }
  formats = ReplaceAll(formats, "pliki tekstowe", Tr("msgTextFiles", "pliki tekstowe"));
  return ReplaceAll(formats, "wszystkie pliki", Tr("msgAllFiles", "wszystkie pliki"));
}

std::string GetVistrelFormats(const TPointLibraryPlaces& places) {
  const TLoadedLibrary library(FindVistrelLibrary(places));
  const auto getFormats = library.Function<TGetFormatsFn>("GetFormats");
  if (!getFormats) return {};
  char buffer[1001] = {};
  // The library is told 1000 bytes while the buffer holds 1001, and the last byte is set to zero
  // afterwards, so the text always ends inside the buffer.
  getFormats(buffer, 1000);
  buffer[1000] = '\0';
  return AdjustVistrelFormats(AnsiToUtf8(buffer));
}

bool LoadPointsWithLibrary(const std::string& libraryPath, const std::string& filePath,
                           const TLibraryPointFn& onPoint) {
  const TLoadedLibrary library(libraryPath);
  const auto setup = library.Function<TImportTxtSetupFn>("ImportTxtSetup");
  const auto load = library.Function<TLoadPelmoBaseFn>("LoadPelmoBase");
  if (!setup || !load) return false;
  // The setup has to come before the load, which takes the column order and separator from it.
  setup(1, 1, " ", "NXYHK");
  // The earlier receiver is put back after the load, so an import started from within another
  // one's callback on the same thread does not cut off the outer import.
  const TLibraryPointFn* previous = currentReceiver;
  currentReceiver = &onPoint;
  // The path goes as the file system spells it (UTF-8 here), so that any name opens.
  load(ReceivePoint, filePath.c_str());
  currentReceiver = previous;
  return true;
}

}  // namespace kelvano

// Special folders. On Windows the known environment variables give them; elsewhere the XDG
// base directories stand in for the per-user application-data folders, and the program's
// shipped data folder for the common one.
#include "infra/special_folders.h"

#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

namespace kelvano {

namespace fs = std::filesystem;

namespace {

std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

std::string WithoutTrailingSeparator(std::string path) {
  while (path.size() > 1 && (path.back() == '/' || path.back() == '\\')) path.pop_back();
  return path;
}

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return !p.empty() && fs::is_directory(p, ec);
}

// The shipped data: at <prefix>/share/kelvano beside the program's bin folder. The build tree
// has the same layout (its share/kelvano links to the source tree's data folder), so no path
// of the build is compiled in; the configured install folder is the last resort.
std::string ProgramDataFolder() {
  std::string overridden = Env("KELVANO_DATA_DIR");
  if (!overridden.empty()) return overridden;
  std::string folder = ProgramFolder();
  if (!folder.empty()) {
    fs::path installed = fs::path(folder).parent_path() / "share" / "kelvano";
    if (IsFolder(installed)) return installed.string();
  }
#ifdef KELVANO_INSTALL_DATA_DIR
  return KELVANO_INSTALL_DATA_DIR;
#else
  return {};
#endif
}

}  // namespace

std::string GetSpecialFolder(SpecialFolder folder) {
  std::string path;
#ifdef _WIN32
  switch (folder) {
    case SpecialFolder::LocalAppData: path = Env("LOCALAPPDATA"); break;
    case SpecialFolder::RoamingAppData: path = Env("APPDATA"); break;
    case SpecialFolder::CommonAppData: path = Env("PROGRAMDATA"); break;
    case SpecialFolder::Personal: {
      std::string profile = Env("USERPROFILE");
      if (!profile.empty()) path = profile + "\\Documents";
      break;
    }
    case SpecialFolder::Temp: path = Env("TEMP"); break;
  }
#else
  const std::string home = Env("HOME");
  switch (folder) {
    case SpecialFolder::LocalAppData:
      path = Env("XDG_CONFIG_HOME");
      if (path.empty() && !home.empty()) path = (fs::path(home) / ".config").string();
      break;
    case SpecialFolder::RoamingAppData:
      path = Env("XDG_DATA_HOME");
      if (path.empty() && !home.empty()) path = (fs::path(home) / ".local" / "share").string();
      break;
    case SpecialFolder::CommonAppData:
      path = ProgramDataFolder();
      break;
    case SpecialFolder::Personal:
      path = home;
      break;
    case SpecialFolder::Temp: {
      std::error_code ec;
      path = fs::temp_directory_path(ec).string();
      if (ec) path = "/tmp";
      break;
    }
  }
#endif
  return WithoutTrailingSeparator(path);
}

std::string ProgramFilePath() {
  static const std::string path = [] {
#ifdef _WIN32
    wchar_t buf[32768];
    DWORD n = GetModuleFileNameW(nullptr, buf, static_cast<DWORD>(std::size(buf)));
    return n ? fs::path(std::wstring(buf, n)).string() : std::string();
#else
    std::error_code ec;
    fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : p.string();
#endif
  }();
  return path;
}

std::string ProgramFolder() {
  std::string file = ProgramFilePath();
  if (file.empty()) return {};
  return fs::path(file).parent_path().string();
}

}  // namespace kelvano

#include "infra/temp_file_register.h"

#include <atomic>
#include <filesystem>

#include "infra/app_settings.h"

namespace kelvano {

namespace {
// Registrations of one program run are numbered together across both sections.
std::atomic<int> registrationCounter{0};
}  // namespace

void DeleteRegisteredTempFiles(const std::string& section) {
  try {
    TIniFile ini(GetAppIniFileName());
    StringList keys;
    ini.ReadSection(section, keys);
    for (const std::string& key : keys) {
      const std::string path = ini.ReadString(section, key, "");
      std::error_code ec;
      if (!path.empty()) std::filesystem::remove(path, ec);
      if (path.empty() || !std::filesystem::exists(path, ec)) ini.DeleteKey(section, key);
    }
  } catch (...) {
    // The register is a courtesy; a locked settings file must not stop the program.
  }
}

TTempFileRegister::TTempFileRegister() {
  DeleteRegisteredTempFiles(kOldTempFilesSection);
  DeleteRegisteredTempFiles(kNewTempFilesSection);
}

TTempFileRegister::~TTempFileRegister() { DeleteRegisteredTempFiles(kNewTempFilesSection); }

void RegisterTempFile(const std::string& path, TTempFileKind kind) {
  const std::string section =
      kind == TTempFileKind::Old ? kOldTempFilesSection : kNewTempFilesSection;
  try {
    TIniFile ini(GetAppIniFileName());
    std::string key;
    do {
      key = std::to_string(++registrationCounter);
    } while (ini.ValueExists(section, key));
    ini.WriteString(section, key, path);
  } catch (...) {
  }
}

}  // namespace kelvano

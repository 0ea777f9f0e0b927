#include "infra/app_settings.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <system_error>

#include "infra/date_time.h"
#include "infra/special_folders.h"
#include "infra/text_file.h"
#include "infra/text_utils.h"

namespace kelvano {

namespace fs = std::filesystem;

namespace {

std::string& OverridePath() {
  static std::string path;
  return path;
}

std::unique_ptr<TIniFile>& SharedIni() {
  static std::unique_ptr<TIniFile> ini;
  return ini;
}

bool& LogOn() {
  static bool on = false;
  return on;
}

std::string SectionOrDefault(const std::string& section) {
  return section.empty() ? std::string(DefaultSection) : section;
}

// The shared ini object when the caller has opened it; otherwise an object of this one
// operation's own. The shared object is never opened or closed here: reports read settings
// from several threads at once, and one thread closing what another reads would free it
// under that reader.
class AppIniScope {
 public:
  AppIniScope() {
    if (!AppIni()) own_.emplace(GetAppIniFileName());
  }
  AppIniScope(const AppIniScope&) = delete;
  AppIniScope& operator=(const AppIniScope&) = delete;
  TIniFile& Ini() { return own_ ? *own_ : *AppIni(); }

 private:
  std::optional<TIniFile> own_;
};

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

}  // namespace

void SetAppIniFileName(const std::string& path) {
  OverridePath() = path;
  if (SharedIni()) SharedIni() = std::make_unique<TIniFile>(GetAppIniFileName());
}

std::string GetAppIniFileName() {
  if (!OverridePath().empty()) return OverridePath();
  return AppIniFileNameFor(ProgramFilePath());
}

std::string AppIniFileNameFor(const std::string& programFilePath) {
  const fs::path program(programFilePath);
  const std::string iniName = program.stem().string() + ".ini";
  const fs::path programFolder = program.parent_path();

  fs::path portable = program;
  portable.replace_extension(".ini");
  std::error_code ec;
  if (!program.empty() && fs::is_regular_file(portable, ec)) return portable.string();

  const std::string base = GetSpecialFolder(SpecialFolder::LocalAppData);
  if (base.empty()) return (programFolder / iniName).string();
  fs::path folder = fs::path(base) / "Qorin";
  if (!IsFolder(folder)) {
    folder = fs::path(base) / "Ardentis";
    if (!IsFolder(folder)) fs::create_directories(folder, ec);
  }
  if (!IsFolder(folder)) folder = programFolder;
  return (folder / iniName).string();
}

TIniFile* AppIni() { return SharedIni().get(); }

bool OpenAppIni() {
  if (SharedIni()) return false;
  SharedIni() = std::make_unique<TIniFile>(GetAppIniFileName());
  return true;
}

void CloseAppIni() { SharedIni().reset(); }

std::string ReadAppString(const std::string& section, const std::string& ident,
                          const std::string& defaultValue) {
  AppIniScope scope;
  return scope.Ini().ReadString(SectionOrDefault(section), ident, defaultValue);
}

void WriteAppString(const std::string& section, const std::string& ident,
                    const std::string& value) {
  AppIniScope scope;
  scope.Ini().WriteString(SectionOrDefault(section), ident, value);
}

bool ReadAppBool(const std::string& section, const std::string& ident, bool defaultValue) {
  AppIniScope scope;
  return scope.Ini().ReadBool(SectionOrDefault(section), ident, defaultValue);
}

void WriteAppBool(const std::string& section, const std::string& ident, bool value) {
  AppIniScope scope;
  scope.Ini().WriteBool(SectionOrDefault(section), ident, value);
}

int ReadAppInteger(const std::string& section, const std::string& ident, int defaultValue) {
  AppIniScope scope;
  return scope.Ini().ReadInteger(SectionOrDefault(section), ident, defaultValue);
}

void WriteAppInteger(const std::string& section, const std::string& ident, int value) {
  AppIniScope scope;
  scope.Ini().WriteInteger(SectionOrDefault(section), ident, value);
}

double ReadAppFloat(const std::string& section, const std::string& ident, double defaultValue) {
  std::string text = ReplaceAll(ReadAppString(section, ident, ""), ",", ".");
  double value;
  return TryStrToFloat(text, value) ? value : defaultValue;
}

void WriteAppFloat(const std::string& section, const std::string& ident, double value) {
  WriteAppString(section, ident, FormatG(value));
}

std::string AppLogFileName() {
  fs::path p(GetAppIniFileName());
  p.replace_extension(".log");  // never the settings file itself, whatever its extension
  return p.string();
}

bool AppLogEnabled() { return LogOn(); }

namespace {

void AppendLogLine(const std::string& line) {
  std::FILE* f = std::fopen(AppLogFileName().c_str(), "ab");
  if (!f) return;
  std::string bytes = Utf8ToAnsi(line) + "\r\n";
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace

void StartAppLog(const std::string& appTitle) {
  try {
    LogOn() = ReadAppBool("DEBUG", "log", false);
    if (!LogOn()) return;
    std::error_code ec;
    if (!fs::exists(AppLogFileName(), ec)) AppendLogLine(appTitle + "  logfile");
    AppendLogLine("*******************");
    AppendLogLine("Running App " + ProgramFilePath());
  } catch (...) {
    // The log never stops the program.
  }
}

void WriteLog(const std::string& text) {
  if (!LogOn()) return;
  try {
    AppendLogLine(FormatShortDateTime(Now()) + " " + text);
  } catch (...) {
  }
}

}  // namespace kelvano

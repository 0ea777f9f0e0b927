#include "infra/app_settings.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <mutex>
#include <system_error>

#include "infra/date_time.h"
#include "infra/special_folders.h"
#include "infra/text_file.h"
#include "infra/text_utils.h"

namespace kelvano {

namespace fs = std::filesystem;

namespace {

// A static inside a function is built at first use, so the path is ready even when another file's
// static initialiser asks for it.
std::string& OverridePath() {
  static std::string path;
  return path;
}

// The settings object kept open by OpenAppIni, shared by the calls made meanwhile. Reports run
// in several threads at once: the pointer is taken and replaced under the lock, and each call
// holds its own reference, so closing never pulls the object from under another thread.
std::mutex& SharedIniLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<TIniFile>& SharedIni() {
  static std::shared_ptr<TIniFile> ini;
  return ini;
}

bool& LogOn() {
  static bool on = false;
  return on;
}

std::string SectionOrDefault(const std::string& section) {
  return section.empty() ? std::string(DefaultSection) : section;
}

// The shared ini object for one operation, or one of its own when none is open.
class AppIniScope {
 public:
  AppIniScope() {
    {
      const std::lock_guard<std::mutex> hold(SharedIniLock());
      ini_ = SharedIni();
    }
    if (!ini_) ini_ = std::make_shared<TIniFile>(GetAppIniFileName());
  }
  AppIniScope(const AppIniScope&) = delete;
  AppIniScope& operator=(const AppIniScope&) = delete;
  TIniFile& Ini() { return *ini_; }

 private:
  std::shared_ptr<TIniFile> ini_;
};

bool IsFolder(const fs::path& p) {
  std::error_code ec;
  return fs::is_directory(p, ec);
}

}  // namespace

void SetAppIniFileName(const std::string& path) {
  const std::lock_guard<std::mutex> hold(SharedIniLock());
  OverridePath() = path;
  if (SharedIni()) SharedIni() = std::make_shared<TIniFile>(GetAppIniFileName());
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
  // The error-code form gives false for a file that cannot be examined, and the search simply goes
  // on.
  if (!program.empty() && fs::is_regular_file(portable, ec)) return portable.string();

  const std::string base = GetSpecialFolder(SpecialFolder::LocalAppData);
  if (base.empty()) return (programFolder / iniName).string();
  fs::path folder = fs::path(base) / "Qorin";
  if (!IsFolder(folder)) {
    folder = fs::path(base) / "Ardentis";
    if (!IsFolder(folder)) fs::create_directories(folder, ec);
  }
  // A failure of create_directories only lands in ec, so the folder is tested again before it is
  // used.
  if (!IsFolder(folder)) folder = programFolder;
  return (folder / iniName).string();
}

TIniFile* AppIni() {
  const std::lock_guard<std::mutex> hold(SharedIniLock());
  return SharedIni().get();
}

bool OpenAppIni() {
  const std::lock_guard<std::mutex> hold(SharedIniLock());
  if (SharedIni()) return false;
  SharedIni() = std::make_shared<TIniFile>(GetAppIniFileName());
  return true;
}

void CloseAppIni() {
  const std::lock_guard<std::mutex> hold(SharedIniLock());
  SharedIni().reset();
}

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
  // The empty default makes a missing value fail the conversion and so return defaultValue; a
  // stored "2,5" is read as 2.5.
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
  // Append mode creates a missing file, and binary mode keeps the runtime from translating the
  // line ending. Opening and closing for each line leaves no handle between calls.
  std::FILE* f = std::fopen(AppLogFileName().c_str(), "ab");
  if (!f) return;
  std::string bytes = Utf8ToAnsi(line) + "\r\n";
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

}  // namespace

void StartAppLog(const std::string& appTitle) {
  try {
    // Read once here: a later change of the setting has no effect on the running program's log. If
    // the read throws, the switch keeps its earlier value.
    LogOn() = ReadAppBool("DEBUG", "log", false);
    if (!LogOn()) return;
    std::error_code ec;
    // Tested before the first append, which would create the file and make it look like an old
    // one.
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

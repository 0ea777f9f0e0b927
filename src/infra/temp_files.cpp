/*
 * Builds names in the temporary folder from the time and a random number, and records paths in the
 * settings file under the section that tells when they may be removed. Naming and recording are
 * separate steps, so a caller must register a path itself.
 */
#include "infra/temp_files.h"

#include <atomic>
#include <filesystem>
#include <random>
#include <string>

#include "infra/app_settings.h"
#include "infra/date_time.h"
#include "infra/special_folders.h"

namespace kelvano {

namespace {

int RandomBelow(int limit) {
  // One generator per thread, because a shared one would need a lock. The limit must be at least
  // 1; 9999 yields 0 to 9998.
  thread_local std::mt19937 generator{std::random_device{}()};
  return std::uniform_int_distribution<int>(0, limit - 1)(generator);
}

const char* SectionOf(TTempFileKind kind) {
  return kind == TTempFileKind::RemoveAtNextStart ? "OldTmpFiles" : "NewTmpFiles";
}

}  // namespace

std::string GetTempFolder() {
  std::string folder = GetSpecialFolder(SpecialFolder::Temp);
  if (folder.empty()) folder = "/tmp";
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  return folder;
}

std::string MakeTempFileName() {
  std::string stamp;
  for (char c : FormatShortDateTime(Now())) {
    // Separators are dropped, as a slash from the date would turn the name into a path through
    // other folders.
    if (c != ' ' && c != '-' && c != ':' && c != '/' && c != '\\' && c != '.') stamp += c;
  }
  return GetTempFolder() + "/" + stamp + std::to_string(RandomBelow(9999));
}

void RegisterTempFile(const std::string& path, TTempFileKind kind) {
  // Registrations of one run are numbered from 1; several threads may register at once.
  static std::atomic<int> counter{0};
  try {
    const int number = ++counter;
    WriteAppString(SectionOf(kind), std::to_string(number), path);
  } catch (...) {
  }
}

}  // namespace kelvano

#include "infra/app_settings.h"

namespace kelvano {

namespace {
std::string& OverridePath() {
  static std::string path;
  return path;
}
}  // namespace

void SetAppIniFileName(const std::string& path) { OverridePath() = path; }

std::string GetAppIniFileName() { return OverridePath(); }

}  // namespace kelvano

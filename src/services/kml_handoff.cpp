/*
 * Hands the report to the program for KML files: a random file name is built in the temporary
 * folder, the caller's writer fills that file, and only after success is it opened and registered
 * for removal.
 */
#include "services/kml_handoff.h"

#include <filesystem>
#include <random>

#include "infra/system_utils.h"
#include "infra/temp_file_register.h"

namespace kelvano {

std::string NewKmlHandOffPath(const std::string& folder) {
  thread_local std::mt19937 generator{std::random_device{}()};
  const int number = std::uniform_int_distribution<int>(0, 100000)(generator);
  return (std::filesystem::path(folder) / ("Kelvano_" + std::to_string(number) + ".kml")).string();
}

std::string ShowInGoogleEarth(const TKmlWriter& writeKml, TUserInteraction& user) {
  const std::string path = NewKmlHandOffPath(GetTempFolder());
  if (!writeKml(path)) return {};
  user.OpenDocument(path);
  RegisterTempFile(path, TTempFileKind::New);
  return path;
}

}  // namespace kelvano

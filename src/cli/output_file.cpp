/*
 * Compares paths by the file they lead to, not by their spelling, before a command writes. Both
 * refusals share one lookup that returns the matching input, whose role and path make up the
 * message; the companion list gives the caller more inputs to check.
 */
#include "cli/output_file.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

#include "engine/crd_file.h"
#include "engine/localisation_files.h"
#include "infra/app_settings.h"

namespace kelvano::cli {

namespace {

// The input `written` is, also through a hard or symbolic link; nullptr when none.
const TReadFile* SameFileAs(const std::string& written, const std::vector<TReadFile>& inputs) {
  if (written.empty()) return nullptr;
  for (const TReadFile& input : inputs) {
    if (input.path.empty()) continue;
    std::error_code ec;  // a file that does not exist yet is no input
    // A comparison that fails counts as no match, so the next input is tried and nothing is thrown
    // from here.
    if (std::filesystem::equivalent(written, input.path, ec) && !ec) return &input;
  }
  return nullptr;
}

}  // namespace

void RefuseOutputOverInput(const std::string& output, const std::vector<TReadFile>& inputs) {
  if (const TReadFile* input = SameFileAs(output, inputs))
    throw std::runtime_error("-o " + output + ": this is " + input->role + " \"" + input->path +
                             "\"; writing the result would replace it");
}

void RefuseSettingsOverInput(const std::vector<TReadFile>& inputs) {
  const std::string settings = GetAppIniFileName();
  if (const TReadFile* input = SameFileAs(settings, inputs))
    throw std::runtime_error("--settings " + settings + ": this is " + input->role + " \"" +
                             input->path + "\"; storing settings would replace it");
}

std::vector<TReadFile> CompanionFilesOf(const std::string& rawPath) {
  if (rawPath.empty()) return {};
  std::vector<TReadFile> companions;
  for (const char* extension : {".sys", ".inf", ".crd", ".loc"})
    companions.push_back({"the companion file", CompanionPath(rawPath, extension)});
  // May repeat a path of the loop above; that does no harm, as SameFileAs stops at its first match
  // and skips empty paths.
  companions.push_back({"the companion file", CompanionLocFile(rawPath)});
  return companions;
}

}  // namespace kelvano::cli

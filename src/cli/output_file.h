// The files a command writes: its result (-o OUT) and the settings file (--settings PATH),
// never one of the files it reads.
#pragma once

#include <string>
#include <vector>

namespace kelvano::cli {

struct TReadFile {
  std::string role;  // what the command reads it as: "the raw file", "the template", ...
  std::string path;  // empty when the command reads no such file
};

// Throws std::runtime_error naming both when `output` is one of `inputs`, also through a
// hard or symbolic link: writing would replace the input with the result.
void RefuseOutputOverInput(const std::string& output, const std::vector<TReadFile>& inputs);

// Throws std::runtime_error naming both when the settings file in use (--settings) is one of
// `inputs`: storing a setting would rewrite the input as a settings file.
void RefuseSettingsOverInput(const std::vector<TReadFile>& inputs);

// The companion files of a raw file that the report reads beside it (".sys", ".inf", ".crd",
// ".loc" and the ".loc" file its ".inf" names), each as "the companion file"; none for an
// empty path.
std::vector<TReadFile> CompanionFilesOf(const std::string& rawPath);

}  // namespace kelvano::cli

// The file a command writes its result to (-o OUT): never one of the files it reads.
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

}  // namespace kelvano::cli

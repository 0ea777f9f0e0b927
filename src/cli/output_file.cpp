/*
 * Compares the output with each input by file identity, not by path text, so "a.rw5" and "./a.rw5"
 * count as one file.
 */
#include "cli/output_file.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>

namespace kelvano::cli {

void RefuseOutputOverInput(const std::string& output, const std::vector<TReadFile>& inputs) {
  if (output.empty()) return;
  for (const TReadFile& input : inputs) {
    if (input.path.empty()) continue;
    std::error_code ec;  // an output that does not exist yet is no input
    // A comparison that fails with an error counts as no match, and the next input is tried.
    if (!std::filesystem::equivalent(output, input.path, ec) || ec) continue;
    throw std::runtime_error("-o " + output + ": this is " + input.role + " \"" + input.path +
                             "\"; writing the result would replace it");
  }
}

}  // namespace kelvano::cli

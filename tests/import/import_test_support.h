// Fixture paths and throw-away files for the importer tests.
#pragma once

#include <filesystem>
#include <string>

#include "support/temp_folder.h"

namespace kelvano::test {

inline std::string ImportFixture(const std::string& name) {
  // The fixtures sit beside this header.
  return (std::filesystem::path(__FILE__).parent_path() / "data" / name).string();
}

}  // namespace kelvano::test

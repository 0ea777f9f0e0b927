// A test fixture with a private temporary folder (TempFolder), removed after each test, and
// a helper that writes a file into it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/temp_folder.h"

namespace kelvano::test {

class TempDirTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = std::make_unique<TempFolder>(
        std::string("kelvano_") +
        ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name());
    dir = folder_->path();
  }
  void TearDown() override { folder_.reset(); }
  // Writes bytes as they are to dir/name and returns the path.
  std::string Write(const std::string& name, const std::string& bytes) {
    return folder_->Write(name, bytes);
  }
  std::filesystem::path dir;

 private:
  std::unique_ptr<TempFolder> folder_;
};

}  // namespace kelvano::test

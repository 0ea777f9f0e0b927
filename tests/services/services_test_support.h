// Shared set-up of the service tests: a private folder that also holds the settings file
// and serves as the temporary folder, and a way to clear an environment variable.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "infra/app_settings.h"
#include "services/user_interaction.h"
#include "infra/temp_folder.h"
#include "support/temp_dir_test.h"

namespace kelvano::test {

// Removes an environment variable for the life of the object.
class ScopedUnsetEnv {
 public:
  explicit ScopedUnsetEnv(const char* name) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    unsetenv(name);
  }
  ~ScopedUnsetEnv() {
    if (old_) setenv(name_.c_str(), old_->c_str(), 1);
  }
  ScopedUnsetEnv(const ScopedUnsetEnv&) = delete;
  ScopedUnsetEnv& operator=(const ScopedUnsetEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Records what the message boxes would show and answers every question with `answer`.
class RecordingUser : public TUserInteraction {
 public:
  explicit RecordingUser(TAnswer answerToGive = TAnswer::No) : answer(answerToGive) {}
  void ShowMessage(TMessageKind, const std::string& text) override { shown.push_back(text); }
  TAnswer Ask(TMessageKind, const std::string& text, const std::vector<TAnswer>& buttons) override {
    asked.push_back(text);
    lastButtons = buttons;
    return answer;
  }
  void OpenDocument(const std::string& pathOrUrl) override { opened.push_back(pathOrUrl); }

  TAnswer answer;
  std::vector<std::string> shown, asked, opened;
  std::vector<TAnswer> lastButtons;
};

class ServicesTest : public TempDirTest {
 protected:
  void SetUp() override {
    TempDirTest::SetUp();
    settingsPath = (dir / "kelvano.ini").string();
    SetAppIniFileName(settingsPath);
    oldTmpDir_ = std::getenv("TMPDIR") ? std::optional<std::string>(std::getenv("TMPDIR"))
                                       : std::nullopt;
    setenv("TMPDIR", dir.c_str(), 1);
  }
  void TearDown() override {
    SetAppIniFileName("");
    if (oldTmpDir_) {
      setenv("TMPDIR", oldTmpDir_->c_str(), 1);
    } else {
      unsetenv("TMPDIR");
    }
    TempDirTest::TearDown();
  }
  std::string settingsPath;

 private:
  std::optional<std::string> oldTmpDir_;
};

}  // namespace kelvano::test

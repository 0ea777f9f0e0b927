// The settings file's writers one at a time: the advisory lock beside the file, writes that
// keep what another writer stored meanwhile, and several changes written as one.
#include "infra/file_lock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "infra/ini_file.h"
#include "temp_folder.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

class FileLockTest : public ::testing::Test {
 protected:
  int FilesInFolder() const {
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(temp_.path())) ++files;
    return files;
  }
  test::TempFolder temp_;
  std::string path_ = temp_.File("kelvano.ini");
};

TEST_F(FileLockTest, OneHolderAtATimeAndNothingLeftBehind) {
  EXPECT_EQ(LockFilePath(path_), path_ + ".lock");
  std::atomic<bool> released{false};
  std::thread waiter;
  {
    const TFileLock first(path_);
    ASSERT_TRUE(first.Held());
    EXPECT_TRUE(fs::exists(path_ + ".lock"));
    // Another holder in this process waits; past its patience it gives up naming the file.
    try {
      const TFileLock second(path_, 50ms);
      ADD_FAILURE() << "two holders at once";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(path_), std::string::npos) << e.what();
    }
    waiter = std::thread([&] {
      const TFileLock third(path_);
      EXPECT_TRUE(third.Held());
      EXPECT_TRUE(released);
    });
    std::this_thread::sleep_for(50ms);
    released = true;
  }
  // The waiter gets the lock after the first left; the lock file goes with the last holder.
  waiter.join();
  EXPECT_FALSE(fs::exists(path_ + ".lock"));
}

TEST_F(FileLockTest, AFolderThatCannotBeWrittenHoldsNoLockAndTheWriteFailsItself) {
  const std::string blocked = temp_.File("no-such-folder/kelvano.ini");
  const TFileLock lock(blocked);
  EXPECT_FALSE(lock.Held());
  EXPECT_THROW(TIniFile(blocked).WriteString("S", "k", "v"), std::runtime_error);
}

// Threads writing keys of their own at once: every key is there at the end (each write reads
// and replaces the file under the lock, so none undoes another's).
TEST_F(FileLockTest, WritersSideBySideLoseNothing) {
  constexpr int kThreads = 8, kKeys = 15;
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([this, t] {
      for (int k = 0; k < kKeys; ++k) {
        const std::string key = std::to_string(t) + "_" + std::to_string(k);
        if (k % 2)
          TIniFile(path_).WriteString("Keys", key, "v");
        else
          TIniFile32(path_).WriteString("Keys", key, "v");
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  StringList keys;
  TIniFile(path_).ReadSection("Keys", keys);
  EXPECT_EQ(keys.size(), static_cast<size_t>(kThreads * kKeys));
  EXPECT_EQ(FilesInFolder(), 1) << "no lock or temporary file stays";
}

// A TIniFile32 loaded before another writer stored a value keeps that value when it writes.
TEST_F(FileLockTest, ALoadedTemplateStoreKeepsWhatOthersWroteSince) {
  TIniFile32 store(path_);
  TIniFile(path_).WriteString("TSpinEdit", "EditReportTemplate", "1");
  store.WriteString("ReportTemplates", "1", "text");
  const TIniFile settings(path_);
  EXPECT_EQ(settings.ReadString("TSpinEdit", "EditReportTemplate", ""), "1");
  EXPECT_EQ(settings.ReadString("ReportTemplates", "1", ""), "text");
}

TEST_F(FileLockTest, AnUpdateWritesItsChangesAtOnceOnCommitOnly) {
  test::WriteBytes(path_, "[A]\r\nx=1\r\n");
  {
    TIniFileUpdate update(path_);
    update.WriteProfileString("tspinedit", "EditReportTemplate", "1");
    update.Ini().WriteString("ReportTemplates", "1", "one");
    update.Ini().WriteString("ReportTemplates", "2", "two");
    EXPECT_EQ(update.Ini().ReadString("ReportTemplates", "2", ""), "two");
    EXPECT_EQ(test::ReadBytes(path_), "[A]\r\nx=1\r\n") << "nothing before Commit";
  }
  EXPECT_EQ(test::ReadBytes(path_), "[A]\r\nx=1\r\n") << "nothing without Commit";
  {
    TIniFileUpdate update(path_);
    update.WriteProfileString("A", "x", "2");
    update.Ini().WriteString("ReportTemplates", "1", "one");
    update.Commit();
  }
  EXPECT_EQ(test::ReadBytes(path_), "[A]\r\nx=2\r\n\r\n[ReportTemplates]\r\n1=one\r\n");
  EXPECT_EQ(FilesInFolder(), 1);
}

}  // namespace
}  // namespace kelvano

/*
 * Follows temporary files from registration to deletion, by way of the entries kept in the
 * settings file. Each test has its own settings file; in the first, a second register on the same
 * one stands for the program's next run.
 */
#include "infra/temp_file_register.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "infra/app_settings.h"
#include "temp_folder.h"

namespace kelvano {
namespace {

class TempFileRegisterTest : public ::testing::Test {
 protected:
  void SetUp() override { SetAppIniFileName(temp_.File("kelvano.ini")); }
  // Runs before temp_ is destroyed, so the settings stop naming a file in the folder before it
  // goes.
  void TearDown() override { SetAppIniFileName(""); }
  std::string Make(const std::string& name) {
    test::WriteBytes(temp_.File(name), "x");
    return temp_.File(name);
  }
  test::TempFolder temp_;
};

TEST_F(TempFileRegisterTest, NewFilesGoAtExitOldOnesAtTheNextStart) {
  std::string atExit, atNextStart;
  {
    TTempFileRegister files;
    atExit = Make("page.html");
    atNextStart = Make("handoff.txt");
    files.RegisterTempFile(atExit, TTempFileKind::New);
    files.RegisterTempFile(atNextStart, TTempFileKind::Old);
    EXPECT_EQ(ReadAppString(kNewTempFilesSection, "1", ""), atExit);
    // Both kinds draw on one count: this entry is 2 because the New file took 1.
    EXPECT_EQ(ReadAppString(kOldTempFilesSection, "2", ""), atNextStart);
  }
  EXPECT_FALSE(std::filesystem::exists(atExit));
  EXPECT_TRUE(std::filesystem::exists(atNextStart));
  TTempFileRegister nextRun;
  EXPECT_FALSE(std::filesystem::exists(atNextStart));
  // The default "none" tells a removed entry from one left empty.
  EXPECT_EQ(ReadAppString(kOldTempFilesSection, "2", "none"), "none");
}

TEST_F(TempFileRegisterTest, AFileThatCannotBeDeletedKeepsItsEntry) {
  if (getuid() == 0) GTEST_SKIP() << "the superuser deletes from read-only folders";
  const std::string lockedFolder = temp_.File("locked");
  std::filesystem::create_directory(lockedFolder);
  const std::string stuck = lockedFolder + "/stuck.txt";
  test::WriteBytes(stuck, "x");
  // Deleting a file needs write permission on its folder, not on the file itself.
  chmod(lockedFolder.c_str(), 0500);
  WriteAppString(kOldTempFilesSection, "1", stuck);
  WriteAppString(kOldTempFilesSection, "2", temp_.File("gone.txt"));
  DeleteRegisteredTempFiles(kOldTempFilesSection);
  EXPECT_EQ(ReadAppString(kOldTempFilesSection, "1", ""), stuck);
  EXPECT_EQ(ReadAppString(kOldTempFilesSection, "2", "none"), "none");
  // A new registration does not take the number still held.
  TTempFileRegister files;
  // Entry 1 is still held and 2 was freed above, so this file takes 2.
  files.RegisterTempFile(Make("next.txt"), TTempFileKind::Old);
  EXPECT_EQ(ReadAppString(kOldTempFilesSection, "1", ""), stuck);
  EXPECT_EQ(ReadAppString(kOldTempFilesSection, "2", ""), temp_.File("next.txt"));
  chmod(lockedFolder.c_str(), 0700);
}

}  // namespace
}  // namespace kelvano

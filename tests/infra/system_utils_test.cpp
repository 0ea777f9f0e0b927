/*
 * Checks the helpers for path names, time zones, temporary folders, copying and file times, using
 * value tables where no disk is needed and real files elsewhere. The last two tests work in
 * scratch folders of their own. Times are fractions of a day, so minutes are divided by 1440.
 */
#include "infra/system_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "temp_folder.h"

namespace kelvano {
namespace {

struct NameCase {
  const char* path;
  const char* nameNoExt;
  const char* pathNoExt;
};

// A repeated extension goes as a whole, so job.rw5.rw5 gives job, while a.b.rw5 loses only .rw5. A
// dot in a folder name, as in u.d, starts no extension.
TEST(SystemUtilsTest, NamesWithoutExtension) {
  const NameCase cases[] = {
      {"C:\\data\\job1.rw5", "job1", "C:\\data\\job1"},
      {"/home/u/job1.rw5", "job1", "/home/u/job1"},
      {"/home/u/a.b.rw5", "a.b", "/home/u/a.b"},
      {"/home/u/job.rw5.rw5", "job", "/home/u/job"},
      {"/home/u.d/noext", "noext", "/home/u.d/noext"},
      {"plain.txt", "plain", "plain"},
      {"", "", ""},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(FileNameNoExt(c.path), c.nameNoExt) << c.path;
    EXPECT_EQ(PathNoExt(c.path), c.pathNoExt) << c.path;
  }
}

TEST(SystemUtilsTest, TimeZoneArithmeticKeepsTheTimeOfDay) {
  const TDateTime halfPastMidnight = EncodeTime(0, 30, 0);
  // One hour east of Greenwich: bias -60.
  EXPECT_NEAR(UtcToLocalWithBias(halfPastMidnight, -60), EncodeTime(1, 30, 0), 1e-9);
  // One hour west: a day is added so the value stays non-negative.
  EXPECT_NEAR(UtcToLocalWithBias(halfPastMidnight, 60), EncodeTime(23, 30, 0), 1e-9);
  // Going to UTC adds the bias: 30 - 60 is -30 minutes, and a day more gives 1410, or 23:30.
  EXPECT_NEAR(LocalToUtcWithBias(halfPastMidnight, -60), EncodeTime(23, 30, 0), 1e-9);
}

TEST(SystemUtilsTest, TempNamesAreFreshAndInTheTempFolder) {
  const std::string folder = GetTempFolder();
  ASSERT_FALSE(folder.empty());
  EXPECT_EQ(folder.back(), '/');
  const std::string name = MakeTempFileName();
  // A search from position 0 can match only at the start, so 0 means the name begins with the
  // folder.
  EXPECT_EQ(name.rfind(folder, 0), 0u);
  EXPECT_EQ(name.find_first_not_of("0123456789", folder.size()), std::string::npos);
}

TEST(SystemUtilsTest, PrivateTempFolderIsTheUsersAlone) {
  test::TempFolder temp;
  test::ScopedEnv runtime("XDG_RUNTIME_DIR", "");
  test::ScopedEnv tmp("TMPDIR", temp.str());
  const std::string folder = PrivateTempFolder();
  struct stat st {};
  ASSERT_EQ(stat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, getuid());
  EXPECT_EQ(PrivateTempFolder(), folder);

  // A folder of that name open to others is not used.
  std::filesystem::remove_all(folder);
  ASSERT_EQ(mkdir(folder.substr(0, folder.size() - 1).c_str(), 0777), 0);
  // mkdir takes the umask off the mode, so 0777 may become 0755; chmod sets it in full.
  chmod(folder.substr(0, folder.size() - 1).c_str(), 0777);
  const std::string other = PrivateTempFolder();
  EXPECT_NE(other, folder);
  ASSERT_EQ(stat(other.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST(SystemUtilsTest, CopyAndFileTimes) {
  test::TempFolder temp;
  const std::string source = temp.File("a.txt");
  test::WriteBytes(source, "abc");
  EXPECT_TRUE(CopyFileTo(source, temp.File("b.txt")));
  EXPECT_EQ(test::ReadBytes(temp.File("b.txt")), "abc");
  EXPECT_FALSE(CopyFileTo(temp.File("missing.txt"), temp.File("c.txt")));

  TFileTimes times;
  ASSERT_TRUE(GetFileTimes(source, times));
  // With a bias of -120 and a standard bias of -60, 14:00 local is 12:00 UTC and 13:00 is
  // expected, give or take an hour.
  EXPECT_NEAR(times.lastWrite, LocalToUtcWithBias(Now(), GetTimeZoneBias()) -
                                   GetStandardTimeZoneBias() / 1440.0, 1.0 / 24);
  EXPECT_FALSE(GetFileTimes(temp.File("missing.txt"), times));
}

}  // namespace
}  // namespace kelvano

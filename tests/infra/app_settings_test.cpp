// The settings file: where it lives, typed values, the start-up log. Every test works in
// its own temporary folders; the user's own settings are never touched.
#include <gtest/gtest.h>

#include <filesystem>

#include "infra/app_settings.h"
#include "infra/special_folders.h"
#include "infra/text_utils.h"
#include "temp_folder.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;

// Default settings files are named after the running executable, which here is the test binary, so
// the expected name has to be computed.
std::string ProgramStem() { return fs::path(ProgramFilePath()).stem().string(); }

// temp_ must be declared before the two ScopedEnv members: they use its path when they are
// constructed, and the folder is then destroyed after they have gone.
class AppSettingsTest : public ::testing::Test {
 protected:
  // The file name is process-wide state. It is set to a temporary path here and cleared in
  // TearDown, where an ini left open by a failed test is closed first.
  void SetUp() override { SetAppIniFileName(temp_.File("kelvano.ini")); }
  void TearDown() override {
    CloseAppIni();
    SetAppIniFileName("");
  }

  test::TempFolder temp_;
  test::ScopedEnv config_{"XDG_CONFIG_HOME", temp_.File("config")};
  test::ScopedEnv data_{"XDG_DATA_HOME", temp_.File("data")};
};

TEST_F(AppSettingsTest, SettingsFolderRules) {
  // An empty name removes the override from SetUp, so the normal search for a settings folder
  // runs.
  SetAppIniFileName("");
  const std::string config = temp_.File("config");
  // Without "Qorin", "Ardentis" is created and used.
  EXPECT_EQ(GetAppIniFileName(), (fs::path(config) / "Ardentis" / (ProgramStem() + ".ini")).string());
  EXPECT_TRUE(fs::is_directory(fs::path(config) / "Ardentis"));
  // With "Qorin" present, the settings go there.
  fs::create_directories(fs::path(config) / "Qorin");
  // Ardentis still exists at this point, yet Qorin wins. The folder is chosen again on each call,
  // not remembered from the first.
  EXPECT_EQ(GetAppIniFileName(), (fs::path(config) / "Qorin" / (ProgramStem() + ".ini")).string());
}

TEST_F(AppSettingsTest, FallsBackToHomeConfigAndToTheProgramFolder) {
  SetAppIniFileName("");
  // An empty XDG_CONFIG_HOME counts as not set, as the XDG rules require, and .config under HOME
  // is used instead.
  test::ScopedEnv noConfig("XDG_CONFIG_HOME", "");
  test::ScopedEnv home("HOME", temp_.File("home"));
  EXPECT_EQ(GetAppIniFileName(),
            (fs::path(temp_.File("home")) / ".config" / "Ardentis" / (ProgramStem() + ".ini")).string());
  // A folder that cannot be made (a file is in the way): the program's folder.
  test::WriteBytes(temp_.File("blocked"), "");
  // The variable now points at a regular file, so no subfolder can be created below it. This
  // object is destroyed before noConfig, so the nested values are restored in the right order.
  test::ScopedEnv blocked("XDG_CONFIG_HOME", temp_.File("blocked"));
  EXPECT_EQ(GetAppIniFileName(), (fs::path(ProgramFolder()) / (ProgramStem() + ".ini")).string());
}

TEST_F(AppSettingsTest, PortableFileNextToTheProgramWins) {
  fs::create_directories(temp_.File("bin"));
  // Only the path is used: no program is created there. Its folder and its name without extension
  // decide which settings files are looked for.
  const std::string program = temp_.File("bin/kelvano");
  fs::create_directories(fs::path(temp_.File("config")) / "Qorin");
  test::WriteBytes((fs::path(temp_.File("config")) / "Qorin" / "kelvano.ini").string(), "[Other]\r\n");
  EXPECT_EQ(AppIniFileNameFor(program),
            (fs::path(temp_.File("config")) / "Qorin" / "kelvano.ini").string());
  // The mere presence of this file changes the answer, although the one in Qorin exists too.
  test::WriteBytes(temp_.File("bin/kelvano.ini"), "[Other]\r\n");
  EXPECT_EQ(AppIniFileNameFor(program), temp_.File("bin/kelvano.ini"));
}

TEST_F(AppSettingsTest, ValuesRoundTrip) {
  WriteAppString("Sec", "Text", "Zażółć");
  WriteAppBool("Sec", "Flag", true);
  WriteAppInteger("Sec", "Count", 42);
  WriteAppFloat("Sec", "Ratio", 0.1);
  WriteAppString("", "Plain", "x");  // empty section: "Other"
  EXPECT_EQ(ReadAppString("Sec", "Text", ""), "Zażółć");
  EXPECT_TRUE(ReadAppBool("Sec", "Flag", false));
  EXPECT_EQ(ReadAppInteger("Sec", "Count", 0), 42);
  // 0.1 has no exact binary form, so this holds only if enough digits are written to get the same
  // number back.
  EXPECT_DOUBLE_EQ(ReadAppFloat("Sec", "Ratio", 0), 0.1);
  EXPECT_EQ(ReadAppString("Other", "Plain", ""), "x");
  EXPECT_EQ(ReadAppString("SEC", "text", ""), "Zażółć");  // profile files ignore letter case
  EXPECT_EQ(ReadAppString("Sec", "Missing", "d"), "d");
}

TEST_F(AppSettingsTest, FloatsReadCommaOrPoint) {
  // Written as raw bytes because WriteAppFloat would choose the decimal sign itself. Both signs
  // must be read whatever the locale.
  test::WriteBytes(temp_.File("kelvano.ini"), "[F]\r\nComma=1,5\r\nDot=2.25\r\nBad=abc\r\nEmpty=\r\n");
  EXPECT_DOUBLE_EQ(ReadAppFloat("F", "Comma", 0), 1.5);
  EXPECT_DOUBLE_EQ(ReadAppFloat("F", "Dot", 0), 2.25);
  // Unreadable and empty values give the caller's default, like a missing key. The defaults differ
  // from each other and from 0, so a wrong fallback would show.
  EXPECT_DOUBLE_EQ(ReadAppFloat("F", "Bad", 7), 7);
  EXPECT_DOUBLE_EQ(ReadAppFloat("F", "Empty", 8), 8);
  EXPECT_DOUBLE_EQ(ReadAppFloat("F", "Missing", 9), 9);
}

TEST_F(AppSettingsTest, ReadsGoStraightToTheFileWhileHeldOpen) {
  EXPECT_TRUE(OpenAppIni());
  // False means that the file was already open, not that opening failed. It tells a caller that
  // somebody else opened the file and is the one to close it.
  EXPECT_FALSE(OpenAppIni());
  ASSERT_NE(AppIni(), nullptr);
  WriteAppString("S", "k", "1");
  // Another writer changes the file: the next read sees it.
  test::WriteBytes(temp_.File("kelvano.ini"), "[S]\r\nk=2\r\n");
  // The 1 written a moment ago must not be answered from memory, even though the ini is held open.
  EXPECT_EQ(ReadAppString("S", "k", ""), "2");
  EXPECT_NE(AppIni(), nullptr);  // still open: the caller opened it
  CloseAppIni();
  EXPECT_EQ(AppIni(), nullptr);
  ReadAppString("S", "k", "");
  EXPECT_EQ(AppIni(), nullptr);  // opened and closed by the call itself
}

TEST_F(AppSettingsTest, FailedWriteLeavesTheSettingsWhole) {
  const std::string path = temp_.File("kelvano.ini");
  WriteAppString("S", "k", "1");
  // Compared byte for byte after the failed write.
  const std::string before = test::ReadBytes(path);
  // The folder disappears under the file: the write must fail loudly, not truncate.
  SetAppIniFileName(temp_.File("gone/kelvano.ini"));
  // The folder "gone" was never created, so nothing can be written there, and the caller must
  // learn of it through an exception.
  EXPECT_THROW(WriteAppString("S", "k", "2"), std::runtime_error);
  SetAppIniFileName(path);
  EXPECT_EQ(test::ReadBytes(path), before);
  // No temporary files are left behind next to the settings.
  int files = 0;
  // Counts regular files directly in the folder, without going into subfolders. The one expected
  // is kelvano.ini.
  for (const auto& e : fs::directory_iterator(temp_.str())) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST_F(AppSettingsTest, StartUpLog) {
  const std::string log = temp_.File("kelvano.log");
  // The log sits next to the settings file, with the same name and the extension .log.
  EXPECT_EQ(AppLogFileName(), log);
  StartAppLog("Kelvano");
  // The settings have no DEBUG/log value yet, and without one logging stays off. WriteLog then
  // returns without even creating the file.
  EXPECT_FALSE(AppLogEnabled());
  WriteLog("nothing");
  EXPECT_FALSE(fs::exists(log));

  WriteAppBool("DEBUG", "log", true);
  // StartAppLog is what reads the setting, so changing it takes effect at the next start and not
  // at once.
  StartAppLog("Kelvano");
  ASSERT_TRUE(AppLogEnabled());
  WriteLog("opened file");
  StartAppLog("Kelvano");  // a second start does not repeat the title line
  std::vector<std::string> lines = SplitLines(test::ReadBytes(log));
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0], "Kelvano  logfile");
  EXPECT_EQ(lines[1], "*******************");
  EXPECT_EQ(lines[2], "Running App " + ProgramFilePath());
  // "yyyy-mm-dd hh:nn:ss text"
  EXPECT_EQ(lines[3].size(), 19u + 1 + 11);
  // The time stamp takes 19 characters and one space follows, so the text begins at index 20.
  EXPECT_EQ(lines[3].substr(20), "opened file");
  EXPECT_EQ(lines[4], "*******************");

  WriteAppBool("DEBUG", "log", false);
  StartAppLog("Kelvano");
  EXPECT_FALSE(AppLogEnabled());
}

TEST_F(AppSettingsTest, LogNeverReplacesTheSettingsFile) {
  // The extension is not .ini here. If only ".ini" were replaced, the log would get the name of
  // the settings file and write over it.
  SetAppIniFileName(temp_.File("odd-settings.cfg"));
  EXPECT_EQ(AppLogFileName(), temp_.File("odd-settings.log"));
}

TEST(SpecialFolders, XdgMapping) {
  test::TempFolder temp;
  {
    // The trailing slash is dropped from the result, so callers can append "/name" without
    // doubling it. The braces end the overrides before the next block sets its own.
    test::ScopedEnv config("XDG_CONFIG_HOME", temp.File("cfg/"));
    test::ScopedEnv data("XDG_DATA_HOME", temp.File("share"));
    test::ScopedEnv home("HOME", temp.File("home"));
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::LocalAppData), temp.File("cfg"));
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::RoamingAppData), temp.File("share"));
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::Personal), temp.File("home"));
  }
  {
    test::ScopedEnv config("XDG_CONFIG_HOME", "");
    test::ScopedEnv data("XDG_DATA_HOME", "");
    test::ScopedEnv home("HOME", temp.File("home"));
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::LocalAppData), temp.File("home") + "/.config");
    EXPECT_EQ(GetSpecialFolder(SpecialFolder::RoamingAppData), temp.File("home") + "/.local/share");
  }
  EXPECT_FALSE(GetSpecialFolder(SpecialFolder::Temp).empty());
}

TEST(SpecialFolders, CommonDataIsTheSourceDataFolderInTheBuildTree) {
  // Both sides are normalised because the same folder may be spelled with ".." or reached through
  // a symbolic link.
  EXPECT_EQ(fs::weakly_canonical(GetSpecialFolder(SpecialFolder::CommonAppData)),
            fs::weakly_canonical(KELVANO_SOURCE_DATA_DIR));
  // The variable comes before the built-in folder and is returned as given, without a check that
  // the path exists.
  test::ScopedEnv data("KELVANO_DATA_DIR", "/somewhere/else");
  EXPECT_EQ(GetSpecialFolder(SpecialFolder::CommonAppData), "/somewhere/else");
}

TEST(SpecialFolders, ProgramFile) {
  EXPECT_FALSE(ProgramFilePath().empty());
  EXPECT_TRUE(fs::exists(ProgramFilePath()));
  EXPECT_EQ(fs::path(ProgramFilePath()).parent_path().string(), ProgramFolder());
}

}  // namespace
}  // namespace kelvano

// The viewer and Google Earth hand-offs, the point library's location and format list, and
// starting programs without a shell.
#include <optional>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "infra/app_settings.h"
#include "infra/run_program.h"
#include "infra/special_folders.h"
#include "points/point_library.h"
#include "services/kml_handoff.h"
#include "services/services_test_support.h"
#include "services/viewer_handoff.h"
#include "support/cli_runner.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;

using NoUser = test::RecordingUser;

// The library built with the program lies in the program's folder (the tests' folder too).
std::string BuiltLibrary() { return (fs::path(ProgramFolder()) / kPointLibraryFileName).string(); }

class HandOffTest : public test::ServicesTest {
 protected:
  // A folder holding a copy of the built library.
  std::string FolderWithLibrary(const std::string& name) {
    const fs::path folder = dir / name;
    fs::create_directories(folder);
    // copy_file without options fails when the target exists, so each name can be used only once
    // within a test.
    fs::copy_file(BuiltLibrary(), folder / kPointLibraryFileName);
    return folder.string();
  }
};

TEST_F(HandOffTest, LibraryNextToTheProgramIsUsedWhenTheConfiguredFolderLacksIt) {
  // This folder exists but holds no library, so an existing folder alone must not end the search.
  const fs::path configured = dir / "vistrel";
  fs::create_directories(configured);
  const std::string programFolder = FolderWithLibrary("program");
  EXPECT_EQ(FindVistrelLibrary({configured.string(), programFolder}),
            (fs::path(programFolder) / kPointLibraryFileName).string());
  const std::string viewerFolder = FolderWithLibrary("viewer");
  // Both folders hold the library now, and the configured one comes first.
  EXPECT_EQ(FindVistrelLibrary({viewerFolder, programFolder}),
            (fs::path(viewerFolder) / kPointLibraryFileName).string());
  // The viewer folder received nothing but the library, so the program's path follows from where
  // the library lies and does not show that the program exists.
  EXPECT_EQ(FindVistrelExe({viewerFolder, programFolder}),
            (fs::path(viewerFolder) / "Vistrel").string());
  EXPECT_EQ(FindVistrelLibrary({configured.string(), configured.string()}), "");
  // The installed program keeps its library in its own library folder.
  const std::string libraryFolder = FolderWithLibrary("lib-kelvano");
  EXPECT_EQ(FindVistrelLibrary({configured.string(), configured.string(), libraryFolder}),
            (fs::path(libraryFolder) / kPointLibraryFileName).string());
  EXPECT_EQ(FindVistrelExe({configured.string(), ""}), "");
}

TEST_F(HandOffTest, ConfiguredFolderComesFromTheSettings) {
  // The setting is written first because the default places are read from the settings when they
  // are asked for.
  WriteAppString("Vistrel", "path", "/opt/vistrel");
  EXPECT_EQ(DefaultPointLibraryPlaces().configuredFolder, "/opt/vistrel");
}

TEST(VistrelFormatsTest, FirstDescriptionBeginningObsBecomesSupportedTypes) {
  // The whole first description is replaced, not just its beginning, while the patterns and the
  // later descriptions stay. "Obs" alone is already enough to match.
  EXPECT_EQ(AdjustVistrelFormats("Obsługiwane pliki|*.txt|pliki tekstowe|*.txt|wszystkie pliki|*.*"),
            "Obsługiwane typy|*.txt|pliki tekstowe|*.txt|wszystkie pliki|*.*");
  EXPECT_EQ(AdjustVistrelFormats("Obs|*.txt|"), "Obsługiwane typy|*.txt|");
  EXPECT_EQ(AdjustVistrelFormats("Text|*.txt|"), "Text|*.txt|");
  EXPECT_EQ(AdjustVistrelFormats(""), "");
}

TEST_F(HandOffTest, BuiltLibraryListsItsFormats) {
  const std::string formats = GetVistrelFormats({FolderWithLibrary("lib"), ""});
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the rest of the list open.
  EXPECT_EQ(formats.rfind("Obsługiwane typy|*.txt;", 0), 0u) << formats;
  NoUser user;
  EXPECT_TRUE(CheckVistrelLibrary(user, {FolderWithLibrary("lib2"), ""}));
  // The copies lie in subfolders of dir, not in dir itself, so this lookup finds nothing. It
  // accounts for the one question counted below; the successful check before it asks none.
  EXPECT_FALSE(CheckVistrelLibrary(user, {"", dir.string()}));
  EXPECT_EQ(user.asked.size(), 1u);
}

TEST_F(HandOffTest, ViewerFileListsThePointsWithTheirDecimals) {
  // The 3 is the number of decimals for coordinates and the 2 that for heights: 5000000.1234
  // becomes 5000000.123, and 101.25 keeps both its digits.
  const std::string path = WriteViewerFile(
      {{"1", "PKT", 5000000.1234, 6500000.5, 101.25}, {"ż2", "", 1, 2, std::nullopt}}, 3, 2,
      dir.string());
  EXPECT_EQ(path, (dir / "KelvanoXYH.txt").string());
  // The expected text is split after \xBF because a hex escape takes in every hex digit that
  // follows, so the "2" of the point number would become part of it. The byte itself is the ż.
  EXPECT_EQ(test::ReadWholeFile(path),
            "1 5000000.123 6500000.500 101.25 PKT\r\n\xBF"
            "2 1.000 2.000  \r\n");
}

TEST_F(HandOffTest, WithoutTheViewerTheUserIsAskedAndNothingIsWritten) {
  NoUser user;
  ShowPointsInVistrel({{"1", "", 1, 2}}, 3, 3, user, {"", dir.string()});
  EXPECT_EQ(user.asked.size(), 1u);
  EXPECT_TRUE(user.opened.empty());
  EXPECT_FALSE(fs::exists(dir / "KelvanoXYH.txt"));
}

TEST_F(HandOffTest, EachKmlHandOffGetsItsOwnRegisteredFile) {
  NoUser user;
  std::vector<std::string> paths;
  for (int i = 0; i < 3; ++i) {
    // The callback writes the file at the path it is given and returns whether that worked; only
    // then is the file opened and its path returned.
    paths.push_back(ShowInGoogleEarth(
        [](const std::string& path) {
          test::WriteBytes(path, "<kml/>");
          return true;
        },
        user));
  }
  EXPECT_EQ(user.opened, paths);
  // Each path must also be recorded in the settings, under the section checked below.
  const std::string settings = test::ReadWholeFile(settingsPath);
  for (const std::string& path : paths) {
    EXPECT_EQ(fs::path(path).parent_path(), dir);
    EXPECT_EQ(fs::path(path).filename().string().rfind("Kelvano_", 0), 0u);
    EXPECT_EQ(fs::path(path).extension(), ".kml");
    EXPECT_NE(settings.find(path), std::string::npos);
  }
  EXPECT_NE(settings.find("[NewTmpFiles]"), std::string::npos);
  // A callback that reports failure yields an empty path and opens nothing, so the count stays at
  // 3.
  EXPECT_EQ(ShowInGoogleEarth([](const std::string&) { return false; }, user), "");
  EXPECT_EQ(user.opened.size(), 3u);
}

TEST_F(HandOffTest, ProgramArgumentsReachTheProgramUnchanged) {
  // A shell would split this name at the semicolon and run "touch injected" as a command of its
  // own. Handed over as one argument, it is simply an odd file name.
  const std::string odd = (dir / "a b; touch injected 'q' $(x)").string();
  ASSERT_TRUE(RunProgram("touch", {odd}));
  // RunProgram may return before touch has done its work, so the file is awaited for up to 200 ×
  // 25 ms = 5 s.
  for (int i = 0; i < 200 && !fs::exists(odd); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(25));
  EXPECT_TRUE(fs::exists(odd));
  // The relative name refers to the working directory, where a command split off by a shell would
  // have created the file.
  EXPECT_FALSE(fs::exists("injected"));
  EXPECT_FALSE(RunProgram((dir / "no-such-program").string(), {}));
}

}  // namespace
}  // namespace kelvano

/*
 * Drives DownloadGridFromServerIfNeeded through its outcomes: no grid named, grid fetched, grid
 * already on disk, server error, refusal by the user, and a name with a folder part. The tests
 * that may reach a server start a StandInHttpServer and write its address to the settings before
 * the call. A manager over a private folder tree and a RecordingUser with a preset answer stand in
 * for the real folders and message boxes. Results are read from the return value, the recorded
 * texts, the server's requests and the files on disk.
 */
#include "services/grid_download.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "infra/app_settings.h"
#include "services/services_test_support.h"
#include "services/stand_in_http_server.h"
#include "support/cli_runner.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;
using test::HttpAnswer;
using test::StandInHttpServer;
using test::TRecordedRequest;

using AnsweringUser = test::RecordingUser;

TProjectionData GridProjection(const std::string& gridFile) {
  TProjectionData data;
  data.Name = "GK-test";
  data.Proj4definition = "+proj=tmerc +nadgrids=" + gridFile + " +no_defs";
  return data;
}

class GridDownloadTest : public test::ServicesTest {
 protected:
  void SetUp() override {
    test::ServicesTest::SetUp();
    // The base SetUp has to run first because it prepares dir. The database gets a header line and
    // no projections.
    const fs::path database = dir / "roaming/Ardentis/Projections/Projections.csv";
    fs::create_directories(database.parent_path());
    test::WriteBytes(database.string(),
                     "NAME,ENABLED,EPSG,COUNTRIES,NMIN,EMIN,NMAX,EMAX,PROJ4DEF,CUSTOMPARAMS\r\n");
    // Only the parent of this folder is created here, so a successful fetch also shows that a
    // missing grid folder is no obstacle.
    gridFolder = database.parent_path() / "Grids";
  }
  TProjectionsManager Manager() const {
    return TProjectionsManager(ProjectionFolders{(dir / "roaming").string(), (dir / "common").string()});
  }
  fs::path gridFolder;
};

TEST_F(GridDownloadTest, ProjectionWithoutGridNeedsNothing) {
  TProjectionsManager manager = Manager();
  AnsweringUser user(TAnswer::Yes);
  TProjectionData plain;
  // "@null" is a value of nadgrids that names no file to fetch, so the call succeeds without a
  // question.
  plain.Proj4definition = "+proj=tmerc +nadgrids=@null";
  EXPECT_TRUE(DownloadGridFromServerIfNeeded(manager, plain, user));
  EXPECT_TRUE(user.asked.empty());
}

TEST_F(GridDownloadTest, AskedAndFetchedIntoTheGridFolder) {
  StandInHttpServer server([](const TRecordedRequest& request) {
    // The space in the file name has to arrive percent-encoded. Any other target gets a 404, which
    // the "other.gsb" case below relies on.
    return request.target == "/support_/projections/grids/pl%20grid.gsb" ? HttpAnswer("GRID")
                                                                         : HttpAnswer("", 404);
  });
  WriteAppString("Grids", "GridServerUrl", server.BaseUrl());
  TProjectionsManager manager = Manager();
  AnsweringUser user(TAnswer::Yes);
  EXPECT_TRUE(DownloadGridFromServerIfNeeded(manager, GridProjection("pl grid.gsb"), user));
  EXPECT_EQ(user.asked, (std::vector<std::string>{
                            "Układ GK-test wymaga gridu. Czy chcesz go pobrać z serwera Ardentis Labs?"}));
  EXPECT_EQ(test::ReadWholeFile((gridFolder / "pl grid.gsb").string()), "GRID");

  AnsweringUser again(TAnswer::Yes);  // the file is there now: no question
  EXPECT_TRUE(DownloadGridFromServerIfNeeded(manager, GridProjection("pl grid.gsb"), again));
  EXPECT_TRUE(again.asked.empty());

  // The server answers 404 for this name: the user agrees, sees the error text, and no file is
  // left under the grid's name.
  AnsweringUser failing(TAnswer::Yes);
  EXPECT_FALSE(DownloadGridFromServerIfNeeded(manager, GridProjection("other.gsb"), failing));
  EXPECT_EQ(failing.shown, std::vector<std::string>{"Wystąpił błąd podczas pobierania danych"});
  EXPECT_FALSE(fs::exists(gridFolder / "other.gsb"));
}

TEST_F(GridDownloadTest, NoMeansNoDownloadAndFolderNamesAreNeverFetched) {
  // This server would serve any path, so a missing file can't be put down to a 404; the request
  // itself was never made.
  StandInHttpServer server([](const TRecordedRequest&) { return HttpAnswer("GRID"); });
  WriteAppString("Grids", "GridServerUrl", server.BaseUrl());
  TProjectionsManager manager = Manager();
  AnsweringUser no(TAnswer::No);
  EXPECT_FALSE(DownloadGridFromServerIfNeeded(manager, GridProjection("pl.gsb"), no));
  EXPECT_EQ(no.asked.size(), 1u);
  AnsweringUser yes(TAnswer::Yes);
  // From the grid folder this name would lead one level up, beside Projections.csv. It is turned
  // down before the question, so even a user who says yes isn't asked.
  EXPECT_FALSE(DownloadGridFromServerIfNeeded(manager, GridProjection("../escape.gsb"), yes));
  EXPECT_TRUE(yes.asked.empty());
  EXPECT_TRUE(server.Requests().empty());
  EXPECT_FALSE(fs::exists(gridFolder.parent_path() / "escape.gsb"));
}

}  // namespace
}  // namespace kelvano

/*
 * Drives the projections manager through file search, look-ups, list edits and personalisation, on
 * small databases written to temporary folders. The manager settles on one file, trying the
 * user's, then an older format, then the installed one, and keeps that choice in
 * ProjectionsFilesPath and Projfile. Recognition by coordinates goes back to the file, look-ups by
 * name may be answered from a cache or the loaded list, and edits stay in memory until
 * WriteDatabase. The tests tell these sources apart by changing files while a manager is alive.
 */
#include "geodesy/projections_manager.h"

#include <gtest/gtest.h>

#include "geodesy/projection_test_support.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;
using test::kCsvHeader;
using test::TempFolder;
using test::WriteLines;

// A user's folder and a program data folder, both temporary.
class ManagerFolders : public ::testing::Test {
 protected:
  fs::path Roaming() const { return dir_.path() / "roaming"; }
  fs::path Common() const { return dir_.path() / "common"; }
  fs::path UserDb() const { return Roaming() / "Ardentis/Projections/Projections.csv"; }
  fs::path OlderDb() const { return Roaming() / "Qorin/Common/Transf/proj.txt"; }
  fs::path InstalledDb() const { return Common() / "Projections/Projections.csv"; }
  fs::path Countries() const { return Common() / "Countries/countries.csv"; }

  // A new manager has chosen no file and cached nothing, so tests take another one to see what is
  // really on disk.
  TProjectionsManager Manager() const {
    return TProjectionsManager(ProjectionFolders{Roaming().string(), Common().string()});
  }

  // 1992 and Twin share one box but differ in country and state, so the name given for (500, 500)
  // shows which of them is enabled. Other is disabled and alone in its box, so a point there must
  // find nothing.
  void WriteInstalled() {
    WriteLines(InstalledDb(), {kCsvHeader,
                               "1992,1,2180,PL,100,100,900,900,+proj=tmerc,",
                               "Twin,0,3000,\"DE, CZ\",100,100,900,900,,",
                               "2000/6,1,2177,PL,5000,6000,7000,8000,,",
                               "Other,0,4000,DE,10000,10000,20000,20000,,"});
  }

  TempFolder dir_;
};

TEST_F(ManagerFolders, NoDatabaseAnywhereGivesEmptyAnswers) {
  TProjectionsManager m = Manager();
  std::vector<std::string> errors;
  m.ShowError = [&](const std::string& key, const std::string&) { errors.push_back(key); };
  EXPECT_FALSE(m.CheckProjectionFiles(false));
  // The argument decides whether a failed search is reported. After the silent call and the loud
  // one there is exactly one message.
  EXPECT_TRUE(errors.empty());
  EXPECT_FALSE(m.CheckProjectionFiles(true));
  EXPECT_EQ(errors, (std::vector<std::string>{"ProjectionsMsg2"}));
  EXPECT_EQ(m.GetProjectionNameByProjectedNE(500, 500), "");
  EXPECT_EQ(m.GetProjectionDataByName("1992").Name, "");
  EXPECT_EQ(m.GetProjectionDataByEPSG(2180).Name, "");
  EXPECT_FALSE(m.ReadDatabase());
  EXPECT_FALSE(m.WriteDatabase());
  EXPECT_TRUE(m.CreateNamesList().empty());
  EXPECT_FALSE(m.HasEnabledProjections());
  EXPECT_FALSE(m.PersonalizeProjections(false));
  EXPECT_FALSE(m.HasPersonalizedProjections());
  // The built-in projection needs no file, so it is the one name that still gets an answer here.
  EXPECT_EQ(m.GetProjectionDataByName("Google Projection").Name, "Google Projection");
  EXPECT_TRUE(m.ProjectionsFilesPath.empty());
  EXPECT_TRUE(m.Projfile.empty());
}

// An empty root folder gives an empty path, not one relative to the working folder.
TEST_F(ManagerFolders, UnknownFoldersAreNotSearched) {
  TProjectionsManager m(ProjectionFolders{"", ""});
  EXPECT_FALSE(m.CheckProjectionFiles(false));
  EXPECT_EQ(m.UserDatabasePath(), "");
  EXPECT_EQ(m.InstalledDatabasePath(), "");
}

// Starts with the last candidate and adds the preferred ones without removing any file, so each
// step proves a precedence. Every step needs its own manager, because a manager stays with the
// file it has found.
TEST_F(ManagerFolders, CandidatesAreTriedUserOlderInstalled) {
  WriteInstalled();
  {
    TProjectionsManager m = Manager();
    EXPECT_TRUE(m.CheckProjectionFiles(false));
    EXPECT_EQ(fs::path(m.ProjectionsFilesPath) / m.Projfile, InstalledDb());
  }
  // The older format puts the limits before the code, so this box runs from 1 to 9 both ways and
  // holds (5, 5).
  WriteLines(OlderDb(), {"Old 1 1 9 9 1 \"\""});
  {
    TProjectionsManager m = Manager();
    EXPECT_TRUE(m.CheckProjectionFiles(false));
    EXPECT_EQ(m.Projfile, "proj.txt");
    EXPECT_EQ(m.GetProjectionNameByProjectedNE(5, 5), "Old");
    // The older file also lies in the user's folder and counts as personalised.
    EXPECT_TRUE(m.HasPersonalizedProjections());
  }
  WriteLines(UserDb(), {kCsvHeader, "Mine,1,1,PL,1,1,9,9,,"});
  {
    TProjectionsManager m = Manager();
    EXPECT_EQ(m.GetProjectionNameByProjectedNE(5, 5), "Mine");
    EXPECT_EQ(fs::path(m.ProjectionsFilesPath) / m.Projfile, UserDb());
  }
}

TEST_F(ManagerFolders, FoundFileStaysFixedUntilItDisappears) {
  WriteInstalled();
  TProjectionsManager m = Manager();
  ASSERT_TRUE(m.CheckProjectionFiles(false));
  WriteLines(UserDb(), {kCsvHeader, "Mine,1,1,PL,1,1,9,9,,"});
  EXPECT_EQ(m.GetProjectionNameByProjectedNE(500, 500), "1992");  // still the installed one
  fs::remove(InstalledDb());
  // The call that notices the loss only clears the choice and returns false; it doesn't move on to
  // the next candidate itself. The user's file is therefore found by the second call.
  EXPECT_FALSE(m.CheckProjectionFiles(false));  // gone: the folder is forgotten
  EXPECT_TRUE(m.CheckProjectionFiles(false));   // and the search starts again
  EXPECT_EQ(m.GetProjectionNameByProjectedNE(5, 5), "Mine");
}

TEST_F(ManagerFolders, RecognitionReadsTheFileAnewEachTime) {
  WriteInstalled();
  TProjectionsManager m = Manager();
  EXPECT_EQ(m.GetProjectionNameByProjectedNE(500, 500), "1992");
  EXPECT_EQ(m.GetProjectionNameByProjectedNE(6000, 7000), "2000/6");
  EXPECT_EQ(m.GetProjectionNameByProjectedNE(100, 500), "");  // on a limit
  EXPECT_EQ(m.GetProjectionNameByProjectedNE(15000, 15000), "");  // disabled
  // Twin takes over the box of 1992 with no ReadDatabase call in between.
  WriteLines(InstalledDb(), {kCsvHeader, "Twin,1,3000,DE,100,100,900,900,,"});
  EXPECT_EQ(m.GetProjectionNameByProjectedNE(500, 500), "Twin");
}

TEST_F(ManagerFolders, NameLookUpCachesFileResultsUntilReadOrWrite) {
  WriteInstalled();
  TProjectionsManager m = Manager();
  EXPECT_EQ(m.GetProjectionDataByName("Other").EPSGcode, 4000);  // disabled, still found
  EXPECT_EQ(m.GetProjectionDataByEPSG(4000).Name, "Other");
  // Two look-ups have succeeded but only the one by name left a record.
  ASSERT_EQ(m.ProjectionsDataCache.size(), 1u);

  // Change the file behind the manager's back: the cached name keeps its old record, the
  // code look-up (never cached) sees the change.
  WriteLines(InstalledDb(), {kCsvHeader, "Other,1,4001,DE,1,1,2,2,,"});
  EXPECT_EQ(m.GetProjectionDataByName("Other").EPSGcode, 4000);
  EXPECT_EQ(m.GetProjectionDataByEPSG(4001).Name, "Other");
  EXPECT_EQ(m.GetProjectionDataByEPSG(4000).Name, "Other");  // found in the cache
  EXPECT_EQ(m.ProjectionsDataCache.size(), 1u);

  // Reading the list drops the cached records, which may be older than the file. From here on the
  // list answers first, so code 4001 replaces the remembered 4000.
  ASSERT_TRUE(m.ReadDatabase());
  EXPECT_TRUE(m.ProjectionsDataCache.empty());
  EXPECT_EQ(m.GetProjectionDataByName("Other").EPSGcode, 4001);  // from the list
  EXPECT_TRUE(m.ProjectionsDataCache.empty());                    // list hits are not cached
  // A miss isn't stored either.
  EXPECT_EQ(m.GetProjectionDataByName("Missing").Name, "");
  EXPECT_TRUE(m.ProjectionsDataCache.empty());
}

TEST_F(ManagerFolders, GoogleProjectionIsBuiltInUnlessTheDatabaseHasIt) {
  WriteInstalled();
  TProjectionsManager m = Manager();
  TProjectionData g = m.GetProjectionDataByName("Google Projection");
  EXPECT_EQ(g.Name, "Google Projection");
  EXPECT_EQ(g.Proj4definition,
            "+proj=merc +a=6378137 +b=6378137 +lat_ts=0.0 +lon_0=0.0 +x_0=0.0 +y_0=0.0 +k=1.0 "
            "+units=m +nadgrids=@null +wktext +no_defs");
  EXPECT_FALSE(g.UsesGridShiftFile());
  // The built-in record is cached like one from the file. The same manager would go on returning
  // it after the file changes, hence the fresh one below.
  EXPECT_EQ(m.ProjectionsDataCache.size(), 1u);

  WriteLines(InstalledDb(), {kCsvHeader, "Google Projection,1,3857,,1,1,2,2,+proj=merc,"});
  TProjectionsManager fresh = Manager();
  // The database is asked before the built-in definition, so a line of that name overrides it.
  EXPECT_EQ(fresh.GetProjectionDataByName("Google Projection").EPSGcode, 3857);
}

TEST_F(ManagerFolders, ListsAndItems) {
  WriteInstalled();
  TProjectionsManager m = Manager();
  // No ReadDatabase call is needed first: the list is loaded on demand. Names and codes keep file
  // order.
  EXPECT_EQ(m.CreateNamesList(), (StringList{"1992", "Twin", "2000/6", "Other"}));
  EXPECT_EQ(m.CreateNamesList(true), (StringList{"1992", "2000/6"}));
  EXPECT_EQ(m.CreateEPSGList(), (StringList{"2180", "3000", "2177", "4000"}));
  // Each countries field is split at its commas and trimmed, and the result is sorted without
  // duplicates: PL, "DE, CZ", PL, DE gives CZ, DE, PL.
  EXPECT_EQ(m.CreateCountriesList(), (StringList{"CZ", "DE", "PL"}));
  EXPECT_TRUE(m.HasCountries());
  EXPECT_TRUE(m.HasEnabledProjections());
  // With an empty country list, every enabled projection counts as outside it.
  EXPECT_TRUE(m.HasEnabledProjectionsOutsideCountiesList({}));
  EXPECT_EQ(m.Count(), 4);
  EXPECT_EQ(m.GetItem(1).Countries, "DE, CZ");
  // Valid indexes are 0 to 3 here; one outside gives an empty record instead of failing.
  EXPECT_EQ(m.GetItem(4).Name, "");
  EXPECT_EQ(m.GetItem(-1).Name, "");

  TProjectionData extra;
  extra.Name = "Extra";
  extra.EPSGcode = -5;
  m.AddProjection(extra);
  // A second projection of the same name is accepted, so names in the list need not be unique.
  m.AddProjection(TProjection(extra));
  m.SetItem(5, TProjectionData{});
  m.SetItem(99, extra);  // ignored
  EXPECT_EQ(m.Count(), 6);
  EXPECT_EQ(m.GetItem(4).Name, "Extra");
  EXPECT_EQ(m.GetItem(5).Name, "");
  EXPECT_EQ(m.CreateEPSGList().size(), 4u);  // codes of 0 and below are left out

  m.DisableAll();
  EXPECT_FALSE(m.HasEnabledProjections());
}

TEST_F(ManagerFolders, EnableByCountry) {
  WriteInstalled();
  TProjectionsManager m = Manager();
  // With false as the second argument the projections of other countries are switched off, with
  // true they keep their state. DE alone leaves Twin and Other; adding PL brings all four.
  EXPECT_TRUE(m.EnableProjectionsByCountry("DE", false));
  EXPECT_EQ(m.CreateNamesList(true), (StringList{"Twin", "Other"}));
  EXPECT_TRUE(m.EnableProjectionsByCountry("PL", true));
  EXPECT_EQ(m.CreateNamesList(true), (StringList{"1992", "Twin", "2000/6", "Other"}));
  // An unknown country returns false, yet the others have been disabled all the same. A caller
  // can't take false to mean that nothing changed.
  EXPECT_FALSE(m.EnableProjectionsByCountry("FR", false));
  EXPECT_FALSE(m.HasEnabledProjections());
  EXPECT_FALSE(m.EnableProjectionsByCountry("", false));
}

TEST_F(ManagerFolders, WriteDatabaseRewritesTheFileInUse) {
  WriteInstalled();
  TProjectionsManager m = Manager();
  ASSERT_TRUE(m.ReadDatabase());
  m.DisableAll();
  m.GetProjectionDataByName("1992");
  ASSERT_TRUE(m.WriteDatabase());
  EXPECT_TRUE(m.ProjectionsDataCache.empty());
  // Another manager reads the result from disk: no box is enabled any more, but the records are
  // still there by name.
  TProjectionsManager again = Manager();
  EXPECT_EQ(again.GetProjectionNameByProjectedNE(500, 500), "");
  EXPECT_EQ(again.GetProjectionDataByName("2000/6").EPSGcode, 2177);
}

TEST_F(ManagerFolders, PersonalizeCopiesTheInstalledDatabaseAndEnablesTheCountry) {
  WriteInstalled();
  WriteLines(Countries(), {"Germany,DE,Deutsch", "Poland,PL,Polski", "x,y"});
  TProjectionsManager m = Manager();
  m.LanguageName = "Deutsch";
  ASSERT_TRUE(m.PersonalizeProjections(false));
  EXPECT_TRUE(fs::exists(UserDb()));
  EXPECT_TRUE(fs::is_directory(Roaming() / "Ardentis/Projections/Grids"));
  EXPECT_EQ(fs::path(m.ProjectionsFilesPath) / m.Projfile, UserDb());
  EXPECT_EQ(fs::path(m.GetGridShiftFilesPath()), Roaming() / "Ardentis/Projections/Grids");
  EXPECT_TRUE(m.HasPersonalizedProjections());
  // Enabling DE alone turns 1992 off and Twin on, so the point they share changes its name.
  EXPECT_EQ(m.GetProjectionNameByProjectedNE(500, 500), "Twin");
  // The installed database is left as it was.
  TProjectionsManager installed = Manager();
  // Sets the file by hand, because a search would now prefer the user's copy.
  installed.ProjectionsFilesPath = (Common() / "Projections").string();
  installed.Projfile = "Projections.csv";
  EXPECT_EQ(installed.GetProjectionNameByProjectedNE(500, 500), "1992");

  // Once the user's copy is in use, personalising without overwrite changes nothing.
  m.ReadDatabase();
  // This edit is written to the user's copy, so 1992 answering below shows that the copy survived
  // the call without overwrite.
  m.EnableProjectionsByCountry("PL", false);
  m.WriteDatabase();
  EXPECT_TRUE(m.PersonalizeProjections(false));
  EXPECT_EQ(m.GetProjectionNameByProjectedNE(500, 500), "1992");
  // With overwrite the user's copy is replaced again.
  EXPECT_TRUE(m.PersonalizeProjections(true));
  // The language is still Deutsch, so the new copy is set up for DE again and the PL edit is lost.
  EXPECT_EQ(m.GetProjectionNameByProjectedNE(500, 500), "Twin");
}

TEST_F(ManagerFolders, PersonalizeWithoutCountryKeepsInstalledSettings) {
  WriteInstalled();
  TProjectionsManager m = Manager();  // no countries list
  ASSERT_TRUE(m.PersonalizeProjections(false));
  EXPECT_EQ(m.GetProjectionNameByProjectedNE(500, 500), "1992");
  // With no country to enable, the copy matches the installed file byte for byte.
  EXPECT_EQ(test::ReadAll(UserDb()), test::ReadAll(InstalledDb()));
}

TEST_F(ManagerFolders, PersonalizeWithOverwriteNeedsTheInstalledDatabase) {
  WriteLines(UserDb(), {kCsvHeader, "Mine,1,1,PL,1,1,9,9,,"});
  TProjectionsManager m = Manager();
  std::vector<std::string> errors;
  m.ShowError = [&](const std::string& key, const std::string&) { errors.push_back(key); };
  // The missing source is reported, and the user's file must outlive the failed attempt, as the
  // last look-up shows.
  EXPECT_FALSE(m.PersonalizeProjections(true));
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(m.PersonalizeProjections(false));  // the user's copy is already in use
  EXPECT_EQ(m.GetProjectionNameByProjectedNE(5, 5), "Mine");
}

TEST_F(ManagerFolders, CountryCodeFromCountriesList) {
  // The fields are country, code and language. The short first line is passed over, the first line
  // for Polski wins over P2, and the spaces around CZ are trimmed.
  WriteLines(Countries(), {"a,b", "Poland,PL,Polski", "Poland2,P2,Polski", "Czechia, CZ ,Cestina"});
  TProjectionsManager m = Manager();
  EXPECT_EQ(m.CountryCodeForLanguage("Polski"), "PL");
  EXPECT_EQ(m.CountryCodeForLanguage("Cestina"), "CZ");
  EXPECT_EQ(m.CountryCodeForLanguage("English"), "");
}

TEST(ProjectionsModule, EpsgCodeTextOfNames) {
  EXPECT_EQ(GetEPSGCodeText(""), "");
  // A free function: no manager or database is needed for the code of the built-in name.
  EXPECT_EQ(GetEPSGCodeText("Google Projection"), "900913");
}

}  // namespace
}  // namespace kelvano

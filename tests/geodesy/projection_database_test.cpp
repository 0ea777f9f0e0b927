// The installed projection database: its systems, their boxes and the recognition of real
// Polish coordinates.
#include <gtest/gtest.h>

#include <filesystem>

#include "../../tools/polish_projections.h"
#include "geodesy/grid_conversions.h"
#include "geodesy/projection_test_support.h"
#include "geodesy/projections_manager.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;

using test::TempFolder;

const fs::path kDataDir = KELVANO_SOURCE_DATA_DIR;

class ShippedDatabase : public ::testing::Test {
 protected:
  // A user's folder that is empty, so the installed database is the one found.
  ShippedDatabase()
      : manager_(ProjectionFolders{(empty_.path() / "roaming").string(), kDataDir.string()}) {}

  TempFolder empty_;
  TProjectionsManager manager_;
};

TEST_F(ShippedDatabase, IsTheInstalledDatabase) {
  ASSERT_TRUE(manager_.CheckProjectionFiles(false));
  EXPECT_EQ(fs::path(manager_.ProjectionsFilesPath) / manager_.Projfile,
            kDataDir / "Projections/Projections.csv");
}

TEST_F(ShippedDatabase, HoldsTheNationalSystemsWithTheirCodes) {
  TCoordinateSystems cs;
  const std::pair<const char*, int> expected[] = {
      {"1992", 2180},       {"2000/5", 2176},     {"2000/6", 2177},
      {"2000/7", 2178},     {"2000/8", 2179},     {"1965/1", 3120},
      {"1965/2", 2172},     {"1965/3", 2173},     {"1965/4", 2174},
      {"1965/5", 2175},     {"GUGiK-80", 3328},   {"1942/15", 3329},
      {"1942/18", 3330},    {"1942/21", 3331},    {"1942/24", 3332},
      {"1942/15(6)", 3333}, {"1942/21(6)", 3334}, {"WGS 84 / UTM zone 33N", 32633},
      {"WGS 84 / UTM zone 34N", 32634},           {"WGS 84 / UTM zone 35N", 32635},
  };
  ASSERT_TRUE(manager_.ReadDatabase());
  EXPECT_EQ(manager_.Count(), static_cast<int>(std::size(expected)));
  for (const auto& [name, code] : expected) {
    TProjectionData d = manager_.GetProjectionDataByName(name);
    EXPECT_EQ(d.Name, name);
    EXPECT_EQ(d.EPSGcode, code) << name;
    EXPECT_TRUE(d.Enabled) << name;
    EXPECT_EQ(d.Countries, "PL") << name;
    EXPECT_LT(d.MinProjectedN, d.MaxProjectedN) << name;
    EXPECT_LT(d.MinProjectedE, d.MaxProjectedE) << name;
    // Every name is one the national grid table loads.
    EXPECT_TRUE(cs.SetInputSystem(name, false)) << name;
  }
  EXPECT_EQ(manager_.CreateCountriesList(), (StringList{"PL"}));
}

TEST_F(ShippedDatabase, MatchesItsGenerator) {
  TempFolder out;
  std::vector<TProjection> list;
  for (const auto& s : tools::PolishSystems()) {
    TProjectionData d;
    ASSERT_TRUE(tools::MakeProjectionData(s, d)) << s.name;
    list.emplace_back(d);
  }
  TProjectionsReaderWriter writer;
  writer.SetProjectionsDatabasePath((out.path() / "Projections.csv").string());
  writer.WriteDatabase(list);
  EXPECT_EQ(test::ReadAll(out.path() / "Projections.csv"),
            test::ReadAll(kDataDir / "Projections/Projections.csv"))
      << "regenerate with tools/make_projections";
}

struct TypicalPoint {
  const char* system;  // the system the point is given in
  double lat, lon;     // WGS 84
  const char* recognised;
};

TEST_F(ShippedDatabase, RecognisesTypicalCoordinatesOfEachSystem) {
  TCoordinateSystems cs;
  const TypicalPoint points[] = {
      {"1992", 52.23, 21.01, "1992"},             // Warsaw
      {"1992", 53.43, 14.55, "1992"},             // Szczecin
      {"2000/5", 53.43, 14.55, "2000/5"},         // Szczecin
      {"2000/6", 51.11, 17.03, "2000/6"},         // Wroclaw
      {"2000/6", 54.35, 18.65, "2000/6"},         // Gdansk
      {"2000/7", 52.23, 21.01, "2000/7"},         // Warsaw
      {"2000/7", 50.06, 19.94, "2000/7"},         // Krakow
      {"2000/8", 51.25, 22.57, "2000/8"},         // Lublin
      {"1965/1", 50.06, 19.94, "1965/1"},         // Krakow
      {"1965/2", 53.13, 23.16, "1965/2"},         // Bialystok
      {"1965/3", 54.35, 18.65, "1965/3"},         // Gdansk
      {"1965/4", 51.11, 17.03, "1965/4"},         // Wroclaw
      {"1965/5", 51.77, 19.46, "1965/5"},         // Lodz
      {"WGS 84 / UTM zone 34N", 52.23, 21.01, "WGS 84 / UTM zone 34N"},
      // Systems whose boxes lie inside the box of a system listed earlier: the earlier one,
      // in use today, wins.
      {"GUGiK-80", 52.23, 21.01, "1992"},
      {"WGS 84 / UTM zone 33N", 53.43, 14.55, "WGS 84 / UTM zone 34N"},
      {"WGS 84 / UTM zone 35N", 50.87, 24.10, "WGS 84 / UTM zone 34N"},
      {"1942/15", 53.43, 14.55, "2000/5"},
      {"1942/18", 51.11, 17.03, "2000/6"},
      {"1942/21", 52.23, 21.01, "2000/7"},
      {"1942/24", 51.25, 23.50, "2000/8"},
      {"1942/15(6)", 51.11, 17.03, "1965/4"},
      {"1942/21(6)", 52.23, 21.01, "1965/2"},
  };
  for (const auto& p : points) {
    ASSERT_TRUE(cs.SetOutputSystem(p.system, false)) << p.system;
    const TGridPointD g = cs.Wgs84ToGrid(p.lat, p.lon);
    // The point lies in the box of its own system ...
    EXPECT_TRUE(manager_.GetProjectionDataByName(p.system).Contains(g.N, g.E))
        << p.system << " " << g.N << " " << g.E;
    // ... and recognition names the first system in file order whose box holds it.
    EXPECT_EQ(manager_.GetProjectionNameByProjectedNE(g.N, g.E), p.recognised)
        << p.system << " at " << p.lat << " " << p.lon << ": " << g.N << " " << g.E;
  }
}

TEST_F(ShippedDatabase, RoundNumbersAndPointsOutsideEveryBox) {
  struct Case {
    double n, e;
    const char* name;
  };
  const Case cases[] = {
      {5800000, 6500000, "2000/6"},
      {500000, 500000, "1992"},
      {5800000, 7500000, "2000/7"},
      {0, 0, ""},
      {-500000, 500000, ""},
      {5800000, 9500000, ""},
      {1e20, 1e20, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(manager_.GetProjectionNameByProjectedNE(c.n, c.e), c.name) << c.n << " " << c.e;
  }
  // A point on the limit of the 1992 box and outside every other box.
  TProjectionData d1992 = manager_.GetProjectionDataByName("1992");
  EXPECT_EQ(manager_.GetProjectionNameByProjectedNE(d1992.MaxProjectedN, 500000), "");
  EXPECT_EQ(manager_.GetProjectionNameByProjectedNE(d1992.MaxProjectedN - 1, 500000), "1992");
}

TEST_F(ShippedDatabase, PersonalisingForPolishEnablesThePolishSystems) {
  TempFolder roaming;
  TProjectionsManager m(ProjectionFolders{roaming.str(), kDataDir.string()});
  EXPECT_EQ(m.CountryCodeForLanguage("Polski"), "PL");
  m.LanguageName = "Polski";
  ASSERT_TRUE(m.PersonalizeProjections(false));
  EXPECT_TRUE(fs::exists(roaming.path() / "Ardentis/Projections/Projections.csv"));
  EXPECT_EQ(m.CreateNamesList(true).size(), 20u);
  EXPECT_EQ(m.GetProjectionNameByProjectedNE(5800000, 6500000), "2000/6");
}

}  // namespace
}  // namespace kelvano

// Catalog coordinates from DE and SP records and from the attached file, and the control
// list: the suffix and "Stkd" names, the distance limit, days and empty values.
#include <gtest/gtest.h>

#include <optional>

#include "engine/quality_kml_sources.h"
#include "report_test_engine.h"
#include "support/temp_dir_test.h"

namespace kelvano {
namespace {

using test::CountContaining;
using test::Joined;
using test::TTestReportEngine;

const char* const kTitle = "Wykaz współrzędnych płaskich i wysokości z pomiaru kontrolnego";

// The names of the measured points the control list shows, in order.
std::vector<std::string> ControlledPoints(const TTestReportEngine& engine) {
  std::vector<std::string> names;
  bool inList = false;
  for (const std::string& line : engine.ReportSL()) {
    if (line.find(kTitle) != std::string::npos) inList = true;
    if (!inList || line.find("(współrzędne katalogowe)") != std::string::npos) continue;
    const std::string first = line.substr(0, line.find(' '));
    if (!first.empty() && first != "Nr" && line.find(kTitle) == std::string::npos)
      names.push_back(first);
  }
  return names;
}

TEST(CatalogComparison, MeasuredNamesThatRepeatACatalogPoint) {
  struct Case {
    const char* suffix;
    StringList lines;
    std::vector<std::string> controlled;
  };
  const Case cases[] = {
      {"'", {"SP,PN12,N 100,E 100,EL5", "GS,PN12,N 100.01,E 100,EL5", "GS,PN12',N 100.01,E 100,EL5",
             "GS,PN12'a,N 100.02,E 100,EL5"},
       {"12'", "12'a"}},
      // Without a suffix a point repeats itself, and the first catalog name it begins with.
      {"", {"DE,PN1,N 100,E 100,EL5", "DE,PN12,N 100,E 100,EL5", "GS,PN12,N 100.01,E 100,EL5"},
       {"12"}},
      // 10.5 m off is no control measurement; the later catalog point of that name is taken.
      {"'", {"DE,PN7,N 110.5,E 100,EL5", "SP,PN7,N 100,E 100,EL5", "GS,PN7',N 100,E 100,EL5"},
       {"7'"}},
      {"'", {"DE,PN7,N 110.5,E 100,EL5", "GS,PN7',N 100,E 100,EL5"}, {}},
  };
  for (const Case& c : cases) {
    TTestReportEngine engine;
    engine.Options.control.pointSuffix = c.suffix;
    engine.Generate(c.lines);
    EXPECT_EQ(ControlledPoints(engine), c.controlled) << Joined(engine.ReportSL());
  }
}

// A large catalog and many control measurements: each name is found in the catalog at once
// (a walk through the catalog for every DE record and every measured point took seconds),
// with the same matches as before: the first catalog point of a name, in list order.
TEST(CatalogComparison, LargeCatalogsAreSearchedByName) {
  constexpr int kCatalog = 40000, kMeasured = 2000;
  StringList lines;
  for (int i = 0; i < kCatalog; ++i)
    lines.push_back("DE,PNC" + std::to_string(i) + ",N 100,E 100,EL5");
  lines.push_back("DE,PNC7,N 900,E 900,EL5");  // a second point of a name adds nothing
  std::vector<std::string> expected;
  for (int i = 0; i < kMeasured; ++i) {
    const std::string name = "C" + std::to_string(i * 17) + "'";
    lines.push_back("GS,PN" + name + ",N 100.01,E 100,EL5");
    expected.push_back(name);
  }
  TTestReportEngine engine;
  engine.Generate(lines);
  EXPECT_EQ(ControlledPoints(engine), expected);
}

TEST(CatalogComparison, RowsWithDifferencesAndEmptyValues) {
  TTestReportEngine engine;
  engine.Generate({"SP,PN12,N 100.000,E 200.000,EL5.000", "DE,PN13,N 0,E 0,EL0",
                   "GS,PN12',N 100.010,E 199.980,EL5.020", "AH,DCROVER,MA99",
                   "GS,PN13',N 50.000,E 60.000,EL1"});
  const std::string text = Joined(engine.ReportSL());
  EXPECT_NE(text.find("12           100.000      200.000      5.000     (współrzędne katalogowe)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("12'          100.010      199.980      5.020     0.010 -0.020  0.022  0.020 "),
            std::string::npos)
      << text;
  // A catalog point without coordinates matches by name alone; no height, no Δh.
  EXPECT_NE(text.find("13                                               (współrzędne katalogowe)"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("13'          50.000       60.000                                        "),
            std::string::npos)
      << text;
}

TEST(CatalogComparison, DeKeepsTheFirstPointOfANameSpAddsEveryOne) {
  TTestReportEngine engine;
  engine.Generate({"DE,PN1,N 1,E 1,EL1", "DE,PN1,N 2,E 2,EL2", "SP,PN2,N 3,E 3,EL3",
                   "SP,PN2,N 4,E 4,EL4"});
  ASSERT_EQ(engine.StoredPointsTable().PointList.size(), 3u);
  EXPECT_EQ(engine.StoredPointsTable().PointList[0].x, 1);
  EXPECT_EQ(engine.StoredPointsTable().PointList[2].x, 4);
  // The KML export shows them in their own folder.
  const std::vector<TKmlPoint> catalog = KmlCatalogPointsOf(engine);
  ASSERT_EQ(catalog.size(), 3u);
  EXPECT_EQ(catalog[1].name, "2");
  // A point without both plane coordinates (the point library may give one) is left off the
  // map; one without height is shown.
  engine.Catalog().AddPoint("no easting", "", 5, std::nullopt, 1);
  engine.Catalog().AddPoint("no height", "", 5, 6, std::nullopt);
  const std::vector<TKmlPoint> placed = KmlCatalogPointsOf(engine);
  ASSERT_EQ(placed.size(), 4u);
  EXPECT_EQ(placed[3].name, "no height");
  // A new body run starts with an empty table.
  engine.Generate({"DE,PN9,N 1,E 1,EL1"});
  EXPECT_EQ(engine.StoredPointsTable().PointList.size(), 1u);
}

TEST(CatalogComparison, StakedPointsOfLandXmlJobs) {
  TTestReportEngine engine;
  engine.Source.isXml = true;
  engine.Generate({"SP,PN15,N 100,E 100,EL5", "GS,PNStkd15,N 100.003,E 100,EL5",
                   "GS,PNStkd16,N 100,E 100,EL5"});
  EXPECT_EQ(ControlledPoints(engine), std::vector<std::string>{"Stkd15"});
  engine.Source.isXml = false;
  engine.Generate({"SP,PN15,N 100,E 100,EL5", "GS,PNStkd15,N 100.003,E 100,EL5"});
  EXPECT_TRUE(ControlledPoints(engine).empty());
}

TEST(CatalogComparison, OffWithoutTheOptionAndOneListPerDay) {
  // Computed points carry their day.
  const StringList lines = {"SP,PN1,N 0,E 0", "--DT01-02-2024", "--Trilateration: PN1 HD1.000",
                            "SP,PN1',N 5,E 5,EL1", "--DT01-03-2024",
                            "--Trilateration: PN1 HD1.000", "SP,PN1'b,N 5,E 5,EL1"};
  TTestReportEngine engine;
  engine.Options.control.enabled = false;
  engine.Generate(lines);
  EXPECT_EQ(CountContaining(engine.ReportSL(), kTitle), 0);
  engine.Options.control.enabled = true;
  engine.Generate(lines);
  EXPECT_EQ(CountContaining(engine.ReportSL(), kTitle), 1);
  engine.Options.control.splitByDate = true;
  engine.Generate(lines);
  EXPECT_EQ(CountContaining(engine.ReportSL(), kTitle), 2) << Joined(engine.ReportSL());
}

class AttachedCatalog : public test::TempDirTest {};

TEST_F(AttachedCatalog, IsReadByTheComparison) {
  TTestReportEngine engine;
  engine.PointsFilePath = Write("catalog.txt", "21 100.000 100.000 5.000 K\n");
  engine.Generate({"GS,PN21',N 100.004,E 100,EL5"});
  EXPECT_EQ(ControlledPoints(engine), std::vector<std::string>{"21'"});
  std::filesystem::remove(engine.PointsFilePath);
  // A missing file is skipped.
  engine.Generate({"GS,PN21',N 100.004,E 100,EL5"});
  EXPECT_TRUE(ControlledPoints(engine).empty());
}

TEST_F(AttachedCatalog, ItsPointsReachTheKmlOnceWhateverTheControlList) {
  const struct Case {
    const char* what;
    bool controlList, byDay;
  } cases[] = {{"one control list", true, false},
               {"a control list per day", true, true},
               {"no control list", false, false}};
  const StringList twoDays = {"SP,PN7,N 90,E 90,EL5", "--DT01-02-2024",
                              "GS,PN21',N 100.004,E 100,EL5", "--DT01-03-2024",
                              "GS,PN21'a,N 100.002,E 100,EL5", "--DT01-04-2024",
                              "GS,PN30,N 120,E 120,EL5"};
  for (const Case& c : cases) {
    TTestReportEngine engine;
    engine.PointsFilePath = Write("catalog.txt", "21 100.000 100.000 5.000 K\n");
    engine.Options.control.enabled = c.controlList;
    engine.Options.control.splitByDate = c.byDay;
    engine.Generate(twoDays);
    std::vector<std::string> names;
    for (const TKmlPoint& point : KmlCatalogPointsOf(engine)) names.push_back(point.name);
    EXPECT_EQ(names, (std::vector<std::string>{"7", "21"})) << c.what;
  }
}

}  // namespace
}  // namespace kelvano

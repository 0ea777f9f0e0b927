// Total-station records: station, backsight orientation and misclosures, side shots, and the
// rod height that leaves heights empty.
#include <gtest/gtest.h>

#include <cmath>

#include "report_test_engine.h"

namespace kelvano {
namespace {

using test::CountContaining;
using test::Joined;
using test::TTestReportEngine;

// Station 1 at N 100, E 100, elevation 10, instrument 1.5 m; backsight 2 at N 200, E 100
// (a catalog point) read at 0; the side shot 3 at 100 grads, horizontal, 50 m.
StringList StationJob(const std::string& rodHeight, bool heightsAfterSetup = false) {
  // The rod height is passed as text, so a caller can put in 1.500 or the 99.000 that the engine
  // takes as unknown.
  const std::string heights = "LS,HI1.500,HR" + rodHeight;
  StringList lines = {"SP,PN2,N 200.0000,E 100.0000,EL10.000,--"};
  // The heights record goes either before or after the OC record, and the rest of the job stays
  // the same.
  if (!heightsAfterSetup) lines.push_back(heights);
  lines.push_back("OC,OP1,N 100.00000,E 100.00000,EL10.000,--");
  if (heightsAfterSetup) lines.push_back(heights);
  lines.push_back("BK,OP1,BP2,BS0.0000,BC0.0000");
  lines.push_back("BD,OP1,FP2,AR0.0000,ZE100.0000,SD100.000,--");
  lines.push_back("SS,OP1,FP3,AR100.0000,ZE100.0000,SD50.000,--FENCE");
  return lines;
}

TEST(TotalStation, OrientedSideShotGetsCoordinatesAndJoinsThePointList) {
  for (const bool heightsAfterSetup : {false, true}) {
    TTestReportEngine engine;
    const StringList& report = engine.Generate(StationJob("1.500", heightsAfterSetup));
    ASSERT_EQ(engine.sppointlist().size(), 1u) << Joined(report);
    const tsppoint& shot = engine.sppointlist()[0];
    EXPECT_EQ(shot.nr, "3");
    EXPECT_EQ(shot.kod, "FENCE");
    EXPECT_NEAR(shot.x, 100, 1e-9);
    EXPECT_NEAR(shot.y, 150, 1e-9);
    EXPECT_NEAR(shot.h.value(), 10, 1e-9) << "heights after the setup: " << heightsAfterSetup;
    EXPECT_NEAR(engine.Station().Orientation, 0, 1e-12);
    const std::string text = Joined(report);
    EXPECT_NE(text.find("Stanowisko tachimetryczne"), std::string::npos);
    EXPECT_NE(text.find("Nawiązanie tachimetryczne"), std::string::npos);
    EXPECT_NE(text.find("Pomiary tachimetryczne"), std::string::npos);
    EXPECT_EQ(CountContaining(report, "100.000      150.000      10.000"), 1) << text;
    // Backsight with its coordinates and zero misclosures.
    EXPECT_EQ(CountContaining(report, "1.500    0.000  0.000 "), 1) << text;
  }
}

TEST(TotalStation, RotatedBacksightTurnsTheSideShots) {
  // Backsight due east read at 100 grads: the circle is already oriented.
  TTestReportEngine engine;
  engine.Generate({"DE,PN2,N 100.0000,E 200.0000,EL10.000", "LS,HI1.500,HR1.500",
                   "OC,OP1,N 100.00000,E 100.00000,EL10.000", "BK,OP1,BP2,BC100.0000",
                   "BD,OP1,FP2,AR100.0000,ZE100.0000,SD100.000",
                   "SS,OP1,FP3,AR0.0000,ZE50.0000,SD20.000"});
  ASSERT_EQ(engine.sppointlist().size(), 1u);
  EXPECT_NEAR(engine.sppointlist()[0].x, 100 + 20 * std::sqrt(0.5), 1e-9);
  EXPECT_NEAR(engine.sppointlist()[0].y, 100, 1e-9);
  EXPECT_NEAR(engine.sppointlist()[0].h.value(), 11.5 + 20 * std::sqrt(0.5) - 1.5, 1e-9);
}

TEST(TotalStation, JobsInDegreesReadPackedAngles) {
  // "AU0": degrees written D.MMSS; the side shot at 30°30' rises at a zenith of 60°. Jobs
  // write the MO record as it stands or commented out.
  for (const char* mo :
       {"MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU0", "--MO,AD0,UN2,SF1.00000000,EC0,EO0.0,AU0"}) {
    SCOPED_TRACE(mo);
    StringList lines = {mo};
    for (const std::string& line : StationJob("1.500")) {
      if (line.rfind("BD,", 0) == 0)
        lines.push_back("BD,OP1,FP2,AR0.0000,ZE90.0000,SD100.000");
      else if (line.rfind("SS,", 0) == 0)
        lines.push_back("SS,OP1,FP3,AR30.3000,ZE60.0000,SD20.000");
      else
        lines.push_back(line);
    }
    // A second setup keeps the unit the first one found.
    lines.push_back("OC,OP1,N 100.00000,E 100.00000,EL10.000");
    lines.push_back("BK,OP1,BP2,BC0.0000");
    lines.push_back("SS,OP1,FP4,AR90.0000,ZE90.0000,SD5.000");
    TTestReportEngine engine;
    engine.Generate(lines);
    ASSERT_EQ(engine.sppointlist().size(), 2u) << Joined(engine.ReportSL());
    const double pi = 3.14159265358979323846, azimuth = 30.5 * pi / 180;
    const double horizontal = 20 * std::sin(pi / 3);
    EXPECT_NEAR(engine.sppointlist()[0].x, 100 + horizontal * std::cos(azimuth), 1e-9);
    EXPECT_NEAR(engine.sppointlist()[0].y, 100 + horizontal * std::sin(azimuth), 1e-9);
    EXPECT_NEAR(engine.sppointlist()[0].h.value(), 10 + 20 * std::cos(pi / 3), 1e-9);
    EXPECT_NEAR(engine.sppointlist()[1].x, 100, 1e-9);
    EXPECT_NEAR(engine.sppointlist()[1].y, 105, 1e-9);
  }
}

// Where the catalog lacks the backsight, the station is oriented with the azimuth the BK
// record gives (BS, at the circle reading BC), or else on the backsight as the job itself
// measured it (a GNSS point, or a side shot of an earlier setup, as in a traverse).
TEST(TotalStation, BacksightsOutsideTheCatalogOrientTheStation) {
  struct Case {
    const char* what;
    StringList before;  // records before the setup
    const char* backsight;
    const char* shot;
    double x, y;        // of the side shot
    bool misclosures;   // the backsight table shows the backsight's coordinates
  };
  const Case cases[] = {
      {"azimuth due east at circle 0", {}, "BK,OP1,BP9,BS100.0000,BC0.0000",
       "SS,OP1,FP3,AR0.0000,ZE100.0000,SD50.000", 100, 150, false},
      {"azimuth due east at circle 50", {}, "BK,OP1,BP9,BS100.0000,BC50.0000",
       "SS,OP1,FP3,AR50.0000,ZE100.0000,SD50.000", 100, 150, false},
      {"azimuth in degrees", {"--MO,AD0,UN1,SF1.00000000,EC0,EO0.0,AU0"},
       "BK,OP1,BP9,BS90.0000,BC45.0000", "SS,OP1,FP3,AR45.0000,ZE90.0000,SD50.000", 100, 150,
       false},
      {"the catalog before the azimuth", {"SP,PN9,N 200,E 100,EL10"},
       "BK,OP1,BP9,BS100.0000,BC0.0000", "SS,OP1,FP3,AR0.0000,ZE100.0000,SD50.000", 150, 100,
       true},
      {"a GNSS point of the job", {"GS,PN9,N 100,E 200,EL10"}, "BK,OP1,BP9,BS,BC0.0000",
       "SS,OP1,FP3,AR0.0000,ZE100.0000,SD50.000", 100, 150, true},
      {"a side shot of an earlier setup",
       {"SP,PN2,N 200,E 100,EL10", "OC,OP1,N 100,E 100,EL10", "BK,OP1,BP2,BC0.0000",
        "--SS,OP1,FP9,AR100.0000,ZE100.0000,SD50.000"},
       "BK,OP1,BP9,BS,BC0.0000", "SS,OP1,FP3,AR100.0000,ZE100.0000,SD50.000", 50, 100, true},
  };
  for (const Case& c : cases) {
    StringList lines = c.before;
    lines.insert(lines.end(), {"LS,HI1.500,HR1.500", "OC,OP1,N 100,E 100,EL10", c.backsight,
                               "BD,OP1,FP9,AR0.0000,ZE100.0000,SD100.000", c.shot});
    TTestReportEngine engine;
    const StringList& report = engine.Generate(lines);
    ASSERT_FALSE(engine.sppointlist().empty()) << c.what << "\n" << Joined(report);
    const tsppoint& shot = engine.sppointlist().back();
    EXPECT_EQ(shot.nr, "3") << c.what;
    EXPECT_NEAR(shot.x, c.x, 1e-9) << c.what;
    EXPECT_NEAR(shot.y, c.y, 1e-9) << c.what;
    EXPECT_NEAR(shot.h.value(), 10, 1e-9) << c.what;
    // The misclosure columns of the last backsight table.
    const std::string text = Joined(report);
    const std::size_t lastBacksight = text.rfind("Nawiązanie tachimetryczne");
    EXPECT_EQ(text.find("o.poz.", lastBacksight) != std::string::npos, c.misclosures)
        << c.what << "\n" << text;
  }
}

TEST(TotalStation, UnknownRodHeightLeavesHeightsEmptyAlsoForLaterGnssPoints) {
  TTestReportEngine engine;
  StringList lines = StationJob("99.000");
  lines.push_back("GS,PN4,N 1,E 1,EL5");
  const StringList& report = engine.Generate(lines);
  ASSERT_EQ(engine.sppointlist().size(), 2u) << Joined(report);
  EXPECT_EQ(engine.sppointlist()[0].h, std::nullopt);
  EXPECT_EQ(engine.sppointlist()[1].h, std::nullopt);
  EXPECT_EQ(CountContaining(report, "100.000      150.000               100.00000"), 1)
      << Joined(report);
}

TEST(TotalStation, GnssHeightsComeBackWhenThePoleHeightIsEnteredAgain) {
  // GNSS point 1 on a 2.000 m pole; side shots with no rod height; the pole height entered
  // again, unchanged, for GNSS point 4.
  StringList lines = {"LS,HR2.000", "GS,PN1,N 1,E 1,EL100.000"};
  for (const std::string& line : StationJob("99.000")) lines.push_back(line);
  lines.push_back("LS,HR2.000");
  lines.push_back("GS,PN4,N 1,E 1,EL100.000");
  TGpsRawReport engine;
  engine.RawFileSL = TTextLines(lines);
  engine.GenerateReport();
  ASSERT_EQ(engine.sppointlist().size(), 3u) << Joined(engine.ReportSL());
  EXPECT_EQ(engine.sppointlist()[1].h, std::nullopt);  // the side shot
  EXPECT_EQ(engine.sppointlist()[2].nr, "4");
  EXPECT_EQ(engine.sppointlist()[2].h, 100.0);
  // The height did not change: no new antenna-height line.
  EXPECT_EQ(CountContaining(engine.ReportSL(), "Wysokość anteny: 2.000"), 1);
}

TEST(TotalStation, WithoutSolvedBacksightSideShotsHaveNoCoordinates) {
  // A backsight point the catalog lacks, and one without a circle reading.
  for (const char* backsight : {"BK,OP1,BP9,BC0.0000", "BK,OP1,BP2"}) {
    TTestReportEngine engine;
    engine.Generate({"SP,PN2,N 200,E 100,EL10", "OC,OP1,N 100,E 100,EL10", backsight,
                     "SS,OP1,FP3,AR100,ZE100,SD50"});
    EXPECT_TRUE(engine.sppointlist().empty()) << backsight;
    EXPECT_FALSE(engine.Station().Oriented);
    EXPECT_EQ(CountContaining(engine.ReportSL(), "o.poz."), 0);
  }
}

TEST(TotalStation, NewSetupClearsTheOrientation) {
  TTestReportEngine engine;
  StringList lines = StationJob("1.500");
  lines.push_back("OC,OP3,N 100.00000,E 150.00000,EL10.000");
  lines.push_back("SS,OP3,FP4,AR0,ZE100,SD5");
  engine.Generate(lines);
  ASSERT_EQ(engine.sppointlist().size(), 1u);
  EXPECT_EQ(engine.sppointlist()[0].nr, "3");
}

}  // namespace
}  // namespace kelvano

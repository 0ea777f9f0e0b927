// Computed and adjusted points: their kinds, descriptions and tables, the option that shows
// them, and the offset and adjustment comments.
#include <gtest/gtest.h>

#include "report_test_engine.h"

namespace kelvano {
namespace {

using test::CountContaining;
using test::Joined;
using test::TTestReportEngine;

TEST(ComputedPoints, DescriptionsOfTheFiveKinds) {
  struct Case {
    StringList lines;
    const char* title;
    const char* description;
  };
  // The describing comment comes before the SP record in some kinds and after it in others
  // (OTWODIST, OLINE), so the point has to be matched with it from either side. In the Offset
  // comments the digit after P or D is part of the tag: P1101 is P1 with the name 101, and D13.000
  // is D1 with 3.000. An ACROSS of 0.000 is left out of the description.
  const Case cases[] = {
      {{"--Trilateration: PN12 HD10.500 Right", "SP,PN20,N 5,E 6,EL1,--K"}, "Punkty wcięte",
       "Nr=12 Odl.=10.50 Prawo"},
      // Only the distances lose a zero, not the point names.
      {{"--Trilateracja: PN10 HD10.000 Left", "SP,PN20,N 5,E 6,EL1,--K"}, "Punkty wcięte",
       "Nr=10 Odl.=10.00 Lewo"},
      {{"SP,PN20,N 5,E 6,EL1,--K", "--OTWODIST, PT1:1 DIST1:5.000 PT2:2 DIST2:6.000 RIGHT"},
       "Punkty wcięte", "Nr1=1 Odl.1=5.000 Nr2=2 Odl.2=6.000 Prawo"},
      {{"SP,PN20,N 5,E 6,EL1,--K", "--OLINE, PT1:1, PT2:2, ALONG:3.000, ACROSS:0.000, VERT:1.500"},
       "Domiary prostokątne", "Nr1=1, Nr2=2, Przedłużenie=3.000, Przewyższenie=1.500"},
      {{"--OrthogonalMetodOffset: P1101 P2102 D13.000 D2-1.500", "SP,PN20,N 5,E 6,EL1,--K"},
       "Domiary prostokątne", "Nr1=101 Nr2=102 Odl.=3.000 Domiar=-1.500"},
      {{"--LineIntersectionOffset: P1101 P2102 P3103 P4104 D10.500 D2-0.700",
        "SP,PN20,N 5,E 6,EL1,--K"},
       "Przecięcie odcinków",
       "Nr1=101 Nr2=102 Nr3=103 Nr4=104 Domiar 1-2=0.500 Domiar 3-4=-0.700"},
  };
  for (const Case& c : cases) {
    // A new engine for each case keeps the points of one kind out of the next one's lists, and it
    // has to outlive the report reference it returns.
    TTestReportEngine engine;
    const StringList& report = engine.Generate(c.lines);
    const std::string text = Joined(report);
    EXPECT_NE(text.find(c.title), std::string::npos) << text;
    EXPECT_NE(text.find(c.description), std::string::npos) << text;
    ASSERT_EQ(engine.sppointlist().size(), 1u);
    EXPECT_EQ(engine.sppointlist()[0].nr, "20");
    EXPECT_EQ(engine.sppointlist()[0].kod, "K");
    EXPECT_TRUE(engine.StoredPointsTable().PointList.empty())
        << "a computed point is no catalog point";
  }
}

TEST(ComputedPoints, HiddenWithoutTheOptionAndNotCatalogPoints) {
  TTestReportEngine engine;
  engine.Options.sections.computedPoints = false;
  // The GR and OF lines follow to show that hiding reaches beyond the point itself: its adjusted
  // coordinates and the offset distance must not appear either.
  engine.Generate({"--Trilateration: PN12 HD10.500 Right", "SP,PN20,N 5,E 6,EL1",
                   "GR,PN20,N 1,E 2,EL3", "OF,HD5.000"});
  EXPECT_TRUE(engine.sppointlist().empty());
  // Hiding must not turn the point into a catalog point, although its coordinates come in an SP
  // record.
  EXPECT_TRUE(engine.StoredPointsTable().PointList.empty());
  EXPECT_EQ(CountContaining(engine.ReportSL(), "20"), 0);
  EXPECT_EQ(CountContaining(engine.ReportSL(), "Odległość"), 0);
}

TEST(ComputedPoints, AdjustedCoordinatesReplaceThoseOfTheFirstPointOfThatName) {
  TTestReportEngine engine;
  // Two points are named 5, and the GR record comes after both. It overwrites the coordinates and
  // the code (A becomes ADJ) of the one at index 0, leaves the one at index 2 alone and adds no
  // point of its own.
  engine.Generate({"GS,PN5,N 1,E 1,EL1,--A", "GS,PN6,N 2,E 2,EL2", "GS,PN5,N 3,E 3,EL3",
                   "GR,PN5,N 10.000,E 20.000,EL30.000,--ADJ"});
  ASSERT_EQ(engine.sppointlist().size(), 3u);
  EXPECT_EQ(engine.sppointlist()[0].x, 10);
  EXPECT_EQ(engine.sppointlist()[0].y, 20);
  EXPECT_EQ(engine.sppointlist()[0].h, 30);
  EXPECT_EQ(engine.sppointlist()[0].kod, "ADJ");
  EXPECT_EQ(engine.sppointlist()[2].x, 3);
  EXPECT_EQ(CountContaining(engine.ReportSL(), "Wyrównane współrzędne punktów"), 1);
  // The coordinate list is built from the points as they stand after the adjustment, so it shows
  // the new values of point 5.
  const StringList list = engine.CoordinateListLines();
  EXPECT_EQ(CountContaining(list, "10.000       20.000       30.000"), 1) << Joined(list);
}

TEST(ComputedPoints, OffsetAndAdjustmentComments) {
  TTestReportEngine engine;
  // The first adjustment comment has a doubled and a trailing space, which must not hide its
  // meaning. The second yields two texts from one line, the reference point 17 and the height
  // difference 0.250. From the OF record, HD, AZ and CE each get their own text.
  const StringList& report = engine.Generate(
      {"--Offset GPS by Distance/Angle", "--Adjustments:  Azi Ref North ",
       "--Adjustments: Azi Ref Pt 17 Vertical Offset: 0.250", "OF,AZ45.0000,CE0.100,HD12.345"});
  const std::string text = Joined(report);
  EXPECT_NE(text.find("Obliczenie punktu, metoda: kąt/odległość"), std::string::npos) << text;
  EXPECT_NE(text.find("Pomierzono kąt względem północy (azymut)"), std::string::npos);
  EXPECT_NE(text.find("Pomierzono kąt względem punktu 17"), std::string::npos) << text;
  EXPECT_NE(text.find("Różnica wysokości: 0.250"), std::string::npos) << text;
  EXPECT_NE(text.find("Odległość: 12.345"), std::string::npos);
  EXPECT_NE(text.find("Kąt (stopnie): 45.0000"), std::string::npos);
  EXPECT_NE(text.find("Zmiana wysokości: 0.100"), std::string::npos);
}

TEST(ComputedPoints, OffsetAuxiliaryPointRow) {
  TTestReportEngine engine;
  engine.Options.wgs84.geographic = true;
  engine.Options.wgs84.increments = false;
  // The first comment sets the method and the second holds the auxiliary position, which is
  // written as a row with seven decimals and tied to point 7 by its note.
  const StringList& report = engine.Generate(
      {"--Offset GPS by Intersection", "--Offset GPS,PN7,LA52.000000,LN21.000000,EL100.000"});
  EXPECT_EQ(CountContaining(report, "52.0000000"), 1) << Joined(report);
  EXPECT_EQ(CountContaining(report, "- pomierzony punkt pomocniczy dla punktu 7"), 1);
  EXPECT_EQ(CountContaining(report, "metoda: wcięcie liniowe"), 1);
}

}  // namespace
}  // namespace kelvano

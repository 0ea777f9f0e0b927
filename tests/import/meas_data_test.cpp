/*
 * Checks the in-memory rules of TMeasPoint and TMeasData without any files: default values, the
 * cutting of short texts, look-up by name and type, linking rovers to bases, and finding the first
 * date. The list owns its points and its order carries meaning, since look-ups, CorrectRecords and
 * GetFirstDate all work from the front.
 */
#include <gtest/gtest.h>

#include "import/meas_data.h"

namespace kelvano {
namespace {

// Hands over an owned point, which Append then takes into the list; a test that needs more fields
// sets them before moving it in.
std::unique_ptr<TMeasPoint> Point(const std::string& name, int type, TDateTime time = 0) {
  auto p = std::make_unique<TMeasPoint>();
  p->name = name;
  p->sourceType = static_cast<std::uint8_t>(type);
  p->time = time;
  return p;
}

TEST(MeasPoint, DefaultsAreDefined) {
  TMeasPoint p;
  EXPECT_EQ(p.sourceType, kMeasStored);
  EXPECT_EQ(p.EMA, -1);
  EXPECT_EQ(p.hAnt, 0);
  EXPECT_EQ(p.time, 0);
  EXPECT_TRUE(p.name.empty());
  EXPECT_TRUE(p.baseName.empty());
  EXPECT_TRUE(p.fixName.empty());
}

TEST(MeasPoint, ShortTextsAreCutWhenStored) {
  TMeasPoint p;
  p.baseName = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  p.fixName = "RTK Fixed solution";
  // Base names hold 20 characters and solution names 10. The cut is purely by count, so "RTK Fixed
  // " keeps its trailing space.
  EXPECT_EQ(p.baseName.str(), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(p.fixName.str(), "RTK Fixed ");
  // Cut by characters, never inside a UTF-8 sequence.
  p.fixName = "ŁŁŁŁŁŁŁŁŁŁŁŁ";
  // Each letter takes two bytes, so the limit of 10 characters keeps 20 bytes here.
  EXPECT_EQ(p.fixName.str(), "ŁŁŁŁŁŁŁŁŁŁ");
  EXPECT_EQ(CutToChars("ab", 5), "ab");
  EXPECT_EQ(CutToChars("", 0), "");
}

TEST(MeasData, LookUpByNameAndType) {
  TMeasData d;
  d.Append(Point("1", kMeasRover));
  d.Append(Point("1", kMeasBase));
  d.Append(Point("2", kMeasStored));
  d.Append(Point("1", kMeasBase));
  // A type of -1 matches any kind. With a type given, the first point that fits both name and type
  // is returned, so the second base "1" is never found.
  EXPECT_EQ(d.GetMPointByNrAndType("1", -1), d.MeasPointList[0].get());
  EXPECT_EQ(d.GetMPointByNrAndType("1", kMeasBase), d.MeasPointList[1].get());
  EXPECT_EQ(d.GetMPointByNrAndType("2", kMeasStored), d.MeasPointList[2].get());
  EXPECT_EQ(d.GetMPointByNrAndType("2", kMeasRover), nullptr);
  // Whole text, case-sensitive.
  EXPECT_EQ(d.GetMPointByNrAndType("", -1), nullptr);
  d.Append(Point("Ab", kMeasStored));
  EXPECT_EQ(d.GetMPointByNrAndType("ab", -1), nullptr);
  EXPECT_EQ(d.GetMPointByNrAndType("A", -1), nullptr);
}

TEST(MeasData, CorrectRecordsAttachesRoversToTheLatestBase) {
  TMeasData d;
  d.Append(Point("r0", kMeasRover));
  d.Append(Point("A", kMeasBase));
  d.Append(Point("r1", kMeasRover));
  auto named = Point("r2", kMeasRover);
  // A rover that already names a base keeps it, and that name does not become the current base for
  // later rovers.
  named->baseName = "X";
  d.Append(std::move(named));
  d.Append(Point("s", kMeasStored));
  d.Append(Point("B", kMeasBase));
  d.Append(Point("r3", kMeasRover));
  d.CorrectRecords();
  EXPECT_EQ(d.MeasPointList[0]->baseName.str(), "");   // before any base
  EXPECT_EQ(d.MeasPointList[2]->baseName.str(), "A");
  EXPECT_EQ(d.MeasPointList[3]->baseName.str(), "X");  // already named: kept
  EXPECT_EQ(d.MeasPointList[4]->baseName.str(), "");   // stored points untouched
  EXPECT_EQ(d.MeasPointList[6]->baseName.str(), "B");
}

TEST(MeasData, CorrectRecordsCutsLongBaseNames) {
  TMeasData d;
  d.Append(Point("BASE_WITH_A_VERY_LONG_NAME", kMeasBase));
  d.Append(Point("r", kMeasRover));
  d.CorrectRecords();
  // The link stores the cut name of 20 characters, not the base's full name of 26.
  EXPECT_EQ(d.MeasPointList[1]->baseName.str(), "BASE_WITH_A_VERY_LON");
}

TEST(MeasData, FirstDateSkipsPointsWithoutTime) {
  TMeasData d;
  EXPECT_EQ(d.GetFirstDate(), 0);
  d.Append(Point("a", kMeasStored, 0));
  EXPECT_EQ(d.GetFirstDate(), 0);
  d.Append(Point("b", kMeasHidden, 44350.5));
  d.Append(Point("c", kMeasRover, 44351.5));
  // The first point in list order with a non-zero time decides, whatever its kind, and the result
  // keeps the time of day.
  EXPECT_EQ(d.GetFirstDate(), 44350.5);
}

}  // namespace
}  // namespace kelvano

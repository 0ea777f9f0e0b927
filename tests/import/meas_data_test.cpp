/*
 * Checks the measurement data types directly, without reading files: the defaults and copying of
 * TMeasPoint, the look-ups and corrections of TMeasData, and the name index. The Point helper
 * builds points that TMeasData::Append takes over, and the tests compare results by pointer or
 * list index. List order decides most answers, since look-ups return the first match and rovers
 * take the latest base before them.
 */
#include <gtest/gtest.h>

#include "import/meas_data.h"

namespace kelvano {
namespace {

// The caller owns the point until it is moved into Append. A time of 0 stands for a point without
// a time, which GetFirstDate skips.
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

// baseName holds 20 characters and fixName 10. The cut does not trim, so the blank that is tenth
// in "RTK Fixed solution" stays. Twelve "Ł" are cut to ten, which is 20 bytes, so the limit counts
// characters.
TEST(MeasPoint, ShortTextsAreCutWhenStored) {
  TMeasPoint p;
  p.baseName = std::string("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  p.fixName = "RTK Fixed solution";
  EXPECT_EQ(p.baseName.str(), "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(p.fixName.str(), "RTK Fixed ");
  // Cut by characters, never inside a UTF-8 sequence.
  p.fixName = "ŁŁŁŁŁŁŁŁŁŁŁŁ";
  EXPECT_EQ(p.fixName.str(), "ŁŁŁŁŁŁŁŁŁŁ");
  EXPECT_EQ(CutToChars("ab", 5), "ab");
  EXPECT_EQ(CutToChars("", 0), "");
}

// Type -1 accepts every kind; any other value must match as well as the name. Of several matches
// the first in the list is returned, and nullptr if there is none.
TEST(MeasData, LookUpByNameAndType) {
  TMeasData d;
  d.Append(Point("1", kMeasRover));
  d.Append(Point("1", kMeasBase));
  d.Append(Point("2", kMeasStored));
  d.Append(Point("1", kMeasBase));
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

// One pass in list order is enough: each base replaces the one before it, and a rover without a
// base name takes the current one. So r1 gets A and r3 gets B.
TEST(MeasData, CorrectRecordsAttachesRoversToTheLatestBase) {
  TMeasData d;
  d.Append(Point("r0", kMeasRover));
  d.Append(Point("A", kMeasBase));
  d.Append(Point("r1", kMeasRover));
  auto named = Point("r2", kMeasRover);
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

// The name passes through the 20-character baseName and loses its end: "BASE_WITH_A_VERY_LON" is
// exactly 20 long. It therefore no longer equals the full name of its base.
TEST(MeasData, CorrectRecordsCutsLongBaseNames) {
  TMeasData d;
  d.Append(Point("BASE_WITH_A_VERY_LONG_NAME", kMeasBase));
  d.Append(Point("r", kMeasRover));
  d.CorrectRecords();
  EXPECT_EQ(d.MeasPointList[1]->baseName.str(), "BASE_WITH_A_VERY_LON");
}

// An empty list and a list with no timed point both give 0. Any kind counts, so here the hidden
// point supplies the date.
TEST(MeasData, FirstDateSkipsPointsWithoutTime) {
  TMeasData d;
  EXPECT_EQ(d.GetFirstDate(), 0);
  d.Append(Point("a", kMeasStored, 0));
  EXPECT_EQ(d.GetFirstDate(), 0);
  d.Append(Point("b", kMeasHidden, 44350.5));
  d.Append(Point("c", kMeasRover, 44351.5));
  EXPECT_EQ(d.GetFirstDate(), 44350.5);
}

TEST(MeasPointNameIndex, FindsTheFirstPointOfEachName) {
  TMeasData d;
  TMeasPointNameIndex index;
  EXPECT_EQ(index.Find("1"), nullptr);  // empty: nothing to find
  // Enough names to make the table grow several times, each added twice: the first stays.
  constexpr int kNames = 5000;
  for (int round = 0; round < 2; ++round)
    for (int i = 0; i < kNames; ++i)
      index.AddIfNew(d.Append(Point(std::to_string(i), round == 0 ? kMeasRover : kMeasBase)));
  index.AddIfNew(d.Append(Point("a name longer than sixteen bytes", kMeasRover)));
  for (int i = 0; i < kNames; ++i) {
    // The first round filled list positions 0 to 4999 in name order, so name i must lead to
    // position i and not to its double at 5000 + i.
    const PMeasPoint found = index.Find(std::to_string(i));
    ASSERT_NE(found, nullptr) << i;
    EXPECT_EQ(found, d.MeasPointList[static_cast<std::size_t>(i)].get()) << i;
  }
  EXPECT_EQ(index.Find("a name longer than sixteen bytes"), d.MeasPointList.back().get());
  EXPECT_EQ(index.Find("5000"), nullptr);
  EXPECT_EQ(index.Find(""), nullptr);

  // Clearing also forgets which names were taken, so a later point can become the first of its
  // name.
  index.Clear();
  EXPECT_EQ(index.Find("1"), nullptr);
  index.Reserve(10);
  index.AddIfNew(d.MeasPointList[kNames + 1].get());  // the second "1" now comes first
  EXPECT_EQ(index.Find("1"), d.MeasPointList[kNames + 1].get());
}

// Copy construction, copy assignment and moving are each checked: changing or emptying the source
// afterwards must not reach the copy, so two points may not share one text.
TEST(MeasPoint, CopiesKeepTheirOwnExtraLines) {
  TMeasPoint p;
  EXPECT_TRUE(p.AdditionalRaw.empty());
  p.AdditionalRaw = "EQ,DCROVER,VO0.1000";
  TMeasPoint copy = p;
  p.AdditionalRaw += "\r\n--note";
  EXPECT_EQ(copy.AdditionalRaw, "EQ,DCROVER,VO0.1000");
  EXPECT_EQ(p.AdditionalRaw, "EQ,DCROVER,VO0.1000\r\n--note");
  copy = p;
  p.AdditionalRaw = "";
  EXPECT_TRUE(p.AdditionalRaw.empty());
  EXPECT_EQ(copy.AdditionalRaw, "EQ,DCROVER,VO0.1000\r\n--note");
  TMeasPoint moved = std::move(copy);
  EXPECT_EQ(moved.AdditionalRaw, "EQ,DCROVER,VO0.1000\r\n--note");
}

}  // namespace
}  // namespace kelvano

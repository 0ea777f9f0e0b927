/*
 * Exercises the point table as a list in memory with a cursor that counts from 1, while PointList
 * itself is indexed from 0. Each test builds its own table, so no state passes between tests. A
 * table has to be activated before AddPoint stores anything. Successful name lookups also move the
 * cursor, which the tests observe through GetIndex.
 */
#include "points/geo_table.h"

#include <gtest/gtest.h>

namespace kelvano {
namespace {

TGeoTable ActiveTable() {
  TGeoTable table;
  table.SetActive(true);
  return table;
}

TEST(GeoTableTest, CountIsMinusOneUntilActive) {
  TGeoTable table;
  EXPECT_EQ(table.GetCount(), -1);
  EXPECT_FALSE(table.AddPoint("1", "", 1, 2, 3));
  table.SetActive(true);
  EXPECT_EQ(table.GetCount(), 0);
}

TEST(GeoTableTest, EmptyNameAddsNothingAndLongTextsAreCut) {
  TGeoTable table = ActiveTable();
  EXPECT_FALSE(table.AddPoint("", "K", 1, 2, 3));
  EXPECT_EQ(table.GetCount(), 0);
  const std::string longName = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 characters
  // The limits are 20 characters for the name and 10 for the code, counted in characters and not
  // bytes: the expected code has 10 letters but takes 13 bytes in UTF-8.
  table.AddPoint(longName, "ŻÓŁWIOWY_KOD_12", 1, 2, 3);
  EXPECT_EQ(table.PointList[0].name, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(table.PointList[0].code, "ŻÓŁWIOWY_K");
  EXPECT_EQ(table.PointList[0].id, 1);
  // Lookups compare with the stored, already cut name, so the full 25-character text is not found.
  EXPECT_FALSE(table.NrExists(longName));
  EXPECT_TRUE(table.NrExists("ABCDEFGHIJKLMNOPQRST"));
}

TEST(GeoTableTest, LookUpsFindTheFirstOfTwoSameNames) {
  TGeoTable table = ActiveTable();
  table.AddPoint("A", "first", 1, 2, 3);
  table.AddPoint("B", "", 4, 5, 6);
  table.AddPoint("A", "second", 7, 8, 9);
  std::string code;
  double n = 0, e = 0, z = 0;
  EXPECT_TRUE(table.GetPointByName("A", code, n, e, z));
  EXPECT_EQ(code, "first");
  EXPECT_EQ(n, 1);
  EXPECT_EQ(table.GetIndex(), 1);
  EXPECT_TRUE(table.NrExists("B"));
  EXPECT_EQ(table.GetIndex(), 2);
  // Names are case-sensitive, and a failed lookup leaves the cursor where it was, here on 2.
  EXPECT_FALSE(table.NrExists("a"));
  EXPECT_EQ(table.GetIndex(), 2);

  // A miss overwrites the outputs, so values left from point A cannot be taken for a result.
  EXPECT_FALSE(table.GetPointByName("nobody", code, n, e, z));
  EXPECT_EQ(n, 1e20);
  EXPECT_EQ(e, 1e20);
  EXPECT_EQ(z, 1e20);
  EXPECT_EQ(code, "");
}

TEST(GeoTableTest, MissingValuesAndIndexLookUps) {
  TGeoTable table = ActiveTable();
  table.AddPoint("P", "C", 10, 0, 0, true, false, false);
  std::string nr, code;
  double x = 0, y = 0, h = 0;
  // The flags start opposite to the expected values, so the call has to write each one.
  bool hasN = false, hasE = true, hasZ = true;
  ASSERT_TRUE(table.First());
  EXPECT_TRUE(table.GetPoint(nr, code, x, y, h, hasN, hasE, hasZ));
  EXPECT_EQ(nr, "P");
  EXPECT_TRUE(hasN);
  EXPECT_FALSE(hasE);
  EXPECT_FALSE(hasZ);
  for (int outside : {0, 2, -1}) {
    EXPECT_FALSE(table.GetNrCXYHbyIndex(outside, nr, code, x, y, h));
    EXPECT_EQ(nr, "");
    EXPECT_EQ(x, 1e20);
  }
}

TEST(GeoTableTest, CursorMovesWithinTheTableAndDeleteRemovesTheCurrentPoint) {
  TGeoTable table = ActiveTable();
  EXPECT_FALSE(table.First());
  for (const char* name : {"1", "2", "3"}) table.AddPoint(name, "", 0, 0, 0);
  EXPECT_TRUE(table.First());
  EXPECT_FALSE(table.Prior());
  EXPECT_TRUE(table.Next());
  EXPECT_TRUE(table.Next());
  EXPECT_FALSE(table.Next());
  EXPECT_EQ(table.GetIndex(), 3);
  table.SetIndex(2);
  // Cursor 2 is PointList[1]; once it is deleted, point "3" moves down into that slot.
  EXPECT_TRUE(table.Delete());
  EXPECT_EQ(table.GetCount(), 2);
  EXPECT_EQ(table.PointList[1].name, "3");
  table.SetIndex(5);
  EXPECT_FALSE(table.Delete());
  table.Clear();
  EXPECT_EQ(table.GetCount(), 0);
}

}  // namespace
}  // namespace kelvano

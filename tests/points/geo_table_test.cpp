/*
 * Checks the point table held in memory: adding points, looking them up by name or position,
 * moving the cursor and deleting. A table refuses points until SetActive(true), so the tests after
 * the first start from ActiveTable. SetIndex, GetIndex and PointAt count from 1, while PointList
 * is indexed from 0. A successful name look-up moves the same cursor that First, Next and SetIndex
 * move.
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
  // Names are cut to 20 characters and codes to 10. The code limit counts characters, not bytes:
  // "ŻÓŁWIOWY_K" takes 13 bytes in UTF-8.
  table.AddPoint(longName, "ŻÓŁWIOWY_KOD_12", 1, 2, 3);
  EXPECT_EQ(table.PointList[0].name, "ABCDEFGHIJKLMNOPQRST");
  EXPECT_EQ(table.PointList[0].code, "ŻÓŁWIOWY_K");
  EXPECT_EQ(table.PointList[0].id, 1);
  // Look-ups compare with the stored, already cut name, so the full 25 characters match nothing.
  EXPECT_FALSE(table.NrExists(longName));
  EXPECT_TRUE(table.NrExists("ABCDEFGHIJKLMNOPQRST"));
}

TEST(GeoTableTest, LookUpsFindTheFirstOfTwoSameNames) {
  TGeoTable table = ActiveTable();
  table.AddPoint("A", "first", 1, 2, 3);
  table.AddPoint("B", "", 4, 5, 6);
  table.AddPoint("A", "second", 7, 8, 9);
  const TGeoPointGNSS* found = table.PointByName("A");
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->code, "first");
  EXPECT_EQ(found->x, 1);
  EXPECT_EQ(table.GetIndex(), 1);
  EXPECT_TRUE(table.NrExists("B"));
  EXPECT_EQ(table.GetIndex(), 2);
  // Case matters, and a failed look-up leaves the cursor at 2, where "B" was found.
  EXPECT_FALSE(table.NrExists("a"));
  EXPECT_EQ(table.GetIndex(), 2);

  EXPECT_EQ(table.PointByName("nobody"), nullptr);
}

TEST(GeoTableTest, MissingValuesAndIndexLookUps) {
  TGeoTable table = ActiveTable();
  table.AddPoint("P", "C", 10, std::nullopt, std::nullopt);
  table.AddPoint("Q", "", 0, 0, 0);
  ASSERT_TRUE(table.First());
  const TGeoPointGNSS* point = table.CurrentPoint();
  ASSERT_NE(point, nullptr);
  EXPECT_EQ(point->name, "P");
  EXPECT_EQ(point->x, 10);
  EXPECT_FALSE(point->y);
  EXPECT_FALSE(point->h);
  // 0 is a value like any other.
  ASSERT_NE(table.PointAt(2), nullptr);
  EXPECT_EQ(table.PointAt(2)->h, 0);
  for (int outside : {0, 3, -1}) EXPECT_EQ(table.PointAt(outside), nullptr) << outside;
}

TEST(GeoTableTest, CursorMovesWithinTheTableAndDeleteRemovesTheCurrentPoint) {
  TGeoTable table = ActiveTable();
  EXPECT_FALSE(table.First());
  for (const char* name : {"1", "2", "3"}) table.AddPoint(name, "", 0, 0, 0);
  EXPECT_TRUE(table.First());
  // A refused move leaves the cursor in place: two Next calls from 1 still reach 3.
  EXPECT_FALSE(table.Prior());
  EXPECT_TRUE(table.Next());
  EXPECT_TRUE(table.Next());
  EXPECT_FALSE(table.Next());
  EXPECT_EQ(table.GetIndex(), 3);
  table.SetIndex(2);
  EXPECT_TRUE(table.Delete());
  EXPECT_EQ(table.GetCount(), 2);
  // Deleting position 2 closes the gap, so "3" moves up to PointList[1].
  EXPECT_EQ(table.PointList[1].name, "3");
  table.SetIndex(5);
  EXPECT_FALSE(table.Delete());
  table.Clear();
  EXPECT_EQ(table.GetCount(), 0);
}

}  // namespace
}  // namespace kelvano

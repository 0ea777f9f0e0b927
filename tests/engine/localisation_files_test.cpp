// Reading the SurvCE localisation companion files: ".sys" pairs, the ".inf" pointer to the
// ".loc" file, and the ".loc" point records.
#include <gtest/gtest.h>

#include "engine/localisation_files.h"

namespace kelvano {
namespace {

// Checks the readers on lines held in memory, so no files are needed. ParseSysLine and
// LocFileNameOfInf work on their argument alone, while TLocFileReader moves forward through its
// lines, so the order of the NextPoint calls matters. Empty fields of a ".sys" line are dropped
// before counting, which is why 5 becomes the fourth field here.
TEST(LocalisationFiles, SysLineWithAnEmptyFieldShiftsTheLaterFields) {
  const TSysPair pair = ParseSysLine("1,2,3,,5,6,7,8,Y,Y,P1");
  EXPECT_DOUBLE_EQ(pair.dstE, 5);
  EXPECT_DOUBLE_EQ(pair.dstN, 6);
  EXPECT_DOUBLE_EQ(pair.dstH, 7);
  EXPECT_TRUE(pair.horizontal);   // field 9 is the first "Y"
  EXPECT_FALSE(pair.vertical);    // field 10 is "P1"
  EXPECT_EQ(pair.name, "");       // there is no field 11

  const TSysPair full = ParseSysLine("7501000.5,5785000.25,110,7500950,5785100,110.35,0,0,N,Y,K 1");
  EXPECT_DOUBLE_EQ(full.srcE, 7501000.5);
  EXPECT_DOUBLE_EQ(full.srcN, 5785000.25);
  EXPECT_FALSE(full.horizontal);
  EXPECT_TRUE(full.vertical);
  EXPECT_EQ(full.name, "K 1");  // blanks belong to the field
}

TEST(LocalisationFiles, InfNamesTheLocFileByItsFileNamePart) {
  // Both kinds of slash end the folder part, and blanks around the key and the value are ignored.
  // The key must match in full: loc_name alone gives no name.
  EXPECT_EQ(LocFileNameOfInf({"job=a", "loc_name_rtk=C:\\SurvCE\\Data\\site.loc"}), "site.loc");
  EXPECT_EQ(LocFileNameOfInf({"loc_name_rtk = /data/x.loc "}), "x.loc");
  EXPECT_EQ(LocFileNameOfInf({"loc_name=site.loc"}), "");
}

// Height use counts only together with horizontal use. Everything else is 1D, even a point with
// neither value set.
TEST(LocalisationFiles, PointType) {
  const struct Case {
    const char *horizontal, *vertical, *type;
  } cases[] = {{"Yes", "Yes", "3D"}, {"Yes", "No", "2D"}, {"No", "Yes", "1D"}, {"", "", "1D"}};
  for (const Case& c : cases) {
    TLocPoint p;
    p.useHorizontal = c.horizontal;
    p.useVertical = c.vertical;
    EXPECT_EQ(LocPointType(p), c.type) << c.horizontal << "/" << c.vertical;
  }
}

TEST(LocalisationFiles, LocRecordsInOrderAndEmptyValuesPastTheLast) {
  // Records are read only after the "Localization Points" line.
  TLocFileReader reader({
      "<?xml version=\"1.0\"?>",
      "<record id=\"Other\">",
      "  <record id=\"Point 0\">",  // before the list: not read
      "<record id=\"Localization Points\">",
      "  <record id=\"Point 1\">",
      "    <value name=\"Lat\" value=\"52.2\" />",
      "    <value name=\"Lon\" value=\"21.5\" />",
      "    <value name=\"Ellipsoid_Elv\" value=\"150.35\" />",
      "    <value name=\"Description\" value=\"two words\" />",
      "    <value name=\"Use_Horizontal\" value=\"Yes\" />",
      "    <value name=\"Use_Vertical\" value=\"No\" />",
      "  </record>",
      "",
      "  <record id=\"Point 2\">",
      "    <value name=\"Lat\" value=\"52.3\" />",
      "    <value name=\"Unknown\" value=\"1\" />",  // ends the values: skipped to the tag
      "    <value name=\"Lon\" value=\"99\" />",
      "  </record>",
      "  <record id=\"Point 3\">",
      "    <value name=\"Lon\" value=\"21.7\" />",
      "  </record>",
      "",
  });
  TLocPoint p = reader.NextPoint();
  EXPECT_EQ(p.lat, "52.2");
  EXPECT_EQ(p.lon, "21.5");
  EXPECT_EQ(p.ellipsoidHeight, "150.35");
  EXPECT_EQ(LocPointType(p), "2D");
  p = reader.NextPoint();
  EXPECT_EQ(p.lat, "52.3");
  // Neither 99, which comes after the unknown value, nor 21.5 from the point before may appear
  // here.
  EXPECT_EQ(p.lon, "");
  p = reader.NextPoint();
  EXPECT_EQ(p.lon, "21.7");
  // Reading past the end is allowed and gives a point with empty values, so a caller has to
  // recognise the end by them.
  p = reader.NextPoint();  // no more records
  EXPECT_EQ(p.lat, "");
  EXPECT_EQ(p.lon, "");
}

}  // namespace
}  // namespace kelvano

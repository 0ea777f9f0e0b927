/*
 * Runs ImportEgstarDat on a fixture file and on lines built here, and checks the resulting
 * TMeasData either by the fields of its points or by the RW5 lines that Rw5Lines gives for it.
 * PointLine makes a valid 45-field line in which a test replaces only the fields it is about, and
 * EgstarDatTest::Import writes such lines to a temporary file and reads them back. The importer
 * carries state from line to line, such as the current base and the epoch count, so the order of
 * lines matters in the expected results. Errors arrive as TTextImportError.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include "import/meas_data_import_egstar_dat.h"
#include "infra/date_time.h"
#include "text_import_test_support.h"

namespace kelvano {
namespace {

using test::Dms;
using test::Rw5Lines;
using test::TestProjectionDatabase;
using test::TempFolder;

// A point line of 45 comma-separated fields: sensible values, changed by `fields`.
std::string PointLine(const std::map<int, std::string>& fields) {
  // Keys are field numbers counted from 1, as the importer's columns are described here. Numbers
  // missing from the map, such as 14 to 23, become empty fields, because all[n] below inserts an
  // empty string for them.
  std::map<int, std::string> all = {
      {1, "P"},         {2, "52.0734567800"}, {3, "21.0000000000"}, {4, "150.123"},
      {5, "code"},      {6, "1.8"},           {7, "10"},            {8, "0.019"},
      {9, "0.030"},     {10, "14"},           {11, "1.6"},          {12, "2021-06-15"},
      {13, "10:23:45"}, {24, "1.5"},          {25, "0"},            {42, "5780000.000"},
      {43, "7500000.000"}, {44, "120.456"},   {45, "0"}};
  // Values go in unquoted, so a separator inside one adds a field and moves the later ones on by
  // one.
  for (const auto& [n, v] : fields) all[n] = v;
  std::string line;
  for (int n = 1; n <= 45; ++n) {
    if (n > 1) line += ",";
    line += all[n];
  }
  return line;
}

class EgstarDatTest : public ::testing::Test {
 protected:
  // The caller passes the header line too, since the importer skips the first line of the file. A
  // conversion error leaves through here as an exception.
  TMeasData Import(const std::vector<std::string>& lines) {
    TMeasData d;
    ImportEgstarDat(folder_.WriteLines("points.dat", lines), d);
    return d;
  }
  TempFolder folder_;
};

TEST_F(EgstarDatTest, BasesPointsEpochsAndOffset) {
  TestProjectionDatabase db;
  TMeasData d;
  ImportEgstarDat(test::FixturePath("egstar_points.dat"), d);
  std::vector<std::string> names;
  for (const auto& p : d.MeasPointList) names.push_back(p->name);
  // Bases stand in the list among the points, in file order. P0 comes before base 1001 and so has
  // no base name; P1 and P2 belong to 1001, P3 to 1002.
  ASSERT_EQ(names, (std::vector<std::string>{"P0", "1001", "P1", "P2", "1002", "P3", "K1"}));
  const TMeasPoint& p0 = *d.MeasPointList[0];
  const TMeasPoint& base1 = *d.MeasPointList[1];
  const TMeasPoint& p1 = *d.MeasPointList[2];
  const TMeasPoint& p2 = *d.MeasPointList[3];
  const TMeasPoint& p3 = *d.MeasPointList[5];
  const TMeasPoint& k1 = *d.MeasPointList[6];

  EXPECT_EQ(base1.sourceType, kMeasBase);
  EXPECT_NEAR(base1.lat, Dms(52, 10, 0), 1e-12);
  EXPECT_NEAR(base1.lon, Dms(21, 10, 0), 1e-12);
  EXPECT_DOUBLE_EQ(base1.eh, 160.5);
  EXPECT_FALSE(base1.ownGridKnown);  // the line gives no grid coordinates for the base
  EXPECT_EQ(base1.time, 0);

  EXPECT_EQ(p0.sourceType, kMeasRover);
  EXPECT_EQ(p0.baseName, "");  // before the first base
  EXPECT_EQ(p0.AdditionalRaw, "EQ,DCROVER,VO0.3000");
  EXPECT_EQ(p1.AdditionalRaw, "");
  EXPECT_EQ(p0.code, "codeP0");
  // Angles are written as degrees, a point, then minutes and seconds without separators:
  // 52.07345678 is 52° 07' 34.5678", about 52.126269 degrees.
  EXPECT_NEAR(p0.lat, Dms(52, 7, 34.5678), 1e-12);
  EXPECT_DOUBLE_EQ(p0.x, 5780000.0);
  EXPECT_DOUBLE_EQ(p0.h, 120.456);
  EXPECT_DOUBLE_EQ(p0.eh, 150.123);
  EXPECT_DOUBLE_EQ(p0.hAnt, 1.5);
  EXPECT_EQ(p0.EMA, 10);  // 10.5 to the even neighbour
  EXPECT_EQ(p0.SAT, 14);
  EXPECT_EQ(p0.time, EncodeDateTime(2021, 6, 15, 10, 23, 45));
  EXPECT_EQ(d.JBDT, p0.time);

  EXPECT_EQ(p0.EP, 5);
  EXPECT_EQ(p1.EP, 5);
  EXPECT_EQ(p2.EP, 10);  // its own count, kept for the points after it
  EXPECT_EQ(p3.EP, 10);

  EXPECT_EQ(p0.fixName, "Fix");
  EXPECT_EQ(p2.fixName, "Float");
  EXPECT_EQ(p3.fixName, "Auto");
  EXPECT_EQ(p1.baseName, "1001");
  EXPECT_EQ(p2.baseName, "1001");
  EXPECT_EQ(p3.baseName, "1002");
  EXPECT_EQ(k1.sourceType, kMeasStored);
  // This agrees with the easting 7500000: zone 7 of the 2000 system has its central meridian at 7
  // * 1000000 + 500000.
  EXPECT_EQ(d.CSNM, "2000/7");
  EXPECT_EQ(d.JBNM, "");
}

TEST_F(EgstarDatTest, AsRw5Lines) {
  TestProjectionDatabase db;
  TMeasData d;
  ImportEgstarDat(test::FixturePath("egstar_points.dat"), d);
  const StringList lines = Rw5Lines(d);
  // Thirteen lines cover the three header records, all of P0, the block of base 1001 and the first
  // two records of P1. P1 has the mask and antenna height of P0, so no RG,EM or AH line is
  // repeated. The base came without a time, so its RG,BT line shows 10:24:00, the time of P1, the
  // first point measured from it.
  const StringList head(lines.begin(), lines.begin() + 13);
  const StringList expected = {
      "JB,NM,DT06-15-2021",
      "CS,CO3,ZGPolska,ZN2000/7,DNWGS84",
      "VA,PV3,GN",
      "EQ,DCROVER,VO0.3000",
      "RG,EM10",
      "AH,DCROVER,MA1.5000",
      "EP,TM10:23:45,LA52.0734567800000,LN21.0000000000000,HT150.123,RH0.019000,RV0.030000,DH,DV,"
      "GM10,CL1",
      "GQ,DCROVER,SV14,PD1.600000,NE5",
      "GS,PNP0,N 5780000.000,E 7500000.000,EL120.456,--codeP0",
      "RG,BT10:24:00",
      "BP,PN1001,LA52.1000000000000,LN21.1000000000000,HT160.500,SG0",
      "EP,TM10:24:00,LA52.0734567800000,LN21.0000000000000,HT150.123,RH0.019000,RV0.030000,DH,DV,"
      "GM10,CL1",
      "GQ,DCROVER,SV14,PD1.600000,NE5",
  };
  EXPECT_EQ(head, expected);
  // K1 is a stored point and ends the file as a single SP record, with no EP or GQ line.
  EXPECT_EQ(lines.back(), "SP,PNK1,N 5780000.000,E 7500000.000,EL120.456,--codeK1");
}

TEST_F(EgstarDatTest, OffsetPointOnTheFirstLine) {
  // Field 25 switches the offset on (it is 0 by default), field 26 is the distance that returns as
  // HD and field 28 the azimuth that returns as AZ. The 0.3000 of the VO value equals the
  // difference of the default fields 6 and 24, 1.8 - 1.5.
  TMeasData d = Import({"header", PointLine({{25, "1"}, {26, "2.500"}, {28, "45.3000"}})});
  EXPECT_EQ(d.MeasPointList[0]->AdditionalRaw,
            "EQ,DCROVER,VO0.3000\r\n--Offset GPS by Distance/Angle\r\n"
            "--Adjustments:  Azi Ref North\r\nOF,AZ45.3000,CE0,HD2.500");
  const StringList lines = Rw5Lines(d);
  // The one AdditionalRaw string, joined with CR LF, has to come out as separate lines, directly
  // after the three header lines.
  EXPECT_EQ(StringList(lines.begin() + 3, lines.begin() + 7),
            (StringList{"EQ,DCROVER,VO0.3000", "--Offset GPS by Distance/Angle",
                        "--Adjustments:  Azi Ref North", "OF,AZ45.3000,CE0,HD2.500"}));
}

TEST_F(EgstarDatTest, SolutionFromHorizontalPrecision) {
  // Each limit already belongs to the poorer class: 0.199 is Fix but 0.2 is Float, and 2.0 is
  // Auto.
  const std::pair<const char*, const char*> cases[] = {
      {"0.019", "Fix"}, {"0.199", "Fix"}, {"0.2", "Float"}, {"1.999", "Float"}, {"2.0", "Auto"},
      {"5", "Auto"}};
  for (const auto& [mp, fix] : cases) {
    TMeasData d = Import({"header", PointLine({{8, mp}})});
    EXPECT_EQ(d.MeasPointList[0]->fixName, fix) << mp;
  }
}

TEST_F(EgstarDatTest, LineRules) {
  EXPECT_TRUE(Import({PointLine({})}).MeasPointList.empty());  // the first line is never read
  TMeasData d = Import({"header", "Rem BaseStation 52.0000000000 21.0000000000",
                        "P,1,2,3",                       // fewer than 45 fields
                        PointLine({{1, "A"}, {11, "0"}}),  // PDOP 0: a stored point
                        PointLine({{1, "B"}, {7, "?"}, {10, "x"}}), PointLine({{45, ""}})});
  // Six lines give three points: the header, the short line and the line whose 45th field is empty
  // add nothing, and none of them is an error.
  ASSERT_EQ(d.MeasPointList.size(), 3u);
  // The Rem line carries no name, so bases are numbered from 1001.
  EXPECT_EQ(d.MeasPointList[0]->name, "1001");
  EXPECT_EQ(d.MeasPointList[0]->eh, 0);  // four fields: no height
  EXPECT_EQ(d.MeasPointList[1]->sourceType, kMeasStored);
  // Unreadable whole numbers in fields 7 and 10 become 0, whereas a bad date or angle stops the
  // import.
  EXPECT_EQ(d.MeasPointList[2]->EMA, 0);
  EXPECT_EQ(d.MeasPointList[2]->SAT, 0);
  EXPECT_EQ(Rw5Lines(d)[3], "SP,PNA,N 5780000.000,E 7500000.000,EL120.456,--code");
}

TEST_F(EgstarDatTest, PlainAndOtherLinesSplitAlike) {
  // Each line read as it is (plain ASCII: fields as views) and with a letter beyond ASCII
  // (which separates, as '~' does) for the comma before field 30 (fields as copies) gives the
  // same points, or the same error.
  const auto outcome = [this](const std::string& line) {
    try {
      TMeasData d = Import({"header", line});
      return Rw5Lines(d);
    } catch (const TTextImportError& e) {
      // The message stands in for the lines, so two failing imports can be compared as well. It
      // names the file, which is why both variants are written under the same file name.
      return StringList{e.what()};
    }
  };
  const std::vector<std::map<int, std::string>> cases = {
      {},
      {{1, "P~1"}},             // above '|': a separator, the fields after it move on
      {{5, "a|b"}, {6, ""}},    // '|' separates; an empty field counts
      {{5, "with blanks"}},     // blanks belong to the field
      {{1, "\"Q,1\""}},         // quoted: read as copies both times
      {{7, "?"}, {9, " 0.5 "}},
  };
  for (const auto& fields : cases) {
    const std::string plain = PointLine(fields);
    std::string beyondAscii = plain;
    std::size_t comma = std::string::npos;
    // npos + 1 wraps to 0, so the search starts at the beginning, and 29 rounds end at the 29th
    // comma. For the quoted name the comma inside the quotes counts too, which puts the cut one
    // field earlier, still between empty fields.
    for (int n = 0; n < 29; ++n) comma = beyondAscii.find(',', comma + 1);
    beyondAscii.replace(comma, 1, "\xC5\xBC");  // U+017C
    EXPECT_EQ(outcome(plain), outcome(beyondAscii)) << plain;
  }
}

TEST_F(EgstarDatTest, ConversionErrorsNameFileLineAndValue) {
  struct Case {
    std::vector<std::string> lines;
    std::string expected;
  };
  const Case cases[] = {
      {{"h", PointLine({}), PointLine({{12, "2021-13-45"}})},
       ": line 3: '2021-13-45 10:23:45' is not a date and time"},
      {{"h", PointLine({{12, ""}, {13, ""}})}, ": line 2: ' ' is not a date and time"},
      {{"h", PointLine({{2, "52.7x00"}})}, ": line 2: '52.7x00' is not an angle"},
      {{"h", "Rem BaseStation 52.0000 21.0a00 100"}, ": line 2: '21.0a00' is not an angle"},
  };
  for (const Case& c : cases) {
    const std::string path = folder_.WriteLines("bad.dat", c.lines);
    TMeasData d;
    try {
      ImportEgstarDat(path, d);
      // ADD_FAILURE, unlike FAIL, does not return, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.expected;
    } catch (const TTextImportError& e) {
      EXPECT_NE(std::string(e.what()).find(path + c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace kelvano

/*
 * Runs ImportLandstarCsv on exports whose header line decides what each column means, and checks
 * the resulting TMeasData. A line with values gives a rover point; when its base columns or its
 * vector to the base show a new base, a base entry is put in front of it, and later points refer
 * to that base by name. The coordinate system is recognised from the grid coordinates, so tests
 * that depend on it create a TestProjectionDatabase before importing. Short inline files cover
 * single rules, while two fixture files cover a whole English and a whole Polish export.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "geodesy/grid_conversions.h"
#include "import/meas_data_import_landstar_csv.h"
#include "infra/date_time.h"
#include "text_import_test_support.h"

namespace kelvano {
namespace {

using test::Dms;
using test::PointsOfType;
using test::Rw5Lines;
using test::TestProjectionDatabase;
using test::TempFolder;

class LandstarCsvTest : public ::testing::Test {
 protected:
  // Writes the lines as points.csv and imports them into fresh data, so nothing carries over from
  // an earlier call. Tests that need special separators or the file's path call ImportLandstarCsv
  // themselves.
  TMeasData Import(const std::vector<std::string>& lines) {
    TMeasData d;
    ImportLandstarCsv(folder_.WriteLines("points.csv", lines), d);
    return d;
  }
  TempFolder folder_;
};

// Lists bases and points together in list order, so one comparison checks both the names and where
// the bases were inserted.
std::vector<std::string> Names(const TMeasData& d) {
  std::vector<std::string> out;
  for (const auto& p : d.MeasPointList) out.push_back(p->name);
  return out;
}

// Compares whole lines, not parts of them, and says nothing about their order.
bool Contains(const StringList& lines, const std::string& line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

TEST_F(LandstarCsvTest, EnglishExportWithBaseColumns) {
  TestProjectionDatabase db;
  TMeasData d;
  ImportLandstarCsv(test::FixturePath("landstar_en.csv"), d);
  ASSERT_EQ(Names(d), (std::vector<std::string>{"BASE1", "P1", "P2", "BASE2", "P3"}));
  const TMeasPoint& base1 = *d.MeasPointList[0];
  const TMeasPoint& p1 = *d.MeasPointList[1];
  EXPECT_EQ(base1.sourceType, kMeasBase);
  EXPECT_NEAR(base1.lat, Dms(52, 10, 0), 1e-12);
  EXPECT_NEAR(base1.lon, Dms(21, 10, 0), 1e-12);
  EXPECT_DOUBLE_EQ(base1.eh, 160.0);
  // A base has no time of its own in the export and takes that of the first point measured from
  // it. Its grid position stays 0, since the base columns give only latitude, longitude and
  // height.
  EXPECT_EQ(base1.time, p1.time);
  EXPECT_EQ(base1.x, 0);

  EXPECT_EQ(p1.sourceType, kMeasRover);
  EXPECT_EQ(p1.code, "fence");
  EXPECT_NEAR(p1.lat, Dms(52, 7, 34.5678), 1e-12);
  EXPECT_NEAR(p1.lon, 21.0, 1e-12);
  EXPECT_DOUBLE_EQ(p1.x, 5780000.100);
  EXPECT_DOUBLE_EQ(p1.y, 7500000.200);
  EXPECT_DOUBLE_EQ(p1.h, 120.456);
  EXPECT_DOUBLE_EQ(p1.eh, 150.123);
  // Compared as floats, because 0.010f is not equal to the double 0.010.
  EXPECT_FLOAT_EQ(p1.mp, 0.010f);
  EXPECT_FLOAT_EQ(p1.mh, 0.020f);
  EXPECT_DOUBLE_EQ(p1.PDOP, 1.5);
  EXPECT_EQ(p1.SAT, 12);
  EXPECT_EQ(p1.EP, 5);
  EXPECT_EQ(p1.EMA, 10);
  EXPECT_DOUBLE_EQ(p1.hAnt, 1.8);
  EXPECT_EQ(p1.fixName, "Fixed");
  EXPECT_EQ(p1.time, EncodeDateTime(2019, 6, 21, 12, 34, 56));
  EXPECT_EQ(d.MeasPointList[2]->time, EncodeDateTime(2019, 6, 21, 12, 35, 10));
  EXPECT_EQ(d.JBDT, p1.time);

  // The name must match that of a base entry earlier in the list, which is how a point is tied to
  // its base.
  EXPECT_EQ(p1.baseName, "BASE1");
  EXPECT_EQ(d.MeasPointList[2]->baseName, "BASE1");
  EXPECT_EQ(d.MeasPointList[4]->baseName, "BASE2");
  EXPECT_EQ(d.CSNM, "2000/7");
  EXPECT_EQ(d.JBNM, "");
  EXPECT_EQ(d.VAGN, "");
}

TEST_F(LandstarCsvTest, EnglishExportAsRw5Lines) {
  TestProjectionDatabase db;
  TMeasData d;
  ImportLandstarCsv(test::FixturePath("landstar_en.csv"), d);
  const StringList lines = Rw5Lines(d);
  EXPECT_EQ(lines[0], "JB,NM,DT06-21-2019");
  EXPECT_EQ(lines[1], "CS,CO3,ZGPolska,ZN2000/7,DNWGS84");
  // Two base entries must give exactly two BP lines, however many points use them. Searching
  // backwards from position 0 matches only at the start of a line.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("BP,", 0) == 0; }),
            2);
  EXPECT_TRUE(Contains(lines, "RG,BT12:34:56"));
  EXPECT_TRUE(Contains(lines, "BP,PNBASE1,LA52.1000000000000,LN21.1000000000000,HT160.000,SG0"));
  EXPECT_TRUE(Contains(lines, "RG,EM10"));
  EXPECT_TRUE(Contains(lines, "AH,DCROVER,MA1.8000"));
  EXPECT_TRUE(Contains(lines,
                       "EP,TM12:34:56,LA52.0734567800000,LN21.0000000000000,HT150.123,"
                       "RH0.010000,RV0.020000,DH,DV,GM10,CL1"));
  EXPECT_TRUE(Contains(lines, "GQ,DCROVER,SV12,PD1.500000,NE5"));
  EXPECT_TRUE(Contains(lines, "GS,PNP1,N 5780000.100,E 7500000.200,EL120.456,--fence"));
  // A point measured on a later day brings another JB line with just the new date; the job header
  // above keeps the first one.
  EXPECT_TRUE(Contains(lines, "JB,DT06-22-2019"));
  EXPECT_TRUE(Contains(lines, "RG,EM15"));
}

TEST_F(LandstarCsvTest, PolishExportWithVectorBases) {
  // Not used by the import. It serves below to convert the base position back to the grid.
  TCoordinateSystems cs;
  TestProjectionDatabase db;
  TMeasData d;
  ImportLandstarCsv(test::FixturePath("survx_pl.txt"), d);
  // P11 and P12 lie within 0.02 m of the base of P10; P14 returns to it after P13 moved.
  ASSERT_EQ(Names(d), (std::vector<std::string>{"Base:P10", "P10", "P11", "P12", "Base:P13",
                                                "P13", "Base:P14", "P14"}));
  // Must be known before a base can be placed from a vector: the result is a grid position, and
  // its latitude and longitude follow from the system.
  EXPECT_EQ(d.CSNM, "1992");
  // This export names no bases, so each is called "Base:" plus the name of the first point
  // measured from it.
  const TMeasPoint& base = *d.MeasPointList[0];
  const TMeasPoint& p10 = *d.MeasPointList[1];
  EXPECT_EQ(base.sourceType, kMeasBase);
  EXPECT_DOUBLE_EQ(base.x, 499900.0);
  EXPECT_DOUBLE_EQ(base.y, 599800.0);
  EXPECT_DOUBLE_EQ(base.h, 119.0);
  EXPECT_DOUBLE_EQ(base.eh, 149.0);
  EXPECT_EQ(base.time, p10.time);
  // The base's latitude and longitude lead back to its grid position.
  cs.SetOutputSystem("1992", false);
  const TGridPoint back = cs.GeodeticToGrid(base.lat, base.lon);
  EXPECT_NEAR(static_cast<double>(back.N), 499900.0, 0.001);
  EXPECT_NEAR(static_cast<double>(back.E), 599800.0, 0.001);

  EXPECT_EQ(p10.code, "s\xC5\x82up");  // windows-1250 "słup"
  EXPECT_NEAR(p10.lat, Dms(52, 7, 34.5678), 1e-12);
  EXPECT_NEAR(p10.lon, 21.0, 1e-12);
  EXPECT_FLOAT_EQ(p10.mp, 0.005f);
  EXPECT_EQ(p10.SAT, 14);
  EXPECT_EQ(p10.time, EncodeDateTime(2021, 6, 15, 10, 0, 0));
  EXPECT_EQ(p10.baseName, "Base:P10");
  EXPECT_EQ(d.MeasPointList[2]->baseName, "Base:P10");
  EXPECT_EQ(d.MeasPointList[3]->baseName, "Base:P10");
  EXPECT_EQ(d.MeasPointList[5]->baseName, "Base:P13");
  // A new base is compared with the latest one only. Coming back to the position of Base:P10
  // therefore makes a third entry and does not reuse the first.
  EXPECT_EQ(d.MeasPointList[7]->baseName, "Base:P14");
}

TEST_F(LandstarCsvTest, BothDateTimeFormsGiveTheSameTime) {
  const TDateTime expected = EncodeDateTime(2019, 6, 21, 12, 34, 56);
  // Both texts stand for 21 June 2019, 12:34:56. The form is recognised first and converted
  // afterwards, so a text of a known form with impossible numbers is an error, as
  // ConversionErrorsNameFileLineAndValue shows, while an unknown form just gives no time.
  for (const char* text : {"2019-06-21 12:34:56", "2019Y06M21D12H34M56S"}) {
    TMeasData d = Import({"Name,Time", std::string("P,") + text});
    ASSERT_EQ(d.MeasPointList.size(), 1u) << text;
    EXPECT_EQ(d.MeasPointList[0]->time, expected) << text;
    EXPECT_EQ(d.JBDT, expected) << text;
  }
  // Neither form: no time, and no error.
  TMeasData d = Import({"Name,StartTime", "P,21.06.2019"});
  EXPECT_EQ(d.MeasPointList[0]->time, 0);
}

TEST_F(LandstarCsvTest, DateAndTimeOfDayColumns) {
  // The Polish headers split date and time of day into two columns, which are joined into one
  // time. Month 13 in line B would stop the import in a single Time column, but here it leaves B
  // with time 0. The same holds for C, which has no date.
  TMeasData d = Import({"Name,Data lokalizacji,Czas lokalizacji", "A,2021-06-15,10:20:30",
                        "B,2021-13-45,10:20:30", "C,,10:20:30"});
  EXPECT_EQ(d.MeasPointList[0]->time, EncodeDateTime(2021, 6, 15, 10, 20, 30));
  EXPECT_EQ(d.MeasPointList[1]->time, 0);  // a damaged pair only costs the point its time
  EXPECT_EQ(d.MeasPointList[2]->time, 0);
  EXPECT_EQ(d.JBDT, EncodeDateTime(2021, 6, 15, 10, 20, 30));
}

TEST_F(LandstarCsvTest, AngleForms) {
  struct Case {
    const char* lat;
    const char* lon;
    double expectedLat;
    double expectedLon;
  };
  // Digits after the point are minutes and seconds, so 21.3000000000 is 21 degrees 30 minutes, or
  // 21.5. S and W give negative angles, and so does a plain number without a letter; the form with
  // a degree sign is positive without one. The literals are split after \xB0 because the digits
  // that follow would otherwise be read as part of the escape.
  const Case cases[] = {
      {"N52.0734567800", "E21.3000000000", Dms(52, 7, 34.5678), 21.5},
      {"52.0734567800", "21.3000000000", -Dms(52, 7, 34.5678), -21.5},
      {"S52.3000000000", "W21.3000000000", -52.5, -21.5},
      {"52\xC2\xB0" "07'34.5678", "21\xC2\xB0" "30'00.0000", Dms(52, 7, 34.5678), 21.5},
  };
  for (const Case& c : cases) {
    TMeasData d;
    // The header is separated by a comma and the values by a tab. Both work, since commas are
    // turned into tabs before a line is split.
    ImportLandstarCsv(folder_.Write("angles.csv", std::string("B,L\r\n") + c.lat + "\t" + c.lon +
                                                      "\r\n"),
                      d);
    ASSERT_EQ(d.MeasPointList.size(), 1u);
    EXPECT_NEAR(d.MeasPointList[0]->lat, c.expectedLat, 1e-12) << c.lat;
    EXPECT_NEAR(d.MeasPointList[0]->lon, c.expectedLon, 1e-12) << c.lon;
  }
}

TEST_F(LandstarCsvTest, Satellites) {
  struct Case {
    const char* header;
    const char* value;
    int expected;
  };
  // Each "\\" is one backslash in the file. For the used and tracked pair the part before it
  // counts, so 12\15 gives 12. For the GPS/GLONASS column the parts are added, 8 + 6 = 14, and a
  // part that is no number adds nothing.
  const Case cases[] = {
      {"Satellites used\\Satellites Tracked", "12\\15", 12},
      {"Used Satellite Num", "9", 9},
      {"Odbior sygnalow z satelitow", "\\15", 0},  // a "\" in first place does not split
      {"(Number Of Satellite)GPS/GLONASS", "8\\6", 14},
      {"(Number Of Satellite)GPS/GLONASS", "8\\x", 8},
      {"(Number Of Satellite)GPS/GLONASS", "11", 11},
  };
  for (const Case& c : cases) {
    TMeasData d = Import({std::string("Name,") + c.header, std::string("P,") + c.value});
    EXPECT_EQ(d.MeasPointList[0]->SAT, c.expected) << c.header << " " << c.value;
  }
  // The used column wins over the by-system one.
  TMeasData d = Import({"(Number Of Satellite)GPS/GLONASS,Used Satellite Num", "8\\6,10"});
  EXPECT_EQ(d.MeasPointList[0]->SAT, 10);
}

TEST_F(LandstarCsvTest, PrecisionsAndNumbers) {
  // The horizontal precision is put together from X and Y: the root of 0.003 squared plus 0.004
  // squared is 0.005. The general RMS of 0.9 is not used for it.
  TMeasData d = Import({"Name,RMS,X precision,Y precision,VRMS,Elevation mask,Epoch",
                        "P,0.9,0.003,0.004,0.02,12.5,7", "Q,0.9,0.003,0.004,0.02,13.5,7.5"});
  EXPECT_FLOAT_EQ(d.MeasPointList[0]->mp, 0.005f);
  EXPECT_FLOAT_EQ(d.MeasPointList[0]->mh, 0.02f);
  EXPECT_EQ(d.MeasPointList[0]->EMA, 12);  // halves go to the even neighbour
  EXPECT_EQ(d.MeasPointList[1]->EMA, 14);
  EXPECT_EQ(d.MeasPointList[0]->EP, 7);
  EXPECT_EQ(d.MeasPointList[1]->EP, 0);  // not a whole number
  // An HRMS column, in contrast, goes before the X precision.
  TMeasData rms = Import({"Name,HRMS,X precision", "P,0.9,0.003"});
  EXPECT_FLOAT_EQ(rms.MeasPointList[0]->mp, 0.9f);
  // -1 means that the file has no elevation mask column, which keeps it apart from a mask of 0.
  EXPECT_EQ(rms.MeasPointList[0]->EMA, -1);
}

TEST_F(LandstarCsvTest, HeaderAndFieldRules) {
  // A header alone is a valid file without points.
  EXPECT_TRUE(Import({"Name,X,Y"}).MeasPointList.empty());

  // Empty lines (between points, or trailing ones) are no points.
  TMeasData blank = Import({"Name,X,Y", "", "A,1,2", "  ", "", ""});
  ASSERT_EQ(Names(blank), std::vector<std::string>{"A"});
  EXPECT_EQ(blank.MeasPointList[0]->x, 1);

  TMeasData emptyName = Import({"Name,X,Y", ",5,6"});
  ASSERT_EQ(emptyName.MeasPointList.size(), 1u);  // a line with values is a point
  EXPECT_EQ(emptyName.MeasPointList[0]->name, "");
  EXPECT_EQ(emptyName.MeasPointList[0]->sourceType, kMeasRover);

  TMeasData semicolon = Import({"Name;X", "A;1"});
  // A semicolon does not separate fields, so neither Name nor X is found. The line still holds
  // text and makes a point, only without a name.
  EXPECT_EQ(semicolon.MeasPointList[0]->name, "");  // one unknown column

  // Header names are trimmed, and "|" separates fields just as a comma does. A "?" as code is read
  // as no code, and a line that ends early, such as "B", leaves the missing values at their
  // defaults.
  TMeasData spaced = Import({" Name ,Code|X", "A,?,5", "B"});
  EXPECT_EQ(spaced.MeasPointList[0]->name, "A");
  EXPECT_EQ(spaced.MeasPointList[0]->code, "");
  EXPECT_EQ(spaced.MeasPointList[0]->x, 5);
  EXPECT_EQ(spaced.MeasPointList[1]->name, "B");
  EXPECT_EQ(spaced.MeasPointList[1]->x, 0);

  // Quotes protect separators ("|" here); commas are turned into tabs before that.
  TMeasData quoted = Import({"Name,Code", "A,\"wall|north\"", "B,\"wall, north\""});
  EXPECT_EQ(quoted.MeasPointList[0]->code, "wall|north");
  EXPECT_EQ(quoted.MeasPointList[1]->code, "wall\t north");

  // Two header fields of one meaning: the later one is used.
  TMeasData twice = Import({"X,x", "1,2"});
  EXPECT_EQ(twice.MeasPointList[0]->x, 2);
}

TEST_F(LandstarCsvTest, BaseColumnsMakeOneBasePerChange) {
  // The base changes when its name differs from that of the latest base: A, then B, then A again
  // make three entries, two of them with the same name. Point 4 has empty base columns and adds
  // none.
  TMeasData d = Import({"Name,BaseStation,BaseLatitude,BaseLongitude,BaseAltitude",
                        "1,A,N52.0000000000,E21.0000000000,100", "2,A,N52.0000000000,E21.0000000000,100",
                        "3,B,N53.0000000000,E22.0000000000,200", "4,,,,", "5,A,N52.0000000000,E21.0000000000,100"});
  EXPECT_EQ(Names(d), (std::vector<std::string>{"A", "1", "2", "B", "3", "4", "A", "5"}));
  EXPECT_EQ(PointsOfType(d, kMeasBase).size(), 3u);
  // Index 5 is point 4 and index 7 is point 5, because the base entries count too.
  EXPECT_EQ(d.MeasPointList[5]->baseName, "B");  // no base name: the latest base
  EXPECT_EQ(d.MeasPointList[7]->baseName, "A");
}

TEST_F(LandstarCsvTest, VectorBasesWithinTwoCentimetresAreMerged) {
  TestProjectionDatabase db;
  // The vectors of points 1 to 3 are equal, so the base moves exactly as the point does. At point
  // 2 it has moved 0.019 m, which is within 0.02 m, and Base:1 is kept; at point 3 it has moved
  // 0.040 m and Base:3 is added. Point 4 has no vector and stays with the latest base.
  TMeasData d = Import({"Name,x,y,2BaseX,2BaseY,2BaseH", "1,500000,600000,100,200,0",
                        "2,500000.019,600000,100,200,0", "3,500000.040,600000,100,200,0",
                        "4,500000.040,600000,,,"});
  EXPECT_EQ(Names(d), (std::vector<std::string>{"Base:1", "1", "2", "Base:3", "3", "4"}));
  EXPECT_EQ(d.MeasPointList[5]->baseName, "Base:3");
}

TEST_F(LandstarCsvTest, NoVectorBasesWithoutRecognisedSystem) {
  TestProjectionDatabase db;
  // An x of 9000 leaves CSNM empty. Without a system the vector is ignored, but the point itself
  // is still imported.
  TMeasData small = Import({"Name,x,y,2BaseX,2BaseY", "1,9000,600000,100,200"});
  EXPECT_EQ(Names(small), (std::vector<std::string>{"1"}));
  EXPECT_EQ(small.CSNM, "");
  // Outside every box: recognition fails once and for all.
  TMeasData outside = Import({"Name,x,y,2BaseX,2BaseY", "1,20000,20000,100,200",
                              "2,500000,600000,100,200"});
  EXPECT_EQ(Names(outside), (std::vector<std::string>{"1", "2"}));
  // The "*" records the failure. Point 2 has the coordinates that give a base in the test above,
  // yet gets none here, because recognition is not tried again.
  EXPECT_EQ(outside.CSNM, "*");
}

TEST_F(LandstarCsvTest, LongBaseNamesStillFindTheirBase) {
  TMeasData d = Import({"Name,BaseStation,BaseLatitude,BaseLongitude",
                        "1,REFERENCE-STATION-WARSAW-01,N52.0000000000,E21.0000000000"});
  ASSERT_EQ(d.MeasPointList.size(), 2u);
  // Names are cut to 20 characters. The base entry and the point's reference to it must be cut
  // alike, or the point would no longer find its base and the BP line checked below could not be
  // matched to it.
  EXPECT_EQ(d.MeasPointList[0]->name, "REFERENCE-STATION-WA");
  EXPECT_EQ(d.MeasPointList[1]->baseName, "REFERENCE-STATION-WA");
  const StringList lines = Rw5Lines(d);
  // The height is 0.000 because the file has no BaseAltitude column.
  EXPECT_TRUE(Contains(lines, "BP,PNREFERENCE-STATION-WA,LA52.0000000000000,LN21.0000000000000,"
                              "HT0.000,SG0"));
}

TEST_F(LandstarCsvTest, ConversionErrorsNameFileLineAndValue) {
  struct Case {
    std::vector<std::string> lines;
    std::string expected;
  };
  const Case cases[] = {
      {{"Name,Time", "A,2019-06-21 12:34:56", "B,2021-13-45 10:00:00"},
       ": line 3: '2021-13-45 10:00:00' is not a date and time"},
      {{"Name,Time", "A,2021Y06M15D25H00M00S"}, ": line 2: '2021Y06M15D25H00M00S' is not a date"},
      {{"Name,B,L", "A,N52.7a00,E21.0000"}, ": line 2: 'N52.7a00' is not an angle"},
      {{"Name,B,L", "A,N52.0000,E21.00x0"}, ": line 2: 'E21.00x0' is not an angle"},
      {{"Name,B,L", "A,N99999999999.0000,E21.0000"}, ": line 2: 'N99999999999.0000' is not an angle"},
  };
  for (const Case& c : cases) {
    const std::string path = folder_.WriteLines("bad.csv", c.lines);
    TMeasData d;
    try {
      ImportLandstarCsv(path, d);
      // Marks the case as failed when no exception came, and lets the loop go on to the next one.
      ADD_FAILURE() << "no error for " << c.expected;
    } catch (const TTextImportError& e) {
      EXPECT_NE(std::string(e.what()).find(path + c.expected), std::string::npos) << e.what();
    }
  }
}

}  // namespace
}  // namespace kelvano

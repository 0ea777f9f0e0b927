/*
 * Runs ImportJobXml on a shared field book and on small documents built in a temporary folder,
 * checking the TImportResult, the points and job data, and in two tests the lines WriteRW5Lines
 * makes from them. Records are read in file order and the order matters: antenna records act on
 * the points after them, and rovers without a named base take the latest base before them. The
 * later tests cover failures, which keep the complete records read so far, and text encodings.
 * Times computed from GPS weeks depend on the local time zone, so the fixture fixes one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "geodesy/grid_conversions.h"
#include "import/import_test_support.h"
#include "import/meas_data_export_raw.h"
#include "import/meas_data_import_trimble_jxl.h"
#include "import/xml_import_support.h"
#include "infra/date_time.h"
#include "infra/text_utils.h"
#include "support/scoped_time_zone.h"

namespace kelvano {
namespace {

using test::ImportFixture;
using test::TempFolder;

// This importer keeps the file's order, so the expected lists below follow the records as they
// stand in the file, namesakes included.
std::vector<std::string> Names(const TMeasData& d) {
  std::vector<std::string> names;
  for (const auto& p : d.MeasPointList) names.push_back(p->name);
  return names;
}

// Looks points up by index because the name "2" occurs twice. at() throws when the list is too
// short, so a missing point fails the test instead of reading past the end.
const TMeasPoint& At(const TMeasData& d, std::size_t i) { return *d.MeasPointList.at(i); }

// Each test gets a new fixture object and so its own import of the same file. The tests address
// points by index, following the name list in the first test: 0 is BASE1, 2 and 8 are the two "2",
// 7 is "5".
class JobXmlFixture : public ::testing::Test {
 protected:
  void SetUp() override { result = ImportJobXml(ImportFixture("job_rtk.jxl"), data); }
  // Being a member, the zone is set before SetUp runs the import and stays set while the test body
  // runs. In another zone the expected GPS times would be wrong by the difference.
  test::ScopedTimeZone warsaw{"Europe/Warsaw"};  // local times as in Poland
  TMeasData data;
  TImportResult result;
};

TEST_F(JobXmlFixture, ReadsTheWholeFieldBook) {
  EXPECT_TRUE(result.complete());
  EXPECT_EQ(result.message(), "");
  EXPECT_EQ(data.JBNM, "TEST-JOB");
  EXPECT_EQ(data.CSNM, "2000/7");
  // "4" is deleted; both records named "2" are kept.
  EXPECT_EQ(Names(data), (std::vector<std::string>{"BASE1", "1", "2", "3", "VRS_0001", "CAL1", "200",
                                                   "5", "2"}));
  // These follow the name list above one for one. CAL1 is the hidden point and VRS_0001 counts as
  // a base, which later tests rely on.
  const std::uint8_t kinds[] = {kMeasBase, kMeasRover, kMeasRover, kMeasRover, kMeasBase,
                                kMeasHidden, kMeasStored, kMeasRover, kMeasRover};
  for (std::size_t i = 0; i < std::size(kinds); ++i) EXPECT_EQ(At(data, i).sourceType, kinds[i]) << i;
  // The job date is the first point time.
  EXPECT_DOUBLE_EQ(data.JBDT, EncodeDate(2018, 5, 6) + EncodeTime(9, 1, 0));
}

// An antenna record sets the height for the points after it. Its offset line is attached to the
// first of them only, so point 3 has the new height 2.0 but no second line.
TEST_F(JobXmlFixture, AntennaRecordsGiveHeightsAndOneOffsetLine) {
  EXPECT_EQ(At(data, 1).hAnt, 0);  // before any antenna record
  EXPECT_EQ(At(data, 1).AdditionalRaw, "");
  EXPECT_EQ(At(data, 2).hAnt, 1.5);
  EXPECT_EQ(At(data, 2).AdditionalRaw, "EQ,DCROVER,VO0.0630");
  EXPECT_EQ(At(data, 3).hAnt, 2.0);
  for (std::size_t i = 3; i < data.MeasPointList.size(); ++i) EXPECT_EQ(At(data, i).AdditionalRaw, "") << i;
  // Only rovers and calibration points carry the antenna height.
  EXPECT_EQ(At(data, 6).hAnt, 0);
}

// Index 2 is the first of the two points named "2", the one with full quality data.
TEST_F(JobXmlFixture, QualityAndGpsTime) {
  const TMeasPoint& p = At(data, 2);
  EXPECT_EQ(p.SAT, 17);
  EXPECT_EQ(p.EP, 5);
  EXPECT_DOUBLE_EQ(p.PDOP, 1.6);
  EXPECT_FLOAT_EQ(p.mp, 0.012f);
  EXPECT_FLOAT_EQ(p.mh, 0.02f);
  EXPECT_EQ(p.fixName.str(), "Fix");
  EXPECT_EQ(p.baseName.str(), "BASE1");
  // GPS week 2000, second 0 is 6 May 2018 00:00 GPS time: 18 leap seconds earlier in UTC,
  // two hours later in Warsaw's summer time; 86400 seconds one day later.
  EXPECT_EQ(2000 * 7 + 29226, EncodeDate(2018, 5, 6));
  // Worked through: 00:00:00 less 18 s is 23:59:42 UTC on 5 May, and two hours more give 01:59:42
  // on 6 May. The tolerance is in days, so 1e-9 is just under a tenth of a millisecond.
  EXPECT_NEAR(p.time, EncodeDateTime(2018, 5, 6, 1, 59, 42), 1e-9);
  EXPECT_NEAR(At(data, 3).time, EncodeDateTime(2018, 5, 7, 1, 59, 42), 1e-9);
  // The calibration point keeps its quality data and its record time.
  const TMeasPoint& cal = At(data, 5);
  EXPECT_EQ(cal.SAT, 9);
  EXPECT_EQ(cal.EP, 180);
  EXPECT_DOUBLE_EQ(cal.time, EncodeDate(2018, 5, 6) + EncodeTime(9, 9, 0));
}

TEST_F(JobXmlFixture, SolutionNamesAndBases) {
  EXPECT_EQ(At(data, 1).fixName.str(), "RTK Fixed");
  EXPECT_EQ(At(data, 3).fixName.str(), "Float");
  // Rovers without a named base take the latest base before them.
  EXPECT_EQ(At(data, 1).baseName.str(), "BASE1");
  EXPECT_EQ(At(data, 3).baseName.str(), "BASE1");
  // Point 7 comes after VRS_0001 at index 4. The calibration and stored points between them are
  // not bases, so they do not change the latest base.
  EXPECT_EQ(At(data, 7).baseName.str(), "VRS_0001");
}

// The three sources are a plain latitude and longitude, earth-centred coordinates, and deltas from
// a base. Expected values come from TCoordinateSystems, so the test checks the choice of base and
// the signs of the deltas rather than the conversion formulas.
TEST_F(JobXmlFixture, PositionsFromWgs84EcefAndDeltas) {
  TCoordinateSystems cs;
  EXPECT_DOUBLE_EQ(At(data, 0).lat, 52.5);
  EXPECT_DOUBLE_EQ(At(data, 0).lon, 21.25);
  EXPECT_DOUBLE_EQ(At(data, 0).eh, 130.25);

  cs.SetInputSystem("1992", false);
  cs.SetOutputSystem("1992", false);
  // This is the position of BASE1, the latest base before point 3; the deltas +10, -5 and +2.5 are
  // added to its cartesian coordinates.
  const TCartesian base = cs.GeodeticToCartesian(52.5, 21.25, 130.25);
  const TGeodetic rover = cs.CartesianToGeodetic(base.X + 10, base.Y - 5, base.Z + 2.5);
  EXPECT_NEAR(At(data, 3).lat, static_cast<double>(rover.B), 1e-12);
  EXPECT_NEAR(At(data, 3).lon, static_cast<double>(rover.L), 1e-12);
  EXPECT_NEAR(At(data, 3).eh, static_cast<double>(rover.H), 1e-6);

  const TGeodetic ecef = cs.CartesianToGeodetic(3655333.0, 1403900.0, 5018038.0);
  EXPECT_NEAR(At(data, 7).lat, static_cast<double>(ecef.B), 1e-12);
  // This check does not rest on the conversion class: longitude is atan(Y / X), here atan(1403900
  // / 3655333) = atan(0.38407), about 21.01 degrees.
  EXPECT_NEAR(At(data, 7).lon, 21.01, 0.001);
}

// A reduction names its point only by name, so with two points "2" the first receives the grid
// coordinates and the second keeps 0.
TEST_F(JobXmlFixture, GridCoordinatesFromReductionsGoToTheFirstNamesake) {
  EXPECT_DOUBLE_EQ(At(data, 2).x, 5820000.123);
  EXPECT_DOUBLE_EQ(At(data, 2).y, 7500000.456);
  EXPECT_DOUBLE_EQ(At(data, 2).h, 100.789);
  EXPECT_EQ(At(data, 8).x, 0);  // the second "2"
  EXPECT_DOUBLE_EQ(At(data, 6).x, 5810000);
  EXPECT_EQ(At(data, 3).x, 0);  // reduction without a grid
}

TEST_F(JobXmlFixture, WrittenAsRw5) {
  TTextLines written;
  WriteRW5Lines(data, written);
  const StringList lines = written.ToStrings();
  // Compares whole lines, so each expected text below must match in every character, spaces and
  // decimals included.
  auto find = [&](const std::string& l) { return std::find(lines.begin(), lines.end(), l); };
  EXPECT_EQ(lines[0], "JB,NMTEST-JOB,DT05-06-2018");
  EXPECT_EQ(lines[1], "CS,CO3,ZGPolska,ZN2000/7,DNWGS84");
  auto vo = find("EQ,DCROVER,VO0.0630");
  // The iterator is dereferenced and advanced below, so a missing line has to end the test here.
  ASSERT_NE(vo, lines.end());
  // The offset line belongs directly before the antenna height line of the same rover.
  EXPECT_EQ(*(vo + 1), "AH,DCROVER,MA1.5000");
  // The offset must be written once for the whole job, not once for each point measured with it.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("EQ,", 0) == 0; }), 1);
  // Angles are written with minutes and seconds after the point: 52.5 degrees is 52° 30' and
  // becomes 52.3000, 21.25 is 21° 15' and becomes 21.1500.
  EXPECT_NE(find("BP,PNBASE1,LA52.3000000000000,LN21.1500000000000,HT130.250,SG0"), lines.end());
  EXPECT_NE(find("SP,PN200,N 5810000.000,E 7510000.000,EL95.500,--ST"), lines.end());
  EXPECT_NE(find("GS,PN2,N 5820000.123,E 7500000.456,EL100.789,--pole"), lines.end());
  // Hidden points are left out of the output, so no line may mention the calibration point.
  for (const auto& l : lines) EXPECT_EQ(l.find("CAL1"), std::string::npos) << l;
}

// A base record's own "ComputedGrid" is written after its base record as the base's
// coordinate line, whatever the reductions say of the base; a grid without all three values
// gives no line.
TEST(JobXmlBaseGrid, TheBaseRecordsOwnGridFollowsItsBaseRecord) {
  // The rover gives the writer something to put after the base. Without a grid line, its antenna
  // line comes next, with height 0 because no antenna record precedes it.
  const std::string rover =
      "<PointRecord><Name>7</Name><Method>GpsRTK</Method><SurveyMethod>Fix</SurveyMethod>"
      "<RTK_Base>REF</RTK_Base><WGS84><Latitude>52.51</Latitude><Longitude>21.26</Longitude>"
      "<Height>131</Height></WGS84></PointRecord>";
  struct Case {
    const char* grid;
    const char* expected;  // the line after the base record
  };
  // In the first case the values are rounded to three decimals: 5818000.0494 becomes 5818000.049
  // and 5.6123 becomes 5.612. The reductions give the same base north 1 and east 2, which must not
  // appear in the line.
  const Case cases[] = {
      {"<ComputedGrid><North>5818000.0494</North><East>7514000.0191</East>"
       "<Elevation>5.6123</Elevation></ComputedGrid>",
       "--GS,PNREF,N 5818000.049,E 7514000.019,EL5.612"},
      {"<ComputedGrid><North>5818000.0494</North><East>7514000.0191</East><Elevation/>"
       "</ComputedGrid>",
       "AH,DCROVER,MA0.0000"},
      {"", "AH,DCROVER,MA0.0000"},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    const std::string path = dir.Write(
        "base.jxl", std::string("<JOBFile jobName=\"J\"><FieldBook><PointRecord><Name>REF</Name>"
                                "<Method>FromBase</Method><SurveyMethod>KeyedIn</SurveyMethod>"
                                "<WGS84><Latitude>52.5</Latitude><Longitude>21.25</Longitude>"
                                "<Height>40.75</Height></WGS84>") +
                        c.grid + "</PointRecord>" + rover +
                        "</FieldBook><Reductions><Point><Name>REF</Name><Grid><North>1</North>"
                        "<East>2</East><Elevation/></Grid></Point></Reductions></JOBFile>");
    TMeasData d;
    const TImportResult r = ImportJobXml(path, d);
    ASSERT_TRUE(r.complete()) << r.message();
    TTextLines written;
    WriteRW5Lines(d, written);
    const StringList lines = written.ToStrings();
    const auto bp = std::find_if(lines.begin(), lines.end(),
                                 [](const std::string& l) { return l.rfind("BP,PNREF,", 0) == 0; });
    ASSERT_NE(bp, lines.end()) << c.grid;
    // A base record at the very end would leave no following line to dereference.
    ASSERT_NE(bp + 1, lines.end());
    EXPECT_EQ(*(bp + 1), c.expected) << c.grid;
  }
}

// The kind of a point record from its "Method" and "SurveyMethod".
TEST(JobXmlPointKind, FromMethodAndSurveyMethod) {
  struct Case {
    const char* children;
    std::uint8_t kind;
  };
  // FromBase and GpsCalibrationPoint win over a KeyedIn survey method beside them, while
  // Coordinates leaves the decision to it. A GpsRTKQuickMark stays a rover even without a survey
  // method.
  const Case cases[] = {
      {"<Method>FromBase</Method><SurveyMethod>KeyedIn</SurveyMethod>", kMeasBase},
      {"<Method>DirectReading</Method>", kMeasBase},
      {"<Method>Resection</Method>", kMeasBase},
      {"<Method>AngleOffset</Method>", kMeasBase},
      {"<Method>GpsCalibrationPoint</Method><SurveyMethod>KeyedIn</SurveyMethod>", kMeasHidden},
      {"<Method>Coordinates</Method><SurveyMethod>KeyedIn</SurveyMethod>", kMeasStored},
      {"<Method>GpsRTKQuickMark</Method><SurveyMethod>NetworkFix</SurveyMethod>", kMeasRover},
      {"<Method>GpsRTKQuickMark</Method>", kMeasRover},
      // Keyed-in coordinates may carry the mark in "Method" alone; they are no GNSS measurement.
      {"<Method>KeyedIn</Method>", kMeasStored},
      {"<Method>KeyedIn</Method><SurveyMethod>KeyedIn</SurveyMethod>", kMeasStored},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    const std::string path = dir.Write("kind.jxl", std::string("<JOBFile jobName=\"J\"><FieldBook><PointRecord>"
                                                              "<Name>200</Name>") +
                                                      c.children + "</PointRecord></FieldBook></JOBFile>");
    TMeasData d;
    const TImportResult r = ImportJobXml(path, d);
    EXPECT_TRUE(r.complete()) << r.message();
    // At(d, 0) needs exactly this one point, so a wrong count ends the test before the index is
    // used.
    ASSERT_EQ(d.MeasPointList.size(), 1u) << c.children;
    EXPECT_EQ(At(d, 0).sourceType, c.kind) << c.children;
  }
}

// Failures end the import; what was read stays and the caller is told.
TEST(JobXmlFailures, BadRootTimeStampGivesAnEmptyList) {
  TempFolder dir;
  const std::string path = dir.Write("bad.jxl",
      "<JOBFile jobName=\"J\" TimeStamp=\"yesterday\"><FieldBook><PointRecord><Name>1</Name>"
      "</PointRecord></FieldBook></JOBFile>");
  TMeasData d;
  const TImportResult r = ImportJobXml(path, d);
  EXPECT_FALSE(r.complete());
  EXPECT_TRUE(d.MeasPointList.empty());
  // The job name "J" is not kept either, although it is readable: a bad root time stamp leaves the
  // data as empty as before the import.
  EXPECT_EQ(d.JBNM, "");
  EXPECT_NE(r.message().find(path), std::string::npos);
  EXPECT_NE(r.message().find("yesterday"), std::string::npos);
}

// Point 2 fails at "5x2" and is dropped, and point 3 is not read although it is well formed.
TEST(JobXmlFailures, BadNumberKeepsThePointsBeforeIt) {
  TempFolder dir;
  const std::string path = dir.Write("num.jxl",
      "<JOBFile jobName=\"J\"><FieldBook>"
      "<PointRecord TimeStamp=\"2020-01-02T03:04:05\"><Name>1</Name><SurveyMethod>Fix</SurveyMethod></PointRecord>"
      "<PointRecord><Name>2</Name><WGS84><Latitude>5x2</Latitude></WGS84></PointRecord>"
      "<PointRecord><Name>3</Name></PointRecord>"
      "</FieldBook></JOBFile>");
  TMeasData d;
  const TImportResult r = ImportJobXml(path, d);
  EXPECT_FALSE(r.complete());
  EXPECT_EQ(Names(d), std::vector<std::string>{"1"});
  // Point 1 has a time stamp, which the closing step would have used as the job date, so the 0
  // shows that the step did not run.
  EXPECT_EQ(d.JBDT, 0);  // the closing step is skipped
  EXPECT_NE(r.message().find("Latitude"), std::string::npos);
  EXPECT_NE(r.message().find("5x2"), std::string::npos);
  // The count is singular for one point; the truncated file below expects "3 points read".
  EXPECT_NE(r.message().find("1 point read"), std::string::npos);
}

TEST(JobXmlFailures, TruncatedFileKeepsTheWholeRecords) {
  TempFolder dir;
  const std::string whole = test::ReadBytes(ImportFixture("job_rtk.jxl"));
  const std::size_t cut = whole.find("<Name>3</Name>");
  ASSERT_NE(cut, std::string::npos);
  // Ten bytes are "<Name>3</N", so the file ends inside a closing tag. The name "3" can be read,
  // but its record is incomplete and must not be kept.
  const std::string path = dir.Write("cut.jxl", whole.substr(0, cut + 10));
  TMeasData d;
  const TImportResult r = ImportJobXml(path, d);
  EXPECT_FALSE(r.complete());
  EXPECT_EQ(Names(d), (std::vector<std::string>{"BASE1", "1", "2"}));
  // The offset line must already be on point 2 when the reading breaks off, or the kept points
  // would lose it.
  EXPECT_EQ(d.MeasPointList[2]->AdditionalRaw, "EQ,DCROVER,VO0.0630");
  EXPECT_NE(r.message().find("line "), std::string::npos);
  EXPECT_NE(r.message().find("3 points read"), std::string::npos);
}

// The line of a parse error is the file's own, whatever the parser changed in the texts
// before it (line ends, character references).
TEST(JobXmlFailures, TheErrorLineIsTheFilesLine) {
  TempFolder dir;
  const std::string path = dir.Write(
      "broken.jxl",
      "<?xml version=\"1.0\"?>\r\n<JOBFile>\r\n<Note>a &amp; b\r\nc\r\nd &#10; e</Note>\r\n"
      "<Other>1</Other>\r\n<Bad></Wrong>\r\n</JOBFile>\r\n");
  TMeasData d;
  const TImportResult r = ImportJobXml(path, d);
  EXPECT_FALSE(r.complete());
  EXPECT_NE(r.message().find("line 7:"), std::string::npos) << r.message();
}

TEST(JobXmlFailures, UnreadableFilesGiveAMessageAndNoPoints) {
  TempFolder dir;
  std::string binary;
  // Because 7919 is odd, the product modulo 256 runs through every byte value, 16 times each in
  // 4096 bytes. The content is the same on every run.
  for (int i = 0; i < 4096; ++i) binary += static_cast<char>((i * 7919) % 256);
  struct Case {
    std::string path;
    std::string expected;
  };
  // A file that cannot be opened and one whose content is not XML get different messages, and an
  // empty file belongs to the second group.
  const Case cases[] = {
      {dir.File("missing.jxl"), "cannot be read"},
      {dir.Write("empty.jxl", ""), "not XML"},
      {dir.Write("binary.jxl", binary), "not XML"},
      {dir.Write("text.jxl", "JB,NMsite\nGS,PN1\n"), "not XML"},
  };
  for (const Case& c : cases) {
    TMeasData d;
    const TImportResult r = ImportJobXml(c.path, d);
    EXPECT_FALSE(r.complete()) << c.path;
    EXPECT_TRUE(d.MeasPointList.empty()) << c.path;
    EXPECT_NE(r.message().find(c.path), std::string::npos) << r.message();
    EXPECT_NE(r.message().find(c.expected), std::string::npos) << r.message();
  }
}

// One byte over the limit must be enough. Extending the file fills it with zero bytes, so the
// expected "too large" also shows that size is judged before content.
TEST(JobXmlFailures, EnormousFileIsRefused) {
  TempFolder dir;
  const std::string path = dir.Write("huge.jxl", "<JOBFile>");
  std::filesystem::resize_file(path, kMaxXmlFileBytes + 1);  // sparse: costs no disk space
  TMeasData d;
  const TImportResult r = ImportJobXml(path, d);
  EXPECT_FALSE(r.complete());
  EXPECT_NE(r.message().find("too large"), std::string::npos);
}

TEST(JobXmlEncoding, EightBitTextIsReadInTheCodePage) {
  TempFolder dir;
  // "Łódź" in windows-1250.
  const std::string name = "\xA3\xF3\x64\x9F";
  const std::string body = "<JOBFile jobName=\"" + name + "\"><FieldBook><PointRecord><Name>" + name +
                           "</Name><SurveyMethod>KeyedIn</SurveyMethod></PointRecord></FieldBook></JOBFile>";
  struct Case {
    std::string declaration;
    // A notice is a message on an import that still completes, so complete() alone does not mean
    // that the message is empty.
    bool notice;
  };
  // The byte A3 cannot start a letter in UTF-8, so the text is not valid UTF-8 and the code page
  // is used instead. Only the file that declares windows-1250 gets this without a notice.
  const Case cases[] = {
      {"<?xml version=\"1.0\" encoding=\"windows-1250\"?>", false},
      {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>", true},  // wrongly declared
      {"", true},
  };
  for (const Case& c : cases) {
    TMeasData d;
    const TImportResult r = ImportJobXml(dir.Write("enc.jxl", c.declaration + body), d);
    EXPECT_TRUE(r.complete()) << r.message();
    EXPECT_EQ(!r.message().empty(), c.notice) << r.message();
    EXPECT_EQ(d.JBNM, "Łódź");
    ASSERT_EQ(d.MeasPointList.size(), 1u);
    EXPECT_EQ(d.MeasPointList[0]->name, "Łódź");
  }
}

// UTF-8 letters anywhere after long ASCII runs are read as they are, without a notice.
TEST(JobXmlEncoding, Utf8AfterLongAsciiRuns) {
  TempFolder dir;
  // The paddings put the first two-byte letter at offsets 0, 1, 7, 8, 9 and 63 of the name, on
  // both sides of the eight-byte mark, where a reader that takes ASCII in blocks could go wrong.
  for (const std::size_t padding : {0u, 1u, 7u, 8u, 9u, 63u}) {
    // The literal is split before the d for the same reason as above: joined, the d would become
    // part of the escape \xB3.
    const std::string name = std::string(padding, 'x') + "\xC5\x81\xC3\xB3" "d\xC5\xBA";
    const std::string body = "<JOBFile jobName=\"J\"><FieldBook><PointRecord><Name>" + name +
                             "</Name><SurveyMethod>KeyedIn</SurveyMethod></PointRecord></FieldBook></JOBFile>";
    TMeasData d;
    const TImportResult r = ImportJobXml(dir.Write("utf8.jxl", body), d);
    EXPECT_TRUE(r.complete()) << r.message();
    EXPECT_TRUE(r.message().empty()) << r.message();
    ASSERT_EQ(d.MeasPointList.size(), 1u);
    EXPECT_EQ(d.MeasPointList[0]->name, name);
  }
}

TEST(JobXmlEncoding, Utf16WithByteOrderMark) {
  TempFolder dir;
  const std::string text = "<JOBFile jobName=\"J\"><FieldBook><PointRecord><Name>7</Name></PointRecord></FieldBook></JOBFile>";
  // FF FE marks UTF-16 with the low byte first, so each ASCII character below is followed by a
  // zero byte: "<" becomes 3C 00. This simple widening works only for ASCII text.
  std::string bytes = "\xFF\xFE";
  for (char c : text) {
    bytes += c;
    bytes += '\0';
  }
  TMeasData d;
  const TImportResult r = ImportJobXml(dir.Write("u16.jxl", bytes), d);
  EXPECT_TRUE(r.complete()) << r.message();
  EXPECT_EQ(Names(d), std::vector<std::string>{"7"});
}

}  // namespace
}  // namespace kelvano

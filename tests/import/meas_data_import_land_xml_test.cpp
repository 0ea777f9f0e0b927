/*
 * Runs ImportLandXml on a shared survey file and on small documents written to a temporary folder,
 * then checks both the TImportResult and what is left in the TMeasData. The order of the import's
 * steps shows through in many expectations: set-ups are applied after the points are read, the
 * list is reversed, and names lose their "@" part at the end. A bad value stops the import before
 * the closing steps, so those tests see points in file order with full names. One test passes the
 * imported data on to WriteRW5Lines to check the written records.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "import/import_test_support.h"
#include "import/meas_data_export_raw.h"
#include "import/meas_data_import_land_xml.h"
#include "infra/date_time.h"

namespace kelvano {
namespace {

using test::ImportFixture;
using test::TempFolder;

// Keeps list order and repeated names, so one comparison with an expected list checks order, count
// and completeness together.
std::vector<std::string> Names(const TMeasData& d) {
  std::vector<std::string> names;
  for (const auto& p : d.MeasPointList) names.push_back(p->name);
  return names;
}

// Returns the first point of that name as a reference into d, so it is valid only while d holds
// the point. A missing name throws, which fails the running test instead of reading through an
// invalid pointer.
const TMeasPoint& Named(const TMeasData& d, const std::string& name) {
  for (const auto& p : d.MeasPointList) {
    if (p->name == name) return *p;
  }
  throw std::runtime_error("no point " + name);
}

// GoogleTest builds a new fixture object for each test, so every TEST_F works on its own fresh
// import. SetUp does not check the result itself; the first test below does.
class LandXmlFixture : public ::testing::Test {
 protected:
  void SetUp() override { result = ImportLandXml(ImportFixture("survey_gnss.xml"), data); }
  TMeasData data;
  TImportResult result;
};

// The file order is A, B, 12@3, REF, C. The closing steps turn it round and cut "12@3" to "12",
// which is why the other tests ask for the point as "12".
TEST_F(LandXmlFixture, PointsInReverseOrderWithNamesCutAtTheAt) {
  EXPECT_TRUE(result.complete()) << result.message();
  EXPECT_EQ(result.message(), "");
  EXPECT_EQ(Names(data), (std::vector<std::string>{"C", "REF", "12", "B", "A"}));
  EXPECT_EQ(data.JBNM, "survey_gnss");
  EXPECT_EQ(data.CSNM, "PL-2000/7");
  // The first point time in the reversed order.
  EXPECT_DOUBLE_EQ(data.JBDT, EncodeDate(2021, 6, 3) + EncodeTime(10, 25, 0));
}

// The role gives a first kind and the vendor class may replace it. Vendor entries are compared
// with the full name, so the cut at the "@" has to come after this look-up; cutting earlier would
// let the entry "12" match "12@3".
TEST_F(LandXmlFixture, KindsFromRoleAndVendorClass) {
  EXPECT_EQ(Named(data, "A").sourceType, kMeasRover);
  EXPECT_EQ(Named(data, "B").sourceType, kMeasStored);   // unknown class keeps the role's kind
  EXPECT_EQ(Named(data, "REF").sourceType, kMeasBase);   // "reference" overrides the role
  EXPECT_EQ(Named(data, "12").sourceType, kMeasRover);   // the vendor entry "12" does not name "12@3"
  EXPECT_EQ(Named(data, "C").sourceType, kMeasRover);
}

// The parts of a point's text go to x, y and h in that order, split at single spaces, while
// latitude, longitude and ellipsoidal height come from the vendor section.
TEST_F(LandXmlFixture, CoordinatesFromTheTextAndTheVendorSection) {
  const TMeasPoint& b = Named(data, "B");
  EXPECT_DOUBLE_EQ(b.x, 5712000.0);
  EXPECT_DOUBLE_EQ(b.y, 6543000.0);
  EXPECT_EQ(b.h, 0);
  EXPECT_EQ(b.time, 0);  // no timeStamp
  // Two spaces: an empty second part, so the third part is the height.
  const TMeasPoint& c = Named(data, "C");
  EXPECT_EQ(c.x, 1);
  EXPECT_EQ(c.y, 0);
  EXPECT_EQ(c.h, 7);
  const TMeasPoint& a = Named(data, "A");
  EXPECT_DOUBLE_EQ(a.x, 5712345.2);
  EXPECT_DOUBLE_EQ(a.y, 6543210.5);
  EXPECT_DOUBLE_EQ(a.h, 101.6);
  EXPECT_DOUBLE_EQ(a.lat, 52.51);
  EXPECT_DOUBLE_EQ(a.lon, 21.26);
  EXPECT_DOUBLE_EQ(a.eh, 140.5);
  EXPECT_DOUBLE_EQ(Named(data, "12").h, 101.4);
}

// The 0.0025 under the root of mp is the sum XX + YY, 0.0009 + 0.0016, while in mh it is ZZ alone.
// Each root is 0.05, and doubling it gives 0.1. The comparison is made at float precision, since
// 0.1 has no exact binary form.
TEST_F(LandXmlFixture, PrecisionFromTheCovariances) {
  // RMS 4, XX 0.0009, YY 0.0016, ZZ 0.0025: mp = sqrt(0.0025) * 2, mh = sqrt(0.0025) * 2.
  const TMeasPoint& a = Named(data, "A");
  EXPECT_FLOAT_EQ(a.mp, 0.1f);
  EXPECT_FLOAT_EQ(a.mh, 0.1f);
  EXPECT_DOUBLE_EQ(a.hAnt, 1.8);
  const TMeasPoint& twelve = Named(data, "12");
  EXPECT_DOUBLE_EQ(twelve.hAnt, 2.0);  // found under its full name "12@3"
  EXPECT_EQ(twelve.mp, 0);
}

// A vendor set-up supplies the satellite count with or without an RTK entry, but the base name and
// a solution other than "Auto" depend on that entry.
TEST_F(LandXmlFixture, RtkDataFromTheVendorSetUps) {
  const TMeasPoint& a = Named(data, "A");
  EXPECT_DOUBLE_EQ(a.PDOP, 1.6);
  EXPECT_EQ(a.SAT, 17);
  EXPECT_EQ(a.EP, 5);
  EXPECT_EQ(a.baseName.str(), "REF");
  EXPECT_EQ(a.fixName.str(), "Fix");
  // Without an RTK entry: "Auto" and no base.
  const TMeasPoint& twelve = Named(data, "12");
  EXPECT_EQ(twelve.SAT, 11);
  EXPECT_EQ(twelve.fixName.str(), "Auto");
  EXPECT_EQ(twelve.baseName.str(), "");
  EXPECT_EQ(Named(data, "C").fixName.str(), "Auto");
}

// The writer follows list order, so the reversal made by the import shows in the records. The
// kinds show as well: rovers become GS, stored points SP and bases BP.
TEST_F(LandXmlFixture, WrittenAsRw5InReversedOrder) {
  TTextLines written;
  WriteRW5Lines(data, written);
  const StringList lines = written.ToStrings();
  std::vector<std::string> records;
  for (const auto& l : lines) {
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    if (l.rfind("GS,", 0) == 0 || l.rfind("SP,", 0) == 0 || l.rfind("BP,", 0) == 0) {
      // Searching from index 5 passes the comma after the record type and finds the one that ends
      // the name: "GS,PN12,N ..." is cut to "GS,PN12". With no further comma, substr keeps the
      // whole line.
      records.push_back(l.substr(0, l.find(',', 5)));
    }
  }
  EXPECT_EQ(records, (std::vector<std::string>{"GS,PNC", "GS,PN12", "SP,PNB", "BP,PNREF", "GS,PNA"}));
  // The date is written month first, so 3 June 2021 becomes 06-03-2021.
  EXPECT_EQ(lines[0], "JB,NMsurvey_gnss,DT06-03-2021");
  EXPECT_NE(std::find(lines.begin(), lines.end(), "GS,PN12,N 5712345.100,E 6543210.400,EL101.400,--"),
            lines.end());
}

// A point time wins over the root's date and time, which count only when no point is timed. The
// fraction of a TDateTime is the part of the day, so 06:00 adds 0.25 and 12:00 adds 0.5. An
// unreadable root date gives 0 and the import still completes, whereas an unreadable point time
// stamp ends it.
TEST(LandXmlJobDate, FromTheRootOrTheFirstPoint) {
  struct Case {
    std::string rootAttributes;
    std::string points;
    TDateTime expected;
  };
  const std::string timed = "<CgPoint name=\"1\" timeStamp=\"2021-06-04T12:00:00\">1 2</CgPoint>";
  const std::string untimed = "<CgPoint name=\"1\">1 2</CgPoint>";
  const Case cases[] = {
      {"", timed, EncodeDate(2021, 6, 4) + 0.5},
      {"", untimed, 0},
      {" date=\"2021-06-03\" time=\"06:00:00\"", untimed, EncodeDate(2021, 6, 3) + 0.25},
      {" date=\"2021-06-03\" time=\"06:00:00\"", timed, EncodeDate(2021, 6, 4) + 0.5},
      {" date=\"someday\" time=\"06:00:00\"", untimed, 0},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    const std::string path =
        dir.Write("job.xml", "<LandXML" + c.rootAttributes + "><CgPoints>" + c.points + "</CgPoints></LandXML>");
    TMeasData d;
    const TImportResult r = ImportLandXml(path, d);
    EXPECT_TRUE(r.complete()) << r.message();
    EXPECT_DOUBLE_EQ(d.JBDT, c.expected) << c.rootAttributes << c.points;
  }
}

// The failing point is not kept and those after it are not read. In the first case "1@2" also
// keeps its full name, because cutting names belongs to the skipped closing steps.
TEST(LandXmlFailures, StopAtTheFirstErrorAndKeepThePointsRead) {
  struct Case {
    std::string points;
    std::vector<std::string> kept;  // in file order: the reversal is skipped
    std::string expected;
  };
  const Case cases[] = {
      {"<CgPoint name=\"1@2\">1 2</CgPoint><CgPoint name=\"2\">5712345.123</CgPoint><CgPoint name=\"3\">1 2</CgPoint>",
       {"1@2"}, "single part"},
      {"<CgPoint name=\"1\">1 2</CgPoint><CgPoint name=\"2\">1 2</CgPoint><CgPoint name=\"3\" timeStamp=\"noon\">1 2</CgPoint>",
       {"1", "2"}, "noon"},
      {"<CgPoint name=\"1\">1 abc</CgPoint>", {}, "abc"},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    const std::string path = dir.Write("bad.xml", "<LandXML><CgPoints>" + c.points + "</CgPoints></LandXML>");
    TMeasData d;
    const TImportResult r = ImportLandXml(path, d);
    EXPECT_FALSE(r.complete());
    EXPECT_EQ(Names(d), c.kept);
    // The message has to lead the user to the fault, so it must hold the file's path and, below,
    // the offending text or the reason.
    EXPECT_NE(r.message().find(path), std::string::npos) << r.message();
    EXPECT_NE(r.message().find(c.expected), std::string::npos) << r.message();
  }
}

// The variances under the root for mp add up to -1 + 0 = -1, which has no real square root. The
// set-up is evaluated after the points were read, so point "1" stays in the list.
TEST(LandXmlFailures, NegativeVarianceIsReported) {
  TempFolder dir;
  const std::string path = dir.Write("cov.xml",
      "<LandXML><CgPoints><CgPoint name=\"1\">1 2</CgPoint></CgPoints><Survey><GPSSetup antennaHeight=\"1\">"
      "<GPSPosition pntRef=\"1\"><GPSQCInfoLevel2 RMS=\"1\" covarianceXX=\"-1\" covarianceYY=\"0\" covarianceZZ=\"0\"/>"
      "</GPSPosition></GPSSetup></Survey></LandXML>");
  TMeasData d;
  const TImportResult r = ImportLandXml(path, d);
  EXPECT_FALSE(r.complete());
  EXPECT_EQ(Names(d), std::vector<std::string>{"1"});
  EXPECT_NE(r.message().find("negative variance"), std::string::npos) << r.message();
}

// Set-ups and vendor points go to the first point of their name: in file order before the
// list is reversed, in list order after it.
TEST(LandXmlRepeatedNames, EachLookUpFindsTheFirstPointOfTheName) {
  TempFolder dir;
  const std::string path = dir.Write("twice.xml",
      "<LandXML><CgPoints><CgPoint name=\"7\">1 2</CgPoint><CgPoint name=\"7\">3 4</CgPoint>"
      "</CgPoints><Survey><GPSSetup antennaHeight=\"1.5\"><GPSPosition pntRef=\"7\"/></GPSSetup>"
      "</Survey><HexagonLandXML><Point uniqueID=\"7\" class=\"reference\"/><Survey><GPSSetup>"
      "<GPSPosition targetPntRef=\"7\"><GPSQuality PDOP=\"2.5\"/></GPSPosition></GPSSetup>"
      "</Survey></HexagonLandXML></LandXML>");
  TMeasData d;
  ASSERT_TRUE(ImportLandXml(path, d).complete());
  // The size is asserted, not just expected, because the next lines index the list.
  ASSERT_EQ(d.MeasPointList.size(), 2u);
  const TMeasPoint& second = *d.MeasPointList[0];  // the list is in reverse file order
  const TMeasPoint& first = *d.MeasPointList[1];
  // The antenna height and the vendor class were matched before the reversal, when the point at 1
  // 2 came first. The vendor set-up with the PDOP is matched after it, when the point at 3 4 leads
  // the list, so the values of one name end up on two points.
  EXPECT_EQ(first.x, 1);
  EXPECT_EQ(first.hAnt, 1.5);
  EXPECT_EQ(first.sourceType, kMeasBase);
  EXPECT_NE(first.PDOP, 2.5);
  EXPECT_EQ(second.x, 3);
  EXPECT_NE(second.hAnt, 1.5);
  EXPECT_NE(second.sourceType, kMeasBase);
  EXPECT_EQ(second.PDOP, 2.5);
}

// Set-ups apply in file order, each to the first point of its name, wherever they stand
// in the file; a reading stopped by an error applies none.
TEST(LandXmlSetUps, ApplyInFileOrderOrNotAtAll) {
  const std::string setUp9 = "<GPSSetup antennaHeight=\"1\"><GPSPosition pntRef=\"9\"/></GPSSetup>";
  const std::string setUp9Again = "<GPSSetup antennaHeight=\"2\"><GPSPosition pntRef=\"9\"/></GPSSetup>";
  const std::string point9 = "<CgPoints><CgPoint name=\"9\">1 2</CgPoint></CgPoints>";
  struct Case {
    const char* what;
    std::string body;
    bool complete;
    double antennaHeight;  // of point 9
  };
  const Case cases[] = {
      {"set-up after its point", point9 + "<Survey>" + setUp9 + "</Survey>", true, 1},
      {"set-up before its point", "<Survey>" + setUp9 + "</Survey>" + point9, true, 1},
      {"the later of two set-ups wins", "<Survey>" + setUp9 + "</Survey>" + point9 +
       "<Survey>" + setUp9Again + "</Survey>", true, 2},
      {"a point with a bad value after the set-up",
       point9 + "<Survey>" + setUp9 + "</Survey><CgPoints><CgPoint name=\"8\">1 x</CgPoint></CgPoints>",
       false, 0},
  };
  TempFolder dir;
  for (const Case& c : cases) {
    const std::string path = dir.Write("setups.xml", "<LandXML>" + c.body + "</LandXML>");
    TMeasData d;
    EXPECT_EQ(ImportLandXml(path, d).complete(), c.complete) << c.what;
    const auto nine = std::find_if(d.MeasPointList.begin(), d.MeasPointList.end(),
                                   [](const auto& p) { return p->name == "9"; });
    // The search result is dereferenced below, so a missing point has to end the test here.
    ASSERT_NE(nine, d.MeasPointList.end()) << c.what;
    EXPECT_EQ((*nine)->hAnt, c.antennaHeight) << c.what;
  }
}

// Broken XML differs from a bad value: the points kept here come out reversed, B before A,
// although reading stopped early.
TEST(LandXmlFailures, TruncatedFileKeepsTheWholePoints) {
  TempFolder dir;
  const std::string whole = test::ReadBytes(ImportFixture("survey_gnss.xml"));
  const std::size_t cut = whole.find("6543210.400");
  // Without this check a missing text would go unnoticed at the cut: npos + 4 wraps round to 3,
  // and the test would import a three-byte file.
  ASSERT_NE(cut, std::string::npos);
  // Four more bytes keep "6543" of the second coordinate, so the file ends inside the text of
  // "12@3", before its closing tag.
  const std::string path = dir.Write("cut.xml", whole.substr(0, cut + 4));
  TMeasData d;
  const TImportResult r = ImportLandXml(path, d);
  EXPECT_FALSE(r.complete());
  EXPECT_EQ(Names(d), (std::vector<std::string>{"B", "A"}));  // "12@3" was cut in half
  EXPECT_NE(r.message().find("line 7"), std::string::npos) << r.message();
}

TEST(LandXmlFailures, UnreadableFiles) {
  TempFolder dir;
  // The binary content starts with a zero byte, so its length, 6, must be passed explicitly; built
  // from the literal alone, the string would end at once and repeat the empty-file case.
  const std::string paths[] = {dir.File("missing.xml"), dir.Write("empty.xml", ""),
                               dir.Write("bin.xml", std::string("\0\x01\x02\xff\xfe<", 6))};
  for (const std::string& path : paths) {
    TMeasData d;
    const TImportResult r = ImportLandXml(path, d);
    EXPECT_FALSE(r.complete()) << path;
    EXPECT_TRUE(d.MeasPointList.empty());
    EXPECT_NE(r.message().find(path), std::string::npos) << r.message();
  }
}

}  // namespace
}  // namespace kelvano

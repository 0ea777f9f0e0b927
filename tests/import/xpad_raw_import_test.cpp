/*
 * Checks how the records of an X-Pad RAW file become points, job data and finally RW5 lines. PNT
 * records create the points; a GPS record then looks up a measured point by name and gives it a
 * time, and the QTY record after it fills in the quality of that same point, so the order of the
 * lines matters. Most tests write a few records to a temporary file and read them back, while two
 * read a stored job. Times in the file are UTC and become local, so the fixture fixes the zone and
 * some tests replace it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "import/meas_data_import_xpad_raw.h"
#include "infra/date_time.h"
#include "text_import_test_support.h"

namespace kelvano {
namespace {

using test::Rw5Lines;
using test::ScopedTimeZone;
using test::TempFolder;

class XPadRawTest : public ::testing::Test {
 protected:
  // Reads the lines into a fresh TMeasData on each call. A TTextImportError passes through to the
  // caller; the test of bad values writes its own file because it needs the path to compare the
  // message.
  TMeasData Import(const std::vector<std::string>& lines) {
    TMeasData d;
    ImportXPadRaw(folder_.WriteLines("job.raw", lines), d);
    return d;
  }
  TempFolder folder_;
  ScopedTimeZone utc_{"UTC0"};  // times as written unless a test chooses a zone
};

TEST_F(XPadRawTest, JobWithBaseRoversAndStoredPoint) {
  TMeasData d;
  ImportXPadRaw(test::FixturePath("xpad_job.raw"), d);
  EXPECT_EQ(d.JBNM, "survey");
  EXPECT_EQ(d.CSNM, "2000/7");
  EXPECT_EQ(d.VAGN, "PL-geoid-2011");
  // Stops the test on a wrong count, since the references below index the list without a check.
  ASSERT_EQ(d.MeasPointList.size(), 4u);
  const TMeasPoint& base = *d.MeasPointList[0];
  const TMeasPoint& p1 = *d.MeasPointList[1];
  const TMeasPoint& p2 = *d.MeasPointList[2];
  const TMeasPoint& k1 = *d.MeasPointList[3];
  EXPECT_EQ(base.sourceType, kMeasBase);
  EXPECT_EQ(p1.sourceType, kMeasRover);
  EXPECT_EQ(k1.sourceType, kMeasStored);
  // The file gives angles in radians, so the degrees are compared with a small tolerance, unlike
  // the coordinates that are taken as written.
  EXPECT_NEAR(p1.lat, 52.5, 1e-12);
  EXPECT_NEAR(p1.lon, 21.0, 1e-12);
  EXPECT_DOUBLE_EQ(p1.x, 5780010.0);
  EXPECT_DOUBLE_EQ(p1.y, 7500020.0);
  EXPECT_DOUBLE_EQ(p1.h, 101.0);
  EXPECT_DOUBLE_EQ(p1.eh, 131.0);
  EXPECT_EQ(p1.code, "fence");
  EXPECT_EQ(p1.baseName, "B1");
  EXPECT_EQ(p1.time, EncodeDateTime(2021, 6, 16, 10, 0, 0));
  EXPECT_DOUBLE_EQ(p1.hAnt, 1.8);
  EXPECT_EQ(p1.EP, 5);
  EXPECT_EQ(p1.SAT, 14);  // GP8 + GS6, no BD
  EXPECT_DOUBLE_EQ(p1.PDOP, 1.6);
  EXPECT_FLOAT_EQ(p1.mp, 0.012f);
  EXPECT_FLOAT_EQ(p1.mh, 0.020f);
  EXPECT_EQ(p1.fixName, "FIXED");
  EXPECT_EQ(p1.EMA, -1);
  EXPECT_EQ(p2.SAT, 19);
  EXPECT_EQ(p2.EP, 10);
  EXPECT_EQ(p2.fixName, "FLOAT");
  // The first point with a time dates the job.
  EXPECT_EQ(d.JBDT, p1.time);
}

TEST_F(XPadRawTest, JobAsRw5Lines) {
  TMeasData d;
  ImportXPadRaw(test::FixturePath("xpad_job.raw"), d);
  // RW5 packs angles as degrees, minutes and seconds: 52.5 degrees is 52 degrees 30 minutes,
  // written 52.3000000000000. The EP lines carry the height eh (131.000) and the GS lines h
  // (101.000).
  const StringList lines = Rw5Lines(d);
  const StringList expected = {
      "JB,NMsurvey,DT06-16-2021",
      "CS,CO3,ZGPolska,ZN2000/7,DNWGS84",
      "VA,PV3,GNPL-geoid-2011",
      "RG,BT10:00:00",
      "BP,PNB1,LA52.3000000000000,LN21.0000000000000,HT130.000,SG0",
      "AH,DCROVER,MA1.8000",
      "EP,TM10:00:00,LA52.3000000000000,LN21.0000000000000,HT131.000,RH0.012000,RV0.020000,DH,DV,"
      "GM10,CL1",
      "GQ,DCROVER,SV14,PD1.600000,NE5",
      "GS,PN1,N 5780010.000,E 7500020.000,EL101.000,--fence",
      "AH,DCROVER,MA2.0000",
      "EP,TM10:05:00,LA52.3000000000000,LN21.0000000000000,HT131.500,RH0.010000,RV0.018000,DH,DV,"
      "GM0,CL1",
      "GQ,DCROVER,SV19,PD1.400000,NE10",
      "GS,PN2,N 5780011.000,E 7500021.000,EL101.500,--",
      "SP,PNK1,N 5780100.000,E 7500100.000,EL99.000,--control",
  };
  EXPECT_EQ(lines, expected);
}

TEST_F(XPadRawTest, JobDateWhenNoPointHasATime) {
  // The job name loses its ".gfd" ending. With no GPS record no point has a time, so the job keeps
  // the date of its own JOB record.
  TMeasData d = Import({"JOB,NMsurvey.gfd,DT2021-06-15", "PNT,NM1,TPGPS_POINT"});
  EXPECT_EQ(d.JBNM, "survey");
  EXPECT_EQ(d.JBDT, EncodeDate(2021, 6, 15));
  EXPECT_EQ(d.MeasPointList[0]->time, 0);
  EXPECT_EQ(Rw5Lines(d)[4].rfind("EP,TM00:00:00,", 0), 0u);  // after the first "AH"
}

TEST_F(XPadRawTest, GpsAndQualityRecordsFindTheirPoint) {
  // The name 1 occurs twice, 7 is a base and the second-last GPS record has an empty name. After a
  // GPS record that finds no measured point, the QTY records that follow have to be dropped.
  TMeasData d = Import({"JOB,NMj,DT2021-06-15", "PNT,NM1,TPGPS_POINT", "PNT,NM1,TPGPS_POINT",
                        "PNT,NM7,TPGPS_BASE", "GPS,PT1,BSB,DT2021-06-15,US08:00:00,AH1.5",
                        "QTY,EP3,GP8,GS6,BD2,FQFIX", "GPS,PT7,DT2021-06-15,US09:00:00",
                        "QTY,EP99", "GPS,PT,DT2021-06-15", "QTY,EP98", "UNK,NM1", "QTY,EPx,GP8,GSy"});
  const TMeasPoint& first = *d.MeasPointList[0];
  const TMeasPoint& second = *d.MeasPointList[1];
  // Would be 99 or 98 if a failed look-up left the earlier point selected.
  EXPECT_EQ(first.EP, 3);
  // The sum of the satellite counts: GP8 + GS6 + BD2.
  EXPECT_EQ(first.SAT, 16);
  EXPECT_EQ(first.time, EncodeDateTime(2021, 6, 15, 8, 0, 0));
  EXPECT_EQ(second.time, 0);  // the second point of the same name keeps its defaults
  EXPECT_EQ(second.EP, 0);
  EXPECT_EQ(d.MeasPointList[2]->EP, 0);  // a base is not a measured point: GPS finds nothing
}

TEST_F(XPadRawTest, RadiansToDegrees) {
  // 52.5 and -21 degrees times pi / 180; the negative longitude has to keep its sign.
  TMeasData d = Import({"PNT,NM1,LT0.9162978572970231,LN-0.3665191429188092,TPGPS_POINT"});
  EXPECT_NEAR(d.MeasPointList[0]->lat, 52.5, 1e-12);
  EXPECT_NEAR(d.MeasPointList[0]->lon, -21.0, 1e-12);
}

TEST_F(XPadRawTest, UtcTimesBecomeLocal) {
  // POSIX zone strings count the offset westwards, hence the minus sign. As a local object it is
  // created after the fixture's utc_ and destroyed before it.
  ScopedTimeZone plusTwo("UTC-2");  // two hours ahead of UTC
  EXPECT_EQ(CurrentUtcOffsetMinutes(), 120);
  TMeasData d = Import({"PNT,NM1,TPGPS_POINT", "PNT,NM2,TPGPS_POINT",
                        "GPS,PT1,DT2021-06-15,US10:00:00", "GPS,PT2,DT2021-06-15,US23:30:00"});
  EXPECT_EQ(d.MeasPointList[0]->time, EncodeDateTime(2021, 6, 15, 12, 0, 0));
  // 23:30 plus 120 minutes passes midnight, so the date has to move on as well. Times are
  // fractions of a day, hence the tolerance.
  EXPECT_NEAR(d.MeasPointList[1]->time, EncodeDateTime(2021, 6, 16, 1, 30, 0), 1e-9);
}

// Each time takes the offset in force on its own date, whatever the date of the import.
TEST_F(XPadRawTest, UtcTimesTakeTheOffsetOfTheirOwnDate) {
  ScopedTimeZone warsaw("Europe/Warsaw");
  // The January time takes 60 minutes and the June time 120. The third lies exactly on the change,
  // where local clocks jump from 02:00 to 03:00, so 01:00 UTC has to give 03:00.
  TMeasData d = Import({"PNT,NM1,TPGPS_POINT", "PNT,NM2,TPGPS_POINT", "PNT,NM3,TPGPS_POINT",
                        "GPS,PT1,DT2021-01-15,US10:00:00", "GPS,PT2,DT2021-06-15,US10:00:00",
                        "GPS,PT3,DT2021-03-28,US01:00:00"});
  EXPECT_NEAR(d.MeasPointList[0]->time, EncodeDateTime(2021, 1, 15, 11, 0, 0), 1e-9);
  EXPECT_NEAR(d.MeasPointList[1]->time, EncodeDateTime(2021, 6, 15, 12, 0, 0), 1e-9);
  // Summer time begins at 01:00 UTC.
  EXPECT_NEAR(d.MeasPointList[2]->time, EncodeDateTime(2021, 3, 28, 3, 0, 0), 1e-9);
}

TEST(XPadUtcToLocal, OffsetsAndNegativeResults) {
  const TDateTime t = EncodeDateTime(2021, 6, 15, 23, 30, 0);
  EXPECT_NEAR(UtcToLocal(t, 120), EncodeDateTime(2021, 6, 16, 1, 30, 0), 1e-9);
  EXPECT_NEAR(UtcToLocal(t, -60), EncodeDateTime(2021, 6, 15, 22, 30, 0), 1e-9);
  // Before the day count's start a whole day is added, the time of day kept.
  EXPECT_NEAR(UtcToLocal(0.25, -480), 0.9166666666666666, 1e-9);
}

TEST_F(XPadRawTest, BadDatesAndTimesNameFileLineAndValue) {
  struct Case {
    std::vector<std::string> lines;
    std::string expected;
  };
  // A missing field is reported like a bad one, with an empty value between the quotes. 1e300 is a
  // valid number but still refused as an angle.
  const Case cases[] = {
      {{"JOB,NMj,DT2021-13-45"}, ": line 1: '2021-13-45' is not a date (DT)"},
      {{"JOB,NMj"}, ": line 1: '' is not a date (DT)"},
      {{"PNT,NM1,TPGPS_POINT", "GPS,PT1,US10:00:00"}, ": line 2: '' is not a date (DT)"},
      {{"PNT,NM1,TPGPS_POINT", "GPS,PT1,DT2021-06-15,US24:00:00"},
       ": line 2: '24:00:00' is not a time of day (US)"},
      {{"PNT,NM1,LT1e300,TPGPS_POINT"}, ": line 1: '1e300' is not an angle in radians (LT)"},
  };
  for (const Case& c : cases) {
    const std::string path = folder_.WriteLines("bad.raw", c.lines);
    TMeasData d;
    try {
      ImportXPadRaw(path, d);
      // Does not end the test, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.expected;
    } catch (const TTextImportError& e) {
      EXPECT_NE(std::string(e.what()).find(path + c.expected), std::string::npos) << e.what();
    }
  }
  // A GPS record naming no measured point is not read, so its date does not matter.
  EXPECT_NO_THROW(Import({"GPS,PT9,DTgarbage"}));
}

}  // namespace
}  // namespace kelvano

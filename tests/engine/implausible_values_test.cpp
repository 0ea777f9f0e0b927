// Values no measurement can have, in raw files and their companions: each reads as missing,
// with a warning naming the file and the line; the report prints no NAN, INF or overlong
// number. And the control bytes of a damaged file, which no report shows.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/antenna_height_table.h"
#include "engine/crd_file.h"
#include "infra/plausible_values.h"
#include "points_test_support.h"
#include "report_test_engine.h"
#include "support/temp_dir_test.h"

namespace kelvano {
namespace {

using namespace std::string_literals;
using test::Cells;
using test::RowOf;
using test::RunReport;

// Feeds impossible numbers and stray control bytes through the plausibility checks, the report
// engine and the readers of companion files. The first two tests call the checks directly. Most of
// the others write a small job into a temporary directory, run the report, and compare its rows
// and import warning with what the bad input should leave behind, while ExpectNoDamage scans the
// finished lines. The antenna table is the exception: its loader is expected to throw instead of
// warning.
TEST(PlausibleValues, Table) {
  // The limits themselves are accepted: -1e9 passes as a length and 1.000001e9 does not, 90 passes
  // as a latitude and 90.0000001 does not, -360 passes as a longitude and 361 does not. An empty
  // text counts as plausible, since it holds no value to reject.
  const struct {
    const char* text;
    TQuantity quantity;
    bool plausible;
  } cases[] = {
      {"", TQuantity::Length, true},
      {"5778538.9047", TQuantity::Length, true},
      {"-1e9", TQuantity::Length, true},
      {"1.000001e9", TQuantity::Length, false},
      {"1e20", TQuantity::Length, false},
      {"1.8e309", TQuantity::Length, false},
      {"NAN", TQuantity::Length, false},
      {"-INF", TQuantity::Length, false},
      {" inf ", TQuantity::Angle, false},
      {"Infinity", TQuantity::Angle, false},
      {"359.5959", TQuantity::Angle, true},
      {"1e300", TQuantity::Angle, false},
      {"52.124498120117", TQuantity::Latitude, true},
      {"-90.0000", TQuantity::Latitude, true},
      {"90.3000", TQuantity::Latitude, false},
      {"1e308", TQuantity::Latitude, false},
      {"-359.9", TQuantity::Longitude, true},
      {"361", TQuantity::Longitude, false},
      // Plain decimals at the edges of the ranges, with the most whole digits that stay
      // inside and one more.
      {"999999999.9999999999999", TQuantity::Length, true},
      {"-999999999", TQuantity::Length, true},
      {"1000000000.5", TQuantity::Length, false},
      {"0001000000001", TQuantity::Length, false},
      {"9.99999999999999999999", TQuantity::Latitude, true},
      {"-89.9999", TQuantity::Latitude, true},
      {"89.99999999999999999999", TQuantity::Latitude, true},
      {"90", TQuantity::Latitude, true},
      {"90.0000001", TQuantity::Latitude, false},
      {"-95.5", TQuantity::Latitude, false},
      {"123", TQuantity::Latitude, false},
      {"99.999999999999999999", TQuantity::Longitude, true},
      {"299.99999999999999999", TQuantity::Longitude, true},
      {"-360", TQuantity::Longitude, true},
      {"360.0000001", TQuantity::Longitude, false},
      {"399", TQuantity::Longitude, false},
      {"1000", TQuantity::Longitude, false},
      {"-1000000000.1", TQuantity::Angle, false},
      {"5.5.5", TQuantity::Length, true},  // read as far as it makes a number
  };
  for (const auto& c : cases)
    EXPECT_EQ(PlausibleValueText(c.text, c.quantity), c.plausible) << "[" << c.text << "]";
  // NaN compares false with any limit, so a check that only asks whether a value lies outside the
  // range would let it through.
  EXPECT_FALSE(PlausibleValue(std::numeric_limits<double>::quiet_NaN(), TQuantity::Length));
  // Long texts are cut to 24 characters plus dots, which keeps a damaged field from flooding the
  // warning.
  EXPECT_EQ(ValueTextForMessage(std::string(100, '7')), std::string(24, '7') + "...");
  // The length 4 is given because a plain C string would end at the NUL. The literal is split
  // before the 2, as the hex escape would otherwise take that digit in.
  EXPECT_EQ(ValueTextForMessage(std::string("1\0\x1b" "2", 4)), "12");
}

// Each RW5 key with a quantity, and keys close to them that have none.
TEST(PlausibleValues, Rw5FieldQuantities) {
  using Q = std::optional<TQuantity>;
  // Keys match exactly, in length and in case: "N " with its blank is a length, while "N", "N  "
  // and "la" have no quantity.
  const struct {
    const char* key;
    Q quantity;
  } cases[] = {
      {"N ", TQuantity::Length}, {"E ", TQuantity::Length}, {"EL", TQuantity::Length},
      {"HT", TQuantity::Length}, {"SD", TQuantity::Length}, {"HD", TQuantity::Length},
      {"VD", TQuantity::Length}, {"HI", TQuantity::Length}, {"HR", TQuantity::Length},
      {"MA", TQuantity::Length}, {"AR", TQuantity::Angle},  {"ZE", TQuantity::Angle},
      {"BC", TQuantity::Angle},  {"BR", TQuantity::Angle},  {"AZ", TQuantity::Angle},
      {"DA", TQuantity::Angle},  {"HA", TQuantity::Angle},  {"LA", TQuantity::Latitude},
      {"LN", TQuantity::Longitude},
      {"", std::nullopt},        {"N", std::nullopt},       {"E", std::nullopt},
      {"N  ", std::nullopt},     {"EL ", std::nullopt},     {"PN", std::nullopt},
      {"--", std::nullopt},      {"NE", std::nullopt},      {"EN", std::nullopt},
      {"HS", std::nullopt},      {"SA", std::nullopt},      {"la", std::nullopt},
      {"AH", std::nullopt},      {"ZA", std::nullopt},      {"LB", std::nullopt},
      {"DT", std::nullopt},      {"VA", std::nullopt},      {"MD", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(Rw5FieldQuantity(c.key), c.quantity) << "[" << c.key << "]";
}

// Texts no report line may hold.
void ExpectNoDamage(const TGpsRawReport& engine) {
  for (const std::string& line : engine.ReportSL()) {
    // The long runs of nines and zeros catch huge doubles printed in full, as 1e20 would be. The
    // search is plain and case-sensitive, so a sample job must not bring letters such as "inf"
    // into the report through a name or code.
    for (const char* bad : {"NAN", "nan", "INF", "inf", "999999999999", "000000000000"})
      EXPECT_EQ(line.find(bad), std::string::npos) << bad << " in: " << line;
    // The cast matters where char is signed: bytes from 0x80 up, such as accented letters, would
    // be negative there and wrongly count as control bytes.
    for (const char c : line)
      EXPECT_FALSE(static_cast<unsigned char>(c) < ' ' && c != '\t' && c != '\r' && c != '\n')
          << "control byte " << int{c} << " in: " << line;
  }
}

class ImplausibleValues : public test::TempDirTest {
 protected:
  // The fixed name lets a test add job.crd beside the job as its companion. The returned path is
  // what the warnings are compared with.
  std::string WriteJob(const std::string& text) { return Write("job.rw5", text); }
};

TEST_F(ImplausibleValues, RawFileValuesReadAsMissingWithTheirLine) {
  const std::string job = WriteJob(
      "JB,NMJOB,DT05-14-2024,TM08:12:40\n"
      "GPS,PN101,LA52.124498120117,LN21.031602554812,EL140.1173,--GR\n"
      "--GS,PN101,N 5778538.9047,E 7502165.1873,EL105.8339,--GR\n"
      "GPS,PN102,LA1e308,LN21.031602554812,EL140.1173,--GR\n"
      "--GS,PN102,N 1e20,E 1.8e309,ELnan,--GR\n"
      "GPS,PN103,LA52.124498120117,LN21.031602554812,EL140.1173,--GR\n"
      "--GS,PN103,N 5778538.9047,E 2532930.9461\0\0EL50.8737,EL-INF,--GR\n"s);
  const auto engine = RunReport(job);
  ExpectNoDamage(*engine);
  // The good point is whole; the others keep their names with empty cells.
  EXPECT_NE(RowOf(*engine, "101").find("5778538.905"), std::string::npos);
  const StringList second = Cells(RowOf(*engine, "102"));
  // Six cells are lost: the three plane coordinates, and the three geocentric ones, each of which
  // needs the latitude. Cells does not count empty columns, so the row simply comes out shorter.
  EXPECT_EQ(second.size(), Cells(RowOf(*engine, "101")).size() - 6) << RowOf(*engine, "102");
  // Point 103 keeps its northing although E and EL of the same record are unusable: values go
  // missing one by one, not by record.
  EXPECT_NE(RowOf(*engine, "103").find("5778538.905"), std::string::npos);
  const std::string warning = engine->ImportWarning();
  for (const char* part : {": wiersz 4: LA \"1e308\"", ": wiersz 5: N \"1e20\"",
                           ": wiersz 5: E \"1.8e309\"", ": wiersz 5: EL \"nan\"",
                           ": wiersz 7: E \"2532930.9461EL50.8737\"", ": wiersz 7: EL \"-INF\""})
    EXPECT_NE(warning.find(job + std::string(part)), std::string::npos) << part << "\n" << warning;
  // A second report of the same file tells the same, once.
  engine->GenerateReport();
  // Equality, not a search, is needed here: warnings piling up from the first run would still
  // contain all the expected parts.
  EXPECT_EQ(engine->ImportWarning(), warning);
}

// Figures beyond what a double holds (read as infinity) print as no value.
TEST_F(ImplausibleValues, FiguresBeyondAnyNumberPrintNothing) {
  // 1e400 is above the largest double, about 1.8e308, so both counts overflow when read. The plane
  // height 105.8339 must still appear, rounded to 105.834, which shows that the point itself is
  // kept.
  const auto engine = RunReport(WriteJob(
      "JB,NMJOB,DT05-14-2024,TM08:12:40\n"
      "GPS,PN101,LA52.124498120117,LN21.031602554812,EL140.1173,--GR\n"
      "GQ,PN101,SV1e400,NE-1e400\n"
      "--GS,PN101,N 5778538.9047,E 7502165.1873,EL105.8339,--GR\n"));
  ExpectNoDamage(*engine);
  EXPECT_NE(RowOf(*engine, "101").find("105.834"), std::string::npos);
}

// The other text formats name the lines of their own file; the RW5 records made of them
// hold no value in place of the implausible one.
TEST_F(ImplausibleValues, ConvertedFormatsNameTheirOwnLines) {
  const struct {
    const char* file;
    std::string text;
    std::vector<std::string> named;
  } cases[] = {
      {"job.csv",
       "Name,Code,84Lat,84Lon,84Height,X,Y,Height,HRMS,VRMS,PDOP,Satellites used\\Satellites "
       "Tracked,Ambiguity Solution Type,Time,Antenna Height\n"
       "P1,a,N52.0734567800,E21.0000000000,150.123,1e20,7500000.200,nan,0.01,0.02,1.5,12\\15,"
       "Fixed,2019-06-21 12:34:56,1.800\n"
       "P2,a,N52.0734567800,E21.0000000000,-inf,5780000.100,1.8e309,120.456,0.01,0.02,1.5,"
       "12\\15,Fixed,2019-06-21 12:35:56,1.800\n",
       {": wiersz 2: X \"1e20\"", ": wiersz 2: Height \"nan\"", ": wiersz 3: 84Height \"-inf\"",
        ": wiersz 3: Y \"1.8e309\""}},
      {"job.raw",
       "JOB,NMsurvey.gfd,DT2021-06-15\n"
       "PNT,NMB1,CD,NO5780000.000,ET7500000.000,EL100.000,LT0.9162978572970231,"
       "LN0.3665191429188092,HT130.000,TPGPS_BASE\n"
       "PNT,NM1,CD,NO1e20,ET7500020.000,ELinf,LT0.9162978572970231,LN0.3665191429188092,"
       "HT1e300,TPGPS_POINT\n"
       "GPS,PT1,BSB1,DT2021-06-16,US10:00:00,AH1.8000\n",
       {": wiersz 3: NO \"1e20\"", ": wiersz 3: EL \"inf\"", ": wiersz 3: HT \"1e300\""}},
  };
  for (const auto& c : cases) {
    const std::string path = Write(c.file, c.text);
    const auto engine = RunReport(path);
    ExpectNoDamage(*engine);
    // The path goes in front of each expected part, so a warning that named some other file would
    // not match.
    for (const std::string& part : c.named)
      EXPECT_NE(engine->ImportWarning().find(path + part), std::string::npos)
          << part << "\n" << engine->ImportWarning();
    // BodyLines holds the RW5 records made by the conversion. They are searched directly, since a
    // run of nines put there for a missing value need not show in the report.
    for (std::string_view line : *engine->BodyLines)
      if (StartsWith(line, "GS,")) EXPECT_EQ(line.find("999999"), std::string::npos) << line;
  }
}

TEST_F(ImplausibleValues, TotalStationObservationsGiveNoNan) {
  // Bad values sit in the BK and BD records as well as in the shots, because trouble there could
  // spread to later points. Infinity gives NaN in a sine or cosine, and 1e308 is finite but
  // overflows once squared.
  const std::string job = WriteJob(
      "JB,NMTS,DT06-03-2024,TM09:15:00\n"
      "MO,AD0,UN2,SF1.00000000,EC0,EO0.0,AU1\n"
      "SP,PN500,N 5778600.0000,E 7502100.0000,EL106.0000,--BOLT\n"
      "OC,OP101,N 5778538.9047,E 7502165.1873,EL105.834,--GR\n"
      "LS,HI1.550,HR1.800\n"
      "BK,OP101,BP500,BS0.0000,BC1e300\n"
      "BD,OP101,FP500,AR0.0000,ZE99.8500,SD1e308,--BOLT\n"
      "SS,OP101,FP201,AR1e300,ZE1e300,SD1e308,--FENCE\n"
      "SS,OP101,FP202,AR120.5000,ZEinf,SD18.125,--TREE\n");
  const auto engine = RunReport(job);
  ExpectNoDamage(*engine);
  // The point list holds numbers, not text, so the scan of the report lines cannot vouch for it. A
  // missing height is allowed; one that is present must be finite.
  for (const tsppoint& p : engine->sppointlist()) {
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.nr.view();
    EXPECT_TRUE(!p.h || std::isfinite(*p.h)) << p.nr.view();
  }
  for (const char* part : {": wiersz 7: SD \"1e308\"", ": wiersz 8: AR \"1e300\"",
                           ": wiersz 9: ZE \"inf\""})
    EXPECT_NE(engine->ImportWarning().find(part), std::string::npos)
        << part << "\n" << engine->ImportWarning();
}

TEST_F(ImplausibleValues, CrdRecordsWithoutPlausibleValuesAreNotUsed) {
  const std::string job = WriteJob(
      "JB,NMJOB,DT05-14-2024,TM08:12:40\n"
      "--SurvCE Version 6.11\n"
      "GPS,PN1,LA52.124498120117,LN21.031602554812,EL140.1173,--GR\n"
      "--GS,PN1,N 100,E 200,EL10,--GR\n"
      "GPS,PN2,LA52.124498120117,LN21.031602554812,EL140.1173,--GR\n"
      "--GS,PN2,N 101,E 201,EL11,--GR\n"
      "GPS,PN3,LA52.124498120117,LN21.031602554812,EL140.1173,--GR\n"
      "--GS,PN3,N 102,E 202,EL12,--GR\n"
      "GPS,PN4,LA52.124498120117,LN21.031602554812,EL140.1173,--GR\n"
      "--GS,PN4,N 103,E 203,EL13,--GR\n");
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // Each of the first three records has a single bad value, in x, y and h in turn, which shows
  // that one is enough to drop the whole record. Record 4 is sound and proves that the file is
  // read at all.
  const std::vector<TCrdPoint> points = {
      {"1", nan, 1, 2}, {"2", 1, inf, 2}, {"3", 1, 2, 1e308}, {"4", 5000, 6000, 70}};
  std::string bytes(kCrdHeaderSize, 'H');
  for (const TCrdPoint& p : points) {
    // The zero fill pads whatever is not set below. Coordinates are stored as raw doubles, so NaN
    // and infinity are real bit patterns here, not words. The name is copied unclipped at offset
    // 56 and must fit in the rest of the record.
    std::string record(kCrdRecordSize, '\0');
    std::memcpy(&record[0], &p.x, 8);
    std::memcpy(&record[8], &p.y, 8);
    std::memcpy(&record[16], &p.h, 8);
    std::memcpy(&record[56], p.name.data(), p.name.size());
    bytes += record;
  }
  const std::string crd = Write("job.crd", bytes);
  const auto engine = RunReport(job);
  ExpectNoDamage(*engine);
  // Cell 4 is the first plane coordinate, after the name and three geocentric values, as these
  // rows have no time or solution. The job gives point n a northing of 99 + n, so point 3 must
  // show 102.000.
  for (const char* name : {"1", "2", "3"})  // the raw file's own coordinates
    EXPECT_EQ(Cells(RowOf(*engine, name))[4], std::to_string(99 + std::stoi(name)) + ".000")
        << RowOf(*engine, name);
  EXPECT_EQ(Cells(RowOf(*engine, "4"))[4], "5000.000");
  // A binary file has no lines, so the warning gives the record number counted from 1, then the
  // point name, the field and the value.
  for (const char* part : {": rekord 1: 1 x \"NAN\"", ": rekord 2: 2 y \"INF\"",
                           ": rekord 3: 3 h \"1E308\""})
    EXPECT_NE(engine->ImportWarning().find(crd + part), std::string::npos)
        << part << "\n" << engine->ImportWarning();
}

TEST_F(ImplausibleValues, AntennaTableHeightsBeyondAnyAntennaAreAnError) {
  const std::string table = Write("antenna.txt", "1.8,1,2\n1e308,3,4\n");
  try {
    LoadAntennaHeightTable(table);
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(table + ": line 2: the antenna height \"1e308\""),
              std::string::npos)
        << e.what();
  }
}

// NUL, escape and the other control bytes of a raw file are no text: the report leaves them
// out, in plain text and in HTML. Tabs stay, as template layouts use them.
TEST_F(ImplausibleValues, ControlBytesNeverReachTheReport) {
  // Only the control bytes themselves go: the escape byte is dropped, but the "[31m" after it is
  // ordinary text and stays. When editing, keep a character that is no hex digit after each \x
  // escape, or it becomes part of the escape.
  const std::string job = WriteJob(
      "JB,NMJ\0O\x1b[31mB,DT05-14-2024,TM08:12:40\n"
      "GPS,PN1\x01\x7f,LA52.124498120117,LN21.031602554812,EL140.1173,--GR\n"
      "--GS,PN1\x01\x7f,N 5778538.9047,E 7502165.1873,EL105.8339,--A\x1b\x08Z\tT\n"s);
  for (const bool html : {false, true}) {
    const auto engine = RunReport(job, [html](TGpsRawReport& r) {
      r.Options.style.html = html;
      // Two tabs are followed, from different sources: this one comes from the template, the other
      // from the code of the point, where the escape and backspace next to it must vanish.
      r.Options.templateLines = {"head\tend", "$REPORT"};
    });
    ExpectNoDamage(*engine);
    const std::string text = test::Joined(engine->ReportSL());
    EXPECT_NE(text.find("JO[31mB"), std::string::npos) << text;
    EXPECT_NE(text.find("AZ\tT"), std::string::npos) << text;
    EXPECT_NE(text.find("\tend"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace kelvano

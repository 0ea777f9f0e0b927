/*
 * Reads, writes and searches projection files in two text formats. The file name passed to
 * SetProjectionsDatabasePath picks the format and its separator, so it has to be set before
 * anything else. Each line is parsed on its own into a record or nothing, which lets a damaged
 * line drop out without harming its neighbours. Look-ups return the first line that fits, so the
 * order of lines in the file decides between duplicates and overlapping boxes.
 */
#include "geodesy/projections_reader_writer.h"

#include <gtest/gtest.h>

#include "geodesy/projection_test_support.h"

namespace kelvano {
namespace {

using test::kCsvHeader;
using test::TempFolder;
using test::WriteLines;

TEST(ProjectionsReaderWriter, VersionFollowsFileName) {
  struct Case {
    std::string path;
    int version;
    char separator;
  };
  // The whole file name counts, not the extension: projections.txt and other.csv both give version
  // 0, which has no separator.
  const Case cases[] = {
      {"/x/proj.txt", 1, ' '},
      {"/x/Projections.csv", 2, ','},
      {"/x/projections.txt", 0, '\0'},
      {"/x/other.csv", 0, '\0'},
      {"", 0, '\0'},
  };
  for (const auto& c : cases) {
    TProjectionsReaderWriter rw;
    rw.SetProjectionsDatabasePath(c.path);
    EXPECT_EQ(rw.DatabaseFileVersion(), c.version) << c.path;
    EXPECT_EQ(rw.Separator(), c.separator) << c.path;
  }
}

TEST(ProjectionsReaderWriter, ParsesVersion2Line) {
  // The limits come as N and E of the lower corner, then N and E of the upper one. Swapping two of
  // them would still parse, so each is checked by value. The quotes keep the commas of towgs84
  // inside one field.
  auto d = ParseProjectionLine(
      "2000/6,1,2177,PL,5400000,6390000,6200000,6610000,\"+proj=tmerc +towgs84=0,0,0\",k=v", 2);
  ASSERT_TRUE(d);
  EXPECT_TRUE(d->Enabled);
  EXPECT_EQ(d->Name, "2000/6");
  EXPECT_EQ(d->EPSGcode, 2177);
  EXPECT_EQ(d->Countries, "PL");
  EXPECT_DOUBLE_EQ(d->MinProjectedN, 5400000);
  EXPECT_DOUBLE_EQ(d->MinProjectedE, 6390000);
  EXPECT_DOUBLE_EQ(d->MaxProjectedN, 6200000);
  EXPECT_DOUBLE_EQ(d->MaxProjectedE, 6610000);
  EXPECT_EQ(d->Proj4definition, "+proj=tmerc +towgs84=0,0,0");
  EXPECT_EQ(d->CustomParams, "k=v");

  // Anything but "1" is disabled; a code that is not a number is 0; "," is a decimal point
  // only inside quotes.
  auto e = ParseProjectionLine("X,yes,abc,,\"1,5\",2,3,4,,", 2);
  ASSERT_TRUE(e);
  EXPECT_FALSE(e->Enabled);
  EXPECT_EQ(e->EPSGcode, 0);
  EXPECT_DOUBLE_EQ(e->MinProjectedN, 1.5);
}

TEST(ProjectionsReaderWriter, ParsesVersion1Line) {
  // Version 1 has no columns for state and countries, so both travel in the name: a leading #
  // means disabled, and the text after | lists the countries. A run of spaces or a tab is one
  // separator, and the code follows the limits.
  auto d = ParseProjectionLine(
      "\"#2000/6 |  PL, DE\"   5400000  6390000 6200000\t6610000 2177 \"+proj=tmerc +k=1\" a=b", 1);
  ASSERT_TRUE(d);
  EXPECT_FALSE(d->Enabled);
  EXPECT_EQ(d->Name, "2000/6");
  EXPECT_EQ(d->Countries, "PL, DE");
  EXPECT_DOUBLE_EQ(d->MaxProjectedE, 6610000);
  EXPECT_EQ(d->EPSGcode, 2177);
  EXPECT_EQ(d->Proj4definition, "+proj=tmerc +k=1");
  EXPECT_EQ(d->CustomParams, "a=b");

  // Seven fields are enough in this version. Without # and | the projection is enabled and has no
  // countries, and the missing eighth field reads as empty parameters.
  auto e = ParseProjectionLine("1992 1 2 3 4 2180 \"+proj=tmerc\"", 1);
  ASSERT_TRUE(e);
  EXPECT_TRUE(e->Enabled);
  EXPECT_EQ(e->Name, "1992");
  EXPECT_EQ(e->Countries, "");
  EXPECT_EQ(e->CustomParams, "");
}

TEST(ProjectionsReaderWriter, UnreadableLinesGiveNothing) {
  // Version 2 needs ten fields, so a row ending in a comma is complete with an empty last one. A
  // limit must be a finite number: nan would make every comparison with the box false, and 1e999
  // is beyond the range of a double.
  const std::pair<std::string, int> lines[] = {
      {"", 2},
      {"a,1,2,PL,1,2,3,4,def", 2},        // nine fields
      {"a,1,2,PL,x,2,3,4,def,", 2},        // limit is not a number
      {"a,1,2,PL,1,2,nan,4,def,", 2},      // not finite
      {"a,1,2,PL,1,2,3,1e999,def,", 2},    // overflows
      {"a 1 2 3 4 2180", 1},               // six fields
      {"a 1 2 three 4 2180 \"def\"", 1},   // limit is not a number
      {"whatever", 0},
  };
  for (const auto& [line, version] : lines) {
    EXPECT_FALSE(ParseProjectionLine(line, version)) << line;
  }
}

// An empty limit reads as 0 like every empty number, so the projection is still found by
// name and survives a rewrite of the file.
TEST(ProjectionsReaderWriter, EmptyLimitsReadAsZero) {
  // In version 1 an empty field has to be written as a pair of quotes, since a run of spaces would
  // merge into one separator and shift the later fields.
  const std::pair<std::string, int> lines[] = {
      {"a,1,2180,PL,1,,3,4,def,", 2},
      {"a 1 \"\" 3 4 2180 \"def\"", 1},
  };
  for (const auto& [line, version] : lines) {
    auto d = ParseProjectionLine(line, version);
    ASSERT_TRUE(d) << line;
    EXPECT_EQ(d->Name, "a");
    EXPECT_EQ(d->MinProjectedN, 1);
    EXPECT_EQ(d->MinProjectedE, 0);
    EXPECT_EQ(d->MaxProjectedN, 3);
    EXPECT_EQ(d->EPSGcode, 2180);
  }
}

TEST(ProjectionsReaderWriter, Version2RoundTripKeepsCommasInNames) {
  TempFolder dir;
  TProjectionsReaderWriter rw;
  rw.SetProjectionsDatabasePath((dir.path() / "Projections.csv").string());
  TProjectionData a;
  a.Name = "Zone 1, north";
  a.Enabled = true;
  a.EPSGcode = 1234;
  a.Countries = "PL,CZ";
  a.MinProjectedN = -12.5;
  a.MinProjectedE = 0.125;
  // Needs nine significant digits. Written with the six that streams use by default it would come
  // back as 6123460.
  a.MaxProjectedN = 6123456.75;
  a.MaxProjectedE = 1e7;
  a.Proj4definition = "+proj=tmerc +towgs84=1,2,3";
  a.CustomParams = "gridshift=x,y.gsb";
  TProjectionData b;
  b.Name = "Zażółć";
  std::vector<TProjection> list = {TProjection(a), TProjection(b)};
  rw.WriteDatabase(list);

  std::string text = test::ReadAll(dir.path() / "Projections.csv");
  EXPECT_EQ(text.rfind(std::string(kCsvHeader) + "\r\n", 0), 0u);
  // Fields with a comma are quoted, while plain ones such as the code stay bare.
  EXPECT_NE(text.find("\"Zone 1, north\",1,1234,\"PL,CZ\","), std::string::npos);

  std::vector<TProjection> back;
  rw.ReadDatabaase(back);
  ASSERT_EQ(back.size(), 2u);
  const TProjectionData& r = back[0].Data;
  EXPECT_EQ(r.Name, a.Name);
  EXPECT_EQ(r.Enabled, a.Enabled);
  EXPECT_EQ(r.EPSGcode, a.EPSGcode);
  EXPECT_EQ(r.Countries, a.Countries);
  // Exact equality is intended: writing and reading a limit must not change it.
  EXPECT_EQ(r.MinProjectedN, a.MinProjectedN);
  EXPECT_EQ(r.MinProjectedE, a.MinProjectedE);
  EXPECT_EQ(r.MaxProjectedN, a.MaxProjectedN);
  EXPECT_EQ(r.MaxProjectedE, a.MaxProjectedE);
  EXPECT_EQ(r.Proj4definition, a.Proj4definition);
  EXPECT_EQ(r.CustomParams, a.CustomParams);
  EXPECT_EQ(back[1].Data.Name, "Zażółć");  // UTF-8 kept as UTF-8
  EXPECT_FALSE(back[1].Data.Enabled);
}

TEST(ProjectionsReaderWriter, Version1RoundTripSplitsNameAndCountries) {
  TempFolder dir;
  TProjectionsReaderWriter rw;
  rw.SetProjectionsDatabasePath((dir.path() / "proj.txt").string());
  TProjectionData a;
  a.Name = "2000/7";
  a.Countries = "PL";
  a.Enabled = false;
  a.MinProjectedN = 1;
  a.MinProjectedE = 2;
  a.MaxProjectedN = 3;
  a.MaxProjectedE = 4;
  a.EPSGcode = 2178;
  a.Proj4definition = "+proj=tmerc +lon_0=21";
  TProjectionData b = a;
  b.Name = "UTM";
  b.Countries = "";
  b.Enabled = true;
  // An empty definition must still hold its place in the line, or the custom parameters after it
  // would be read as the definition.
  b.Proj4definition = "";
  // The space is also the separator of this format, so the value survives only if it is written in
  // quotes.
  b.CustomParams = "k=a b";
  rw.WriteDatabase({TProjection(a), TProjection(b)});

  std::string text = test::ReadAll(dir.path() / "proj.txt");
  // The match at position 0 shows that this format has no header line. With empty custom
  // parameters the line ends after the definition.
  EXPECT_EQ(text.rfind("\"#2000/7 | PL\" 1 2 3 4 2178 \"+proj=tmerc +lon_0=21\"\r\n", 0), 0u)
      << text;

  std::vector<TProjection> back;
  rw.ReadDatabaase(back);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].Data.Name, "2000/7");
  EXPECT_EQ(back[0].Data.Countries, "PL");
  EXPECT_FALSE(back[0].Data.Enabled);
  EXPECT_EQ(back[0].Data.Proj4definition, a.Proj4definition);
  EXPECT_EQ(back[1].Data.Name, "UTM");
  EXPECT_TRUE(back[1].Data.Enabled);
  EXPECT_EQ(back[1].Data.Proj4definition, "");
  EXPECT_EQ(back[1].Data.CustomParams, "k=a b");
}

class RecognitionFile : public ::testing::Test {
 protected:
  // Off and First share a box, Second overlaps its upper corner, and a second First lies apart
  // with another code. Together they cover disabled lines, overlaps and repeated names.
  void SetUp() override {
    WriteLines(dir_.path() / "Projections.csv",
               {kCsvHeader,
                "Off,0,100,PL,0,0,1000,1000,,",
                "First,1,101,PL,0,0,1000,1000,,",
                "Second,1,102,PL,500,500,2000,2000,,",
                "First,1,103,PL,5000,5000,6000,6000,,"});
    rw_.SetProjectionsDatabasePath((dir_.path() / "Projections.csv").string());
  }
  TempFolder dir_;
  TProjectionsReaderWriter rw_;
};

TEST_F(RecognitionFile, FirstEnabledBoxInFileOrderStrictlyInside) {
  struct Case {
    double n, e;
    std::string name;
  };
  // For (1000, 700) the northing equals the upper limit of First, which excludes it, while Second
  // holds it because 1000 and 700 both lie between 500 and 2000.
  const Case cases[] = {
      {10, 10, "First"},        // "Off" holds it too but is disabled
      {700, 700, "First"},      // both boxes hold it: the earlier line wins
      {1500, 1500, "Second"},
      {1000, 700, "Second"},    // on First's limit
      {0, 10, ""},              // on the limit of every box that could hold it
      {2000, 1500, ""},
      {3000, 3000, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rw_.GetProjectionDataByProjectedNE(c.n, c.e).Name, c.name) << c.n << " " << c.e;
  }
}

TEST_F(RecognitionFile, LookUpsByNameAndCodeIncludeDisabledLines) {
  EXPECT_EQ(rw_.GetProjectionDataByName("Off").EPSGcode, 100);
  EXPECT_EQ(rw_.GetProjectionDataByEPSG(100).Name, "Off");
  EXPECT_EQ(rw_.GetProjectionDataByName("First").EPSGcode, 101);  // first line of that name
  EXPECT_EQ(rw_.GetProjectionDataByEPSG(103).Name, "First");
  // Either match is enough and the lines are tried in order. Off has code 100 on the first line,
  // so it is returned before the line named Second is reached.
  EXPECT_EQ(rw_.GetProjectionDataByNameOrEPSG("Second", 100).Name, "Off");  // earlier line
  EXPECT_EQ(rw_.GetProjectionDataByNameOrEPSG("Nope", 102).Name, "Second");
  EXPECT_EQ(rw_.GetProjectionDataByName("Nope").Name, "");
  // An empty name and code 0 mean no value and match nothing.
  EXPECT_EQ(rw_.GetProjectionDataByName("").Name, "");
  EXPECT_EQ(rw_.GetProjectionDataByEPSG(0).Name, "");
  EXPECT_EQ(rw_.GetProjectionDataByName("NAME").Name, "");  // the header is no projection
}

TEST(ProjectionsReaderWriter, DamagedFilesSkipBadLinesOnly) {
  TempFolder dir;
  // Ten mebibytes of digits, used as a limit, as a whole line and as part of a name, so that
  // neither the line nor a field can rely on a fixed size.
  const std::string huge(10 * 1024 * 1024, '9');
  WriteLines(dir.path() / "Projections.csv",
             {"Good1,1,1,PL,0,0,10,10,,",  // no header: the first line is a projection
              "Short,1,2,PL,0,0",
              "BadNumber,1,3,PL,0,zero,10,10,,",
              "HugeNumber,1,4,PL,0,0,10," + huge + ",,",
              huge,
              "H" + huge + ",1,4,PL,0,0,10,10,,",
              "\"Unclosed,1,5,PL,0,0,10,10,,",
              "",
              "Good2,1,6,PL,20,20,30,30,,"});
  TProjectionsReaderWriter rw;
  rw.SetProjectionsDatabasePath((dir.path() / "Projections.csv").string());
  std::vector<TProjection> list;
  rw.ReadDatabaase(list);
  std::vector<std::string> names;
  for (const auto& p : list) names.push_back(p.Data.Name);
  // A limit that overflows is no number; a long name is still a name.
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "Good1");
  // One more than the digits, for the H in front: the name isn't cut.
  EXPECT_EQ(names[1].size(), huge.size() + 1);
  // The open quote swallows the rest of its own line only. If it ran on over the line end, this
  // last projection would be lost.
  EXPECT_EQ(names[2], "Good2");
  // A look-up by coordinates must get past the same damaged lines as the full read.
  EXPECT_EQ(rw.GetProjectionDataByProjectedNE(25, 25).Name, "Good2");
}

TEST(ProjectionsReaderWriter, MissingFileAndUnknownVersionReadAndWriteNothing) {
  TempFolder dir;
  TProjectionsReaderWriter rw;
  rw.SetProjectionsDatabasePath((dir.path() / "Projections.csv").string());
  std::vector<TProjection> list;
  rw.ReadDatabaase(list);
  EXPECT_TRUE(list.empty());
  EXPECT_EQ(rw.GetProjectionDataByProjectedNE(1, 1).Name, "");

  // The content is valid for version 2, so it is the file name alone that keeps it from being
  // read.
  WriteLines(dir.path() / "other.csv", {kCsvHeader, "A,1,1,PL,0,0,10,10,,"});
  rw.SetProjectionsDatabasePath((dir.path() / "other.csv").string());
  rw.ReadDatabaase(list);
  EXPECT_TRUE(list.empty());
  rw.SetProjectionsDatabasePath((dir.path() / "new.csv").string());
  rw.WriteDatabase({TProjection()});
  // With an unknown format nothing is written, not even an empty file.
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "new.csv"));
}

}  // namespace
}  // namespace kelvano

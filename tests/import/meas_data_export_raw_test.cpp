/*
 * Checks the RW5 records that WriteRW5Lines makes from a TMeasData, and that WriteRW5LinesSpooled
 * gives the same lines or declines. Tests fill the list with Add and AddRover in the order the
 * points are to be written, then look at the whole output of Write or, through WithPrefix, at one
 * kind of record. The writer remembers the current base, the latest date, the elevation mask and
 * the antenna height, so the lines of a point depend on the points before it. It also changes its
 * input: a base without a time is given one.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "import/meas_data_export_raw.h"

namespace kelvano {
namespace {

// A TDateTime counts days from 30 December 1899, with the time of day as the fraction: kJune3 +
// 0.25 is 06:00 on 3 June. Zero stands for no time.
const TDateTime kJune3 = 44350;  // 3 June 2021
const TDateTime kJune4 = 44351;

// The list takes over the point, so the returned reference is good only as long as d is. The type
// is a plain int so that a test can also pass a number outside the named kinds.
TMeasPoint& Add(TMeasData& d, const std::string& name, int type, TDateTime time = 0) {
  auto p = std::make_unique<TMeasPoint>();
  p->name = name;
  p->sourceType = static_cast<std::uint8_t>(type);
  p->time = time;
  return *d.Append(std::move(p));
}

// A rover refers to its base by name only. The name may be empty or match no base in the list, and
// tests use both.
TMeasPoint& AddRover(TMeasData& d, const std::string& name, const std::string& base,
                     TDateTime time = 0) {
  TMeasPoint& p = Add(d, name, kMeasRover, time);
  p.baseName = base;
  return p;
}

StringList Write(TMeasData& d) {
  // The line already present must be gone afterwards; comparisons of the whole output would show
  // it if the writer appended.
  TTextLines lines{"old content"};
  WriteRW5Lines(d, lines);
  return lines.ToStrings();
}

std::vector<std::string> WithPrefix(const StringList& lines, const std::string& prefix) {
  std::vector<std::string> out;
  for (const auto& l : lines) {
    // Searching backwards from position 0 can match only at the start of the line.
    if (l.rfind(prefix, 0) == 0) out.push_back(l);
  }
  return out;
}

TEST(WriteRW5Lines, EmptyListGivesTheThreeHeaderLines) {
  TMeasData d;
  EXPECT_EQ(Write(d), (StringList{"JB,NM,DT12-30-1899", "CS,CO3,ZGPolska,ZN,DNWGS84", "VA,PV3,GN"}));
  d.JBNM = "site12";
  d.CSNM = "2000/7";
  d.VAGN = "PL-geoid-2011";
  // The fraction, 18:00, has no place in the JB line, which holds the date alone.
  d.JBDT = kJune3 + 0.75;
  EXPECT_EQ(Write(d), (StringList{"JB,NMsite12,DT06-03-2021", "CS,CO3,ZGPolska,ZN2000/7,DNWGS84",
                                  "VA,PV3,GNPL-geoid-2011"}));
}

TEST(WriteRW5Lines, MeasuredPointWritesItsRecordsInOrder) {
  TMeasData d;
  d.JBDT = kJune3;
  TMeasPoint& base = Add(d, "B1", kMeasBase, kJune3 + 0.25);
  // Degrees here are decimal, while the records hold degrees, minutes and seconds: 52.5 becomes
  // 52.3000 (52° 30') and 21.25 becomes 21.1500.
  base.lat = 52.5;
  base.lon = 21.25;
  base.eh = 120.1234;
  TMeasPoint& p = AddRover(d, "7", "B1", kJune3 + (10 * 3600 + 41 * 60 + 7) / 86400.0);
  p.code = "pole";
  p.AdditionalRaw = "EQ,DCROVER,VO0.0630\r\n--note";
  p.x = 5712345.1234;
  p.y = 6543210.5678;
  p.h = 101.2345;
  p.lat = 52.5;
  p.lon = 21.25;
  p.eh = 140.5;
  // These are floats, yet the EP line must show 0.019000 and 0.025000 at six decimals.
  p.mp = 0.019f;
  p.mh = 0.025f;
  p.EMA = 13;
  p.hAnt = 1.8;
  p.PDOP = 1.5;
  p.SAT = 14;
  p.EP = 5;
  p.fixName = "Fix";
  // The base block precedes the lines of the first rover that uses it, and AdditionalRaw is split
  // at its CR LF ahead of that rover's own records. There is no JB,DT line because the point has
  // the date of the header.
  StringList expected{
      "JB,NM,DT06-03-2021",
      "CS,CO3,ZGPolska,ZN,DNWGS84",
      "VA,PV3,GN",
      "RG,BT06:00:00",
      "BP,PNB1,LA52.3000000000000,LN21.1500000000000,HT120.123,SG0",
      "EQ,DCROVER,VO0.0630",
      "--note",
      "RG,EM13",
      "AH,DCROVER,MA1.8000",
      "EP,TM10:41:07,LA52.3000000000000,LN21.1500000000000,HT140.500,RH0.019000,RV0.025000,DH,DV,GM10,CL1",
      "GQ,DCROVER,SV14,PD1.500000,NE5",
      "GS,PN7,N 5712345.123,E 6543210.568,EL101.234,--pole",
  };
  EXPECT_EQ(Write(d), expected);
}

TEST(WriteRW5Lines, StoredPointIsOneSpRecord) {
  TMeasData d;
  TMeasPoint& p = Add(d, "200", kMeasStored);
  p.x = 500;
  p.y = 300;
  p.h = -0.0004;  // never a negative zero
  p.code = "ST";
  StringList lines = Write(d);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[3], "SP,PN200,N 500.000,E 300.000,EL0.000,--ST");
}

TEST(WriteRW5Lines, NegativeTinyHeightHasNoMinusSign) {
  TMeasData d;
  TMeasPoint& p = AddRover(d, "1", "");
  // Rounded to three decimals this is zero, which ordinary formatting would print as -0.000.
  p.h = -0.0004;
  p.eh = -0.0004;
  StringList lines = Write(d);
  EXPECT_EQ(lines.back(), "GS,PN1,N 0.000,E 0.000,EL0.000,--");
  EXPECT_NE(WithPrefix(lines, "EP,")[0].find(",HT0.000,"), std::string::npos);
}

TEST(WriteRW5Lines, RoverWithoutTimeWritesMidnightAndNoDateLine) {
  TMeasData d;
  AddRover(d, "1", "");
  StringList lines = Write(d);
  EXPECT_TRUE(WithPrefix(lines, "JB,DT").empty());
  ASSERT_EQ(WithPrefix(lines, "EP,").size(), 1u);
  EXPECT_EQ(WithPrefix(lines, "EP,")[0].rfind("EP,TM00:00:00,", 0), 0u);
}

TEST(WriteRW5Lines, DateLinesOnlyMoveForward) {
  TMeasData d;
  // Only a date later than the last one written gives a line: a is on the header's day, b moves on
  // to 4 June, c falls back to 3 June and adds nothing, and the hidden point moves on to 6 June.
  d.JBDT = kJune3 + 0.4;
  AddRover(d, "a", "", kJune3 + 0.5);
  AddRover(d, "b", "", kJune4 + 0.1);
  AddRover(d, "c", "", kJune3 + 0.6);
  Add(d, "hidden", kMeasHidden, kJune4 + 2);  // a date line is the only thing other kinds write
  StringList lines = Write(d);
  EXPECT_EQ(WithPrefix(lines, "JB,DT"), (std::vector<std::string>{"JB,DT06-04-2021", "JB,DT06-06-2021"}));
  // The 4 June line stands right before the first point of that day.
  auto it = std::find(lines.begin(), lines.end(), "JB,DT06-04-2021");
  ASSERT_NE(it, lines.end());
  EXPECT_EQ((it + 1)->rfind("EP,", 0), 0u);  // same antenna height: no AH line
  EXPECT_EQ(lines.back(), "JB,DT06-06-2021");
}

TEST(WriteRW5Lines, OneBaseBlockPerChangeOfBase) {
  struct Case {
    std::vector<std::string> roverBases;
    std::vector<std::string> expectedBlocks;
  };
  // The block depends on the previous rover's base name, not on the last block written. In the
  // third case the unknown base writes nothing itself but still ends the run of A, so A is written
  // again.
  const Case cases[] = {
      {{"A", "A", "A"}, {"BP,PNA"}},
      {{"A", "B", "A"}, {"BP,PNA", "BP,PNB", "BP,PNA"}},
      {{"A", "missing", "missing", "A"}, {"BP,PNA", "BP,PNA"}},
      {{"", "A"}, {"BP,PNA"}},
  };
  for (const Case& c : cases) {
    TMeasData d;
    // Bases have times of their own here, so the first Write below leaves them as they are and the
    // second sees the same list.
    Add(d, "A", kMeasBase, 1.5);
    Add(d, "B", kMeasBase, 2.5);
    Add(d, "missing", kMeasStored);  // a point of that name that is not a base does not count
    int n = 0;
    for (const auto& b : c.roverBases) AddRover(d, "r" + std::to_string(n++), b);
    std::vector<std::string> blocks;
    // The search starts behind "BP,", so the cut keeps the name: "BP,PNA,LA..." becomes "BP,PNA".
    for (const auto& l : WithPrefix(Write(d), "BP,")) blocks.push_back(l.substr(0, l.find(',', 3)));
    EXPECT_EQ(blocks, c.expectedBlocks) << "rovers: " << c.roverBases.size();
    EXPECT_EQ(WithPrefix(Write(d), "RG,BT").size(), c.expectedBlocks.size());
  }
}

TEST(WriteRW5Lines, BaseWithoutTimeTakesTheFirstRoversTime) {
  TMeasData d;
  Add(d, "A", kMeasBase);
  Add(d, "B", kMeasBase, kJune3 + 0.5);
  AddRover(d, "1", "A", kJune3 + 0.25);
  AddRover(d, "2", "B", kJune3 + 0.3);
  AddRover(d, "3", "A", kJune3 + 0.75);
  StringList lines = Write(d);
  // A takes 06:00 from rover 1 and keeps it, so its second block shows 06:00 again although rover
  // 3 was measured at 18:00. B keeps its own 12:00.
  EXPECT_EQ(WithPrefix(lines, "RG,BT"),
            (std::vector<std::string>{"RG,BT06:00:00", "RG,BT12:00:00", "RG,BT06:00:00"}));
  EXPECT_EQ(d.MeasPointList[0]->time, kJune3 + 0.25);  // the base record itself changed
  EXPECT_EQ(d.MeasPointList[1]->time, kJune3 + 0.5);
}

TEST(WriteRW5Lines, ElevationMaskAndAntennaHeightOnlyOnChange) {
  TMeasData d;
  // A mask of -1 means none: it writes nothing and does not reset the remembered value, so the
  // last 15 is no change. The antenna height is different at the start, where even 0 is written
  // for the first point; after that 1.5 and 2 each appear once.
  const std::pair<int, double> points[] = {{-1, 0}, {13, 0}, {13, 1.5}, {15, 1.5}, {-1, 1.5}, {15, 2}};
  for (const auto& [mask, height] : points) {
    TMeasPoint& p = AddRover(d, "p", "");
    p.EMA = mask;
    p.hAnt = height;
  }
  StringList lines = Write(d);
  EXPECT_EQ(WithPrefix(lines, "RG,EM"), (std::vector<std::string>{"RG,EM13", "RG,EM15"}));
  EXPECT_EQ(WithPrefix(lines, "AH,"), (std::vector<std::string>{"AH,DCROVER,MA0.0000", "AH,DCROVER,MA1.5000",
                                                                 "AH,DCROVER,MA2.0000"}));
}

TEST(WriteRW5Lines, SolutionCodeFromFixName) {
  // A name containing "fix" in either case gives GM10; the others, the empty one included, give
  // GM0.
  const std::pair<const char*, const char*> cases[] = {
      {"RTK Fixed", ",GM10,"}, {"fix", ",GM10,"}, {"Fix", ",GM10,"},
      {"Float", ",GM0,"},      {"Auto", ",GM0,"},  {"", ",GM0,"},
  };
  for (const auto& [fix, code] : cases) {
    TMeasData d;
    AddRover(d, "1", "").fixName = fix;
    auto ep = WithPrefix(Write(d), "EP,");
    ASSERT_EQ(ep.size(), 1u);
    EXPECT_NE(ep[0].find(code), std::string::npos) << fix << ": " << ep[0];
  }
}

TEST(WriteRW5Lines, BaseAndHiddenPointsWriteNothingOfTheirOwn) {
  TMeasData d;
  Add(d, "A", kMeasBase);
  Add(d, "cal", kMeasHidden);
  Add(d, "odd", 7);
  // Only the header lines remain. A base appears in the output through a rover that names it, and
  // here there is none.
  EXPECT_EQ(Write(d).size(), 3u);
}

TEST(WriteRW5Lines, DamagedTimesAreWrittenAsNoTime) {
  TMeasData d;
  // A finite number, but far outside the calendar, so a check for NaN or infinity alone would let
  // it through. The header falls back to day zero, and the damaged rover times below must not
  // count as later dates either.
  d.JBDT = 1e300;
  AddRover(d, "1", "", std::numeric_limits<double>::quiet_NaN());
  AddRover(d, "2", "", -1e12);
  StringList lines = Write(d);
  EXPECT_EQ(lines[0], "JB,NM,DT12-30-1899");
  EXPECT_EQ(WithPrefix(lines, "EP,TM00:00:00,").size(), 2u);
  EXPECT_TRUE(WithPrefix(lines, "JB,DT").empty());
}

TEST(WriteRW5LinesSpooled, GivesTheLinesWrittenInMemory) {
  TMeasData d;
  d.JBNM = "site12";
  d.JBDT = kJune3;
  Add(d, "A", kMeasBase, kJune3).ownGridKnown = true;
  for (int i = 0; i < 3000; ++i) {
    // Steps of 1/2000 day pass midnight at i = 2000, the antenna height changes with each point
    // and the mask changes at i = 100, so the remembered values are put to use along the way.
    TMeasPoint& p = AddRover(d, std::to_string(i), "A", kJune3 + i / 2000.0);
    p.code = "kod";
    p.hAnt = 1.5 + i % 3;
    p.EMA = i < 100 ? 10 : 15;
  }
  AddRover(d, "raw", "A", kJune4).AdditionalRaw = "--note\r\n--second";
  const std::optional<TTextLines> spooled = WriteRW5LinesSpooled(d);
  ASSERT_TRUE(spooled.has_value());
  EXPECT_EQ(spooled->ToStrings(), Write(d));
}

TEST(WriteRW5LinesSpooled, ValuesWithLineBreaksAreLeftToTheListInMemory) {
  // A file would read such a value back as two lines; the list keeps it one line.
  for (const std::string name : {"a\nb", "a\rb"}) {
    TMeasData d;
    AddRover(d, name, "");
    // An empty result tells the caller to use WriteRW5Lines instead.
    EXPECT_FALSE(WriteRW5LinesSpooled(d).has_value()) << name;
    const StringList lines = Write(d);
    // The prefix contains the line break itself, so a match means the name was kept whole in one
    // line.
    EXPECT_EQ(WithPrefix(lines, "GS,PN" + name).size(), 1u);
  }
}

}  // namespace
}  // namespace kelvano

// The RW5 reader: record codes, line rewrites, collector detection, the main pass and
// field reading.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/gps_raw_report.h"
#include "engine/rw5_reader.h"
#include "engine/rw5_record_list.h"

namespace kelvano {
namespace {

// Feeds RW5 lines to the reader and checks each stage: cutting the record code, rewriting lines,
// detecting the collector, the main pass that joins and dispatches records, field look-up, deleted
// points and the route table. List collects records through ListRw5Records, while ProbeReader
// overrides the reader's hooks to keep what they were given. Collector flags stay on a reader
// after a pass and change how Rw5Field reads angles, so tests make a new reader for each case that
// sets them.
struct Record {
  int index;
  std::string code;
  std::string text;
  bool operator==(const Record&) const = default;
};

// GoogleTest uses this to print records when two lists differ. It has to stay in the namespace of
// Record to be found by argument-dependent look-up.
std::ostream& operator<<(std::ostream& os, const Record& r) {
  return os << "{" << r.index << ", \"" << r.code << "\", \"" << r.text << "\"}";
}

std::vector<Record> List(const TTextLines& lines) {
  std::vector<Record> records;
  ListRw5Records(lines, [&](int index, const std::string& code, const std::string& text) {
    records.push_back({index, code, text});
  });
  return records;
}

TEST(Rw5RecordCode, CutsAtACommaWithinFiveCharactersElseTakesTwo) {
  // The comma may stand at the fifth character at the latest: "ABCD,X1" gives "ABCD", but in
  // "ABCDE,X1" it is the sixth, so the first two characters are taken. A leading comma gives an
  // empty code, and a line shorter than two characters is its own code.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"GS,PN1,N 1", "GS"},   {"JOB,NMx", "JOB"},   {"HCRV,HCTM1", "HCRV"},
      {"ABCDEF,X1", "AB"},    {"ABCDE,X1", "AB"},   {"ABCD,X1", "ABCD"},
      {"--comment", "--"},    {"--GS,PN1", "--GS"}, {",HT123.4", ""},
      {"JB", "JB"},           {"X", "X"},           {"", ""},
      {"--SurvCE Version 6.09", "--"},
  };
  for (const auto& [line, code] : cases) EXPECT_EQ(Rw5RecordCode(line), code) << line;
}

TEST(Rw5Rewrites, CommentedRecordsAndDateComments) {
  // line, .Survey to .Raw file, expected
  const std::vector<std::tuple<std::string, bool, std::string>> cases = {
      {"--GS,PN7,N 1,E 2,EL3", false, "GS,PN7,N 1,E 2,EL3"},
      {"--GT,PN5216,SW2272", false, "GT,PN5216,SW2272"},
      {"--JOB,NM x", false, "--JOB,NM x"},  // fifth character is not a comma
      {"--DT05-24-2016", false, "JB,DT05-24-2016"},
      {"--TM13:14:49", false, "--TM13:14:49"},
      {"--GS,PN7,N 1", true, "--GS,PN7,N 1"},
      {"--DT05-24-2016", true, "--DT05-24-2016"},
      {"--GS,", false, "--GS,"},  // five characters: no rewrites
      {"--DT1", false, "--DT1"},
      {"--DT12", false, "JB,DT12"},
      {"GS,PN1,N 1", false, "GS,PN1,N 1"},
  };
  for (const auto& [line, surveyToRaw, expected] : cases)
    EXPECT_EQ(ApplyRw5CommentRewrites(line, surveyToRaw), expected) << line;
}

TEST(Rw5Rewrites, GpsBecomesEp) {
  EXPECT_EQ(ApplyRw5GpsRewrite("GPS,PN5,LA52.1"), "EP,PN5,LA52.1");
  EXPECT_EQ(ApplyRw5GpsRewrite("GPSX,PN5,LA"), "GPSX,PN5,LA");
  EXPECT_EQ(ApplyRw5GpsRewrite("GPS,P"), "GPS,P");  // five characters: left alone
  EXPECT_EQ(ApplyRw5GpsRewrite("EP,PN5,LA52.1"), "EP,PN5,LA52.1");
}

TEST(CollectorDetection, FirstMatchOnly) {
  // A line yields one kind, by rank and not by position: FieldGenius wins even when it stands
  // after "--SurvX", and SurvX wins over a later QuickGNSS. The "wersja programu" mark includes
  // the "4.", so version 5.0 is not detected.
  const std::vector<std::pair<std::string, TCollectorKind>> cases = {
      {"--FieldGenius v9.1", TCollectorKind::FieldGenius},
      {"--Written by FieldGenius and QuickGNSS", TCollectorKind::FieldGenius},
      {"--SurvX 4.2", TCollectorKind::SurvX},
      {"--SurPad 4.2", TCollectorKind::SurvX},
      {"  --SurvX 4.2", TCollectorKind::None},  // must begin the line
      {"--wersja programu: 4.12", TCollectorKind::SurveyPro},
      {"--wersja programu: 5.0", TCollectorKind::None},
      {"--Converted by .Survey to .Raw 2.1", TCollectorKind::SurveyToRaw},
      {".Survey to .Raw at the start", TCollectorKind::SurveyToRaw},
      {"--by Survey to .Raw 2.1", TCollectorKind::None},  // the dot belongs to the name
      {"y to .Raw .Survey to .Raw ", TCollectorKind::SurveyToRaw},
      {"--QuickGNSS 1.3", TCollectorKind::QuickGnss},
      {"--SurvCE Version 6.09", TCollectorKind::None},
      {"", TCollectorKind::None},
      // Marks anywhere in long lines, across every place in a block of sixteen bytes.
      {std::string(29, 'y') + "QuickGNSS" + std::string(20, 'F'), TCollectorKind::QuickGnss},
      {std::string(40, 'Q') + "--wersja programu: 4.1", TCollectorKind::SurveyPro},
      {"--SurvX " + std::string(30, 'w') + "QuickGNSS", TCollectorKind::SurvX},
      {"--SurvX " + std::string(30, 'w') + "FieldGenius", TCollectorKind::FieldGenius},
      {std::string(17, 'F') + "ield Genius", TCollectorKind::None},
  };
  for (const auto& [line, kind] : cases) EXPECT_EQ(DetectCollector(line), kind) << line;
  // Each mark at each offset, in the tail after the blocks and across their edges.
  const std::pair<std::string, TCollectorKind> marks[] = {
      {"FieldGenius", TCollectorKind::FieldGenius},
      {"wersja programu: 4.", TCollectorKind::SurveyPro},
      {".Survey to .Raw ", TCollectorKind::SurveyToRaw},
      {"QuickGNSS", TCollectorKind::QuickGnss},
  };
  for (const auto& [mark, kind] : marks) {
    // Forty offsets move the mark through two whole blocks of sixteen bytes and into the tail. The
    // filler dot is also the first character of ".Survey to .Raw ", so that search meets many
    // false starts before the real one.
    for (std::size_t offset = 0; offset < 40; ++offset) {
      const std::string line = std::string(offset, '.') + mark + "!";
      EXPECT_EQ(DetectCollector(line), kind) << line;
      // Cutting two characters removes the "!" and the last character of the mark. An incomplete
      // mark must not count, even at the very end of the line; for ".Survey to .Raw " the missing
      // character is just the closing blank.
      EXPECT_EQ(DetectCollector(line.substr(0, line.size() - 2)), TCollectorKind::None) << line;
    }
  }
}

TEST(MainPass, ListsRewrittenJoinedRecordsWithTheirLineIndex) {
  const TTextLines lines = {"--GS,PN7,N 1,E 2,EL3", "--DT05-24-2016",
                            "GPS,PN5,LA52.1,LN21.0,EL100", ",HT123.4", "ABCDEF,X1"};
  const std::vector<Record> expected = {
      {0, "GS", "GS,PN7,N 1,E 2,EL3"},
      {1, "JB", "JB,DT05-24-2016"},
      {2, "EP", "EP,PN5,LA52.1,LN21.0,EL100,HT123.4"},
      {4, "AB", "ABCDEF,X1"},
  };
  EXPECT_EQ(List(lines), expected);
}

TEST(MainPass, JoinsOneContinuationLineAtMost) {
  const TTextLines lines = {"GS,PN1", ",A1", ",B22", "SP,PN2"};
  const std::vector<Record> expected = {
      {0, "GS", "GS,PN1,A1"},
      {2, "", ",B22"},  // read on its own, as a record without a code
      {3, "SP", "SP,PN2"},
  };
  EXPECT_EQ(List(lines), expected);
}

TEST(MainPass, ShortLinesAreNotDispatchedButJoinedOnesAre) {
  // Four characters are the least that is dispatched, "LS,H" against "--x", and the length is
  // taken after joining: "JB" alone would be dropped, but with ",NM" it has five.
  const TTextLines lines = {"", "EE", "--", "--x", "LS,H", "JB", ",NM", "ab"};
  const std::vector<Record> expected = {
      {4, "LS", "LS,H"},
      {5, "JB", "JB,NM"},  // a short line made long enough by its continuation
  };
  EXPECT_EQ(List(lines), expected);
}

TEST(MainPass, CommentsAreDispatchedAndRewritesWaitForSixCharacters) {
  // Dispatching and rewriting have different limits. "--DT1" and "GPS,P" have five characters,
  // enough to be dispatched but one short of a rewrite, so they keep the codes "--" and "GPS".
  const TTextLines lines = {"--SurvCE Version 6.09", "--DT1", "GPS,P", "--JOB,NM x"};
  const std::vector<Record> expected = {
      {0, "--", "--SurvCE Version 6.09"},
      {1, "--", "--DT1"},
      {2, "GPS", "GPS,P"},
      {3, "--", "--JOB,NM x"},
  };
  EXPECT_EQ(List(lines), expected);
}

TEST(MainPass, SurveyToRawStopsCommentRewritesForTheRestOfTheFile) {
  // The pass does not look ahead: the first line stands before the collector mark and is still
  // rewritten, while the same kind of line after the mark keeps its dashes.
  const TTextLines lines = {"--GS,PN1,N 1", "--Made by .Survey to .Raw 1.0", "--GS,PN2,N 2",
                            "--DT05-24-2016", "GPS,PN3,LA1"};
  const std::vector<Record> expected = {
      {0, "GS", "GS,PN1,N 1"},
      {1, "--", "--Made by .Survey to .Raw 1.0"},
      {2, "--GS", "--GS,PN2,N 2"},  // comma within five characters: no record of the table
      {3, "--", "--DT05-24-2016"},
      {4, "EP", "EP,PN3,LA1"},  // "GPS," is still read as EP
  };
  EXPECT_EQ(List(lines), expected);
}

// A reader that records what the handlers would see.
class ProbeReader : public TRw5Reader {
 public:
  // Holds copies of the lines, so that a test can check them after the pass has moved on or ended.
  struct Seen {
    std::string code, line, previous, next;
    int index;
  };
  std::vector<Seen> seen;
  std::vector<std::string> statistics;
  std::vector<std::string> hashLines;
  int baseCalls = 0;
  bool buildBase = false;

 protected:
  // With nullopt the GPS line simply goes on as an EP record. A returned string is dispatched as a
  // record of its own first: "GPS,PN7,LA52.1" gives "BP,PN7_BASE", and the GPS line follows.
  std::optional<std::string> SynthesizeBaseRecord(const std::string& gpsLine) override {
    ++baseCalls;
    if (!buildBase) return std::nullopt;
    return "BP,PN" + Rw5Field(gpsLine, "PN") + "_BASE";
  }
  std::string RewriteHashLine(const std::string& line) override {
    hashLines.push_back(line);
    // In "#P12 5778538.904 ..." the first blank is at index 4, so three characters from index 1
    // give "P12" and the record becomes "GS,PNP12". The pass then cuts its code from this result,
    // not from the hash line.
    return "GS,PN" + line.substr(1, line.find(' ') - 1);
  }
  std::optional<std::string> ReadCollectorStatistics(const std::string& line) override {
    statistics.push_back(line);
    return std::nullopt;
  }
  // Does not call the base class, so no real handler runs and a test sees only what the pass
  // itself did.
  void DispatchRecord(std::string_view code, const std::string& line) override {
    seen.push_back({std::string(code), line, std::string(PreviousLine()), std::string(NextLine()),
                    LineIndex()});
  }
};

TEST(MainPass, HandlersSeeThePreviousLineRewrittenAndTheNextLineAsStored) {
  ProbeReader reader;
  const TTextLines lines = {"JB,NMa", "GPS,PN1,LA1", ",HT2", "--GS,PN1,N 1"};
  reader.RunMainPass(lines);
  ASSERT_EQ(reader.seen.size(), 3u);
  EXPECT_EQ(reader.seen[1].line, "EP,PN1,LA1,HT2");
  EXPECT_EQ(reader.seen[1].previous, "JB,NMa");
  EXPECT_EQ(reader.seen[1].next, "--GS,PN1,N 1");  // past the continuation line, not rewritten
  EXPECT_EQ(reader.seen[2].previous, "EP,PN1,LA1,HT2");
  // The last record has no line after it and gets an empty next line. Its index is 3, not 2,
  // because the joined continuation line still counts.
  EXPECT_EQ(reader.seen[2].next, "");
  EXPECT_EQ(reader.seen[2].index, 3);
}

TEST(MainPass, ABaseRecordIsHandledBeforeItsGpsLineWhichIsReadOnce) {
  ProbeReader reader;
  reader.buildBase = true;
  reader.RunMainPass({"GPS,PN7,LA52.1", "GPS,PN8,LA52.2"});
  ASSERT_EQ(reader.seen.size(), 4u);
  EXPECT_EQ(reader.seen[0].line, "BP,PN7_BASE");
  // The base record has no line of its own in the file: it shares the index of its GPS line and
  // becomes that line's previous line.
  EXPECT_EQ(reader.seen[0].index, 0);
  EXPECT_EQ(reader.seen[1].line, "EP,PN7,LA52.1");
  EXPECT_EQ(reader.seen[1].index, 0);
  EXPECT_EQ(reader.seen[1].previous, "BP,PN7_BASE");
  EXPECT_EQ(reader.seen[2].line, "BP,PN8_BASE");
  EXPECT_EQ(reader.seen[3].line, "EP,PN8,LA52.2");
  EXPECT_EQ(reader.baseCalls, 2);  // never asked again for a line that already has its base
}

TEST(MainPass, HashLinesGoToTheirRewrite) {
  ProbeReader reader;
  reader.RunMainPass({"#P12 5778538.904 7502165.187 105.834", "#ab", "GS,PN1"});
  ASSERT_EQ(reader.hashLines.size(), 1u);  // "#ab" is too short for rewrites
  EXPECT_EQ(reader.seen[0].line, "GS,PNP12");
}

TEST(MainPass, StatisticsAreReadOnlyOnceAStatisticsCollectorIsSeen) {
  ProbeReader reader;
  // The line that names the collector is already passed to the statistics hook, and so is "ab",
  // which is too short to be dispatched. The length limit for records therefore must not hold back
  // statistics lines.
  reader.RunMainPass({"--before", "--QuickGNSS 1.0", "ab", "--after"});
  EXPECT_EQ(reader.statistics, (std::vector<std::string>{"--QuickGNSS 1.0", "ab", "--after"}));
  EXPECT_TRUE(reader.CollectorQuickGnss);
  EXPECT_FALSE(reader.CollectorFieldGenius);
}

TEST(MainPass, EmptyInputDispatchesNothing) {
  EXPECT_TRUE(List({}).empty());
}

TEST(Rw5Field, FindsPrefixedFieldsButNeverTheRecordCode) {
  ProbeReader reader;
  // A key matches only at the start of a field after the first comma. The blank in "N " belongs to
  // the key, and the "N" inside "LN21.0512" below does not match it.
  const std::string gs = "GS,PN1,N 500.000,E 300.000,EL100.000,--pole";
  EXPECT_EQ(reader.Rw5Field(gs, "PN"), "1");
  EXPECT_EQ(reader.Rw5Field(gs, "N "), "500.000");
  EXPECT_EQ(reader.Rw5Field(gs, "E "), "300.000");
  EXPECT_EQ(reader.Rw5Field(gs, "EL"), "100.000");
  EXPECT_EQ(reader.Rw5Field(gs, "--"), "pole");
  EXPECT_EQ(reader.Rw5Field(gs, "GS"), "");
  const std::string ep = "EP,PN3,LA52.1234,LN21.0512,HT130.1";
  EXPECT_EQ(reader.Rw5Field(ep, "N "), "");
  EXPECT_EQ(reader.Rw5Field(ep, "LN"), "21.0512");
  EXPECT_EQ(reader.Rw5Field(ep, "LA"), "52.1234");  // packed already: no collector flag
}

TEST(Rw5Field, ElevationsBelowMinus999ReadAsZero) {
  ProbeReader reader;
  // The limit itself is kept: "-999" comes back as written, while "-999.5" reads as "0.00". An
  // empty field stays empty and is not turned into zero.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"-1000", "0.00"}, {"-999", "-999"}, {"-9999.000", "0.00"},
      {"-999.5", "0.00"}, {"105.83", "105.83"}, {"", ""},
  };
  for (const auto& [value, expected] : cases)
    EXPECT_EQ(reader.Rw5Field("GS,PN1,EL" + value + ",--x", "EL"), expected) << value;
  EXPECT_EQ(reader.Rw5Field("GS,PN1,HT-1000", "HT"), "-1000");  // only EL
}

TEST(Rw5Field, FieldGeniusAndSurvXDegreesBecomePackedAngles) {
  for (int which = 0; which < 2; ++which) {
    ProbeReader reader;
    (which == 0 ? reader.CollectorFieldGenius : reader.CollectorSurvX) = true;
    // Packed angles hold minutes and seconds as decimals. 52.2095 degrees are 12.57 minutes, that
    // is 12 minutes 34.2 seconds, so 52.12342; 18.4 degrees are 18 degrees 24 minutes. A negative
    // longitude is converted and keeps its sign, whereas the latitudes -33.9 and 0 come back as
    // written.
    const std::string line = "EP,PN1,LA52.2095,LN-18.4,HT1";
    EXPECT_EQ(reader.Rw5Field(line, "LA"), "52.1234200000000");
    EXPECT_EQ(reader.Rw5Field(line, "LN"), "-18.2400000000000");
    EXPECT_EQ(reader.Rw5Field("EP,LA-33.9,LN0.7", "LA"), "-33.9");  // south stays
    EXPECT_EQ(reader.Rw5Field("EP,LA0,LN0.7", "LA"), "0");
    EXPECT_EQ(reader.Rw5Field("EP,LA0,LN0.7", "LN"), "0.4200000000000");  // carry, no "60"
    EXPECT_EQ(reader.Rw5Field("EP,LA1", "LN"), "");  // missing stays missing
  }
}

TEST(Rw5Field, SurvXAnglesArePackedWhenEveryValueReadsAsPacked) {
  struct Case {
    const char* secondPoint;
    const char* latitude;  // of the first point as read
  };
  // One value that cannot be packed decides for the whole file. The first point, 52.1201, would
  // pass as 52 degrees 12 minutes 1 second, but once another value rules that out it is read as
  // degrees: 7.206 minutes, or 7 minutes 12.36 seconds, hence 52.071236.
  const Case cases[] = {
      {"EP,PN2,LA52.1200360,LN-21.0112720,HT150", "52.1201"},       // all packed
      {"EP,PN2,LA52.2001,LN21.0195,HT150", "52.0712360000000"},     // 95 seconds: degrees
      {"EP,PN2,LA52.2001,LN21.6001,HT150", "52.0712360000000"},     // 60 minutes: degrees
  };
  for (const Case& c : cases) {
    ProbeReader reader;
    // The pass has to run before Rw5Field is asked, because it is the pass that meets the SurvX
    // line and the angles of both points.
    reader.RunMainPass({"--SurvX 4.0", "EP,PN1,LA52.1201,LN21.0112,HT150", c.secondPoint});
    EXPECT_EQ(reader.Rw5Field("EP,PN1,LA52.1201", "LA"), c.latitude) << c.secondPoint;
  }
  EXPECT_TRUE(IsPackedAngleText("-18.5959"));
  EXPECT_TRUE(IsPackedAngleText("52"));
  // The digits after the first four belong to the seconds: "59601" means 59 minutes and 60.1
  // seconds, which is out of range.
  EXPECT_FALSE(IsPackedAngleText("52.59601"));
}

TEST(DeletedPoints, OnlyEarlierRecordsOfTheNameAreDeleted) {
  ProbeReader reader;
  // The filler lines put the deletions at known indexes, since the list stores the line of each
  // deletion. "DP,P13" has no PN field and adds nothing, and the name in "DP,PN 7" keeps its
  // blank.
  StringList lines(50, "--");
  lines[40] = "DP,PN12";
  lines[41] = "DP,PN 7";
  lines[42] = "DP,P13";
  reader.BuildDeletedPointList(TTextLines(lines));
  ASSERT_EQ(reader.DeletedPoints.size(), 2u);
  EXPECT_EQ(reader.DeletedPoints[0].nr, "12");
  EXPECT_EQ(reader.DeletedPoints[0].line, 40);
  EXPECT_TRUE(reader.IsDeletedLater("12", 30));
  EXPECT_FALSE(reader.IsDeletedLater("12", 45));
  // A record on the deletion's own line does not count as earlier, so the comparison with the
  // stored line is strict.
  EXPECT_FALSE(reader.IsDeletedLater("12", 40));
  EXPECT_FALSE(reader.IsDeletedLater("13", 30));
  EXPECT_TRUE(reader.IsDeletedLater(" 7", 0));
}

TEST(DeletedPoints, CommentListsTheDeletedNames) {
  ProbeReader reader;
  StringList lines(20, "--");
  lines[10] = "--Deleted Point ID(s): 5201";
  lines[12] = "--Deleted Point ID(s): 7, 8,9 from the coordinate file on DT07-27-2023 at TM13:02:21";
  reader.BuildDeletedPointList(TTextLines(lines));
  ASSERT_EQ(reader.DeletedPoints.size(), 4u);
  EXPECT_TRUE(reader.IsDeletedLater("5201", 5));
  EXPECT_FALSE(reader.IsDeletedLater("5201", 11));
  for (const char* name : {"7", "8", "9"}) EXPECT_TRUE(reader.IsDeletedLater(name, 11)) << name;
  EXPECT_FALSE(reader.IsDeletedLater("from", 11));
}

// Many deletions and many look-ups: the last deletion of a name decides, the list is looked up
// by name (a walk through it for every point took seconds), and a list built anew is used.
TEST(DeletedPoints, ManyDeletionsAreLookedUpByName) {
  ProbeReader reader;
  constexpr int kNames = 30000;
  StringList lines;
  for (int i = 0; i < kNames; ++i) lines.push_back("DP,PN" + std::to_string(i));
  lines.push_back("DP,PN5");
  reader.BuildDeletedPointList(TTextLines(lines));
  int deleted = 0;
  for (int i = 0; i < kNames; ++i) deleted += reader.IsDeletedLater(std::to_string(i), i) ? 1 : 0;
  EXPECT_EQ(deleted, 1);  // only "5", deleted again after its own line
  EXPECT_TRUE(reader.IsDeletedLater("5", kNames - 1));
  EXPECT_FALSE(reader.IsDeletedLater("5", kNames));
  reader.ResetReaderState();
  reader.BuildDeletedPointList(TTextLines(StringList(kNames + 1, "--")));
  EXPECT_FALSE(reader.IsDeletedLater("5", 0));
}

TEST(RecordRoutes, EveryCodeOfTheTableHasItsRowInOrder) {
  using R = TGpsRawReport;
  const std::vector<std::pair<std::string, TRecordHandler>> handled = {
      {"JB", &R::HandleJB},   {"JOB", &R::HandleJB},   {"ES", &R::HandleES},
      {"PJ", &R::HandlePJ},   {"DT", &R::HandleDT},    {"HA", &R::HandleHA},
      {"VA", &R::HandleVA},   {"CS", &R::HandleCS},    {"EP", &R::HandleEP},
      {"RX", &R::HandleRX},   {"EQ", &R::HandleEQ},    {"AH", &R::HandleAH},
      {"LS", &R::HandleLS},   {"OC", &R::HandleOC},    {"BK", &R::HandleBK},
      {"SS", &R::HandleSS},   {"BL", &R::HandleBL},    {"OF", &R::HandleOF},
      {"SP", &R::HandleSP},   {"DE", &R::HandleDE},    {"GS", &R::HandleGS},
      {"GK", &R::HandleGS},   {"CT", &R::HandleCT},    {"RP", &R::HandleRP},
      {"GR", &R::HandleGR},   {"AP", &R::HandleGR},    {"GQ", &R::HandleGQ},
      {"CV", &R::HandleCV},   {"BP", &R::HandleBP},    {"RG", &R::HandleRG},
      {"HCRV", &R::HandleHCRV}, {"--", &R::HandleComment},
  };
  for (const auto& [code, handler] : handled) {
    const TRecordRoute* route = FindRecordRoute(code, false);
    ASSERT_NE(route, nullptr) << code;
    EXPECT_TRUE(route->handler == handler) << code;
  }
  // These codes have a row but a null handler, which is not the same as having no row. Code that
  // uses a route has to test the handler before calling it.
  for (const std::string code : {"EE", "GP"}) {
    const TRecordRoute* route = FindRecordRoute(code, false);
    ASSERT_NE(route, nullptr) << code;
    EXPECT_EQ(route->handler, nullptr) << code;
  }
  // The whole code must match, in upper case: neither "HCR" nor "HCRVX" finds the HCRV row. "DP"
  // has no row either; those lines are read by BuildDeletedPointList.
  for (const std::string code : {"jb", "MO", "GT", "", "G1", "DP", "HCR", "GPS", "HCRVX"})
    EXPECT_EQ(FindRecordRoute(code, false), nullptr) << code;
  // The explicit length keeps the zero byte in the string, as a plain literal would end there. A
  // code with an extra zero byte must not be taken for "GS".
  for (const std::string& code : {std::string("GS\0", 3), std::string("\0GS", 3)})
    EXPECT_EQ(FindRecordRoute(code, false), nullptr) << code;
  EXPECT_EQ(FindRecordRoute("GK", true), nullptr);  // GK of .Survey to .Raw is not a point
  EXPECT_NE(FindRecordRoute("GS", true), nullptr);

  // The table keeps the documented order (first match wins).
  std::vector<std::string> order;
  for (const TRecordRoute& r : RecordRoutes()) order.push_back(r.code);
  // The full list has 34 codes: the 32 with handlers above and the two without. A new row fails
  // this comparison until it is listed here, but the handler checks above do not notice it.
  const std::vector<std::string> expectedOrder = {
      "JB", "JOB", "ES", "PJ", "DT", "HA", "VA", "CS", "EE", "EP", "RX", "EQ",
      "AH", "LS", "OC", "BK", "SS", "BL", "OF", "GP", "SP", "DE", "GS", "GK",
      "CT", "RP", "GR", "AP", "GQ", "CV", "BP", "RG", "HCRV", "--"};
  EXPECT_EQ(order, expectedOrder);
}

}  // namespace
}  // namespace kelvano

namespace kelvano {
namespace {

// A key is missing from a record when no field begins with its first letter; the record's
// code is no field.
TEST(FieldStarts, FirstLettersOfTheFields) {
  const TFieldStarts ep("EP,PN1,LA52.1,LN21.0,--GR,");
  // A true answer only means the key cannot be ruled out: "Lx" passes because LA and LN begin with
  // L, and an empty key passes too. Only false is certain, so a caller still has to search the
  // record after true.
  for (const char* key : {"PN", "LA", "LN", "--", "", "Lx"}) EXPECT_TRUE(ep.MayHold(key)) << key;
  for (const char* key : {"EP", "TM", "HT", "GR", "1"}) EXPECT_FALSE(ep.MayHold(key)) << key;
  // Commas at every place of the sixteen-byte blocks and in the tail after them.
  for (std::size_t at = 0; at < 40; ++at) {
    // The comma stands at index `at` and Q right after it, so at 15 and 31 the comma ends one
    // block of sixteen and its field begins in the next.
    const std::string line = std::string(at, 'x') + ",Q" + std::string(7, 'y');
    EXPECT_TRUE(TFieldStarts(line).MayHold("Q")) << at;
    EXPECT_FALSE(TFieldStarts(line).MayHold("y")) << at;
  }
  // A comma at the end of the record starts no field, and it must not itself be taken for a first
  // letter.
  EXPECT_FALSE(TFieldStarts(std::string(20, 'x') + ",").MayHold(","));
  // The first field is empty, so the second comma begins no key that matters here. The letter
  // after it starts with byte C5, which is negative where char is signed, so a look-up by byte
  // value has to treat it as unsigned.
  EXPECT_TRUE(TFieldStarts(",,\xC5\x82").MayHold("\xC5\x82"));
}

}  // namespace
}  // namespace kelvano

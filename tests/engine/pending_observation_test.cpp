// The observation values before a stored point, and the ".crd" companion file.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/crd_file.h"
#include "engine/pending_observation.h"
#include "support/scoped_time_zone.h"

namespace kelvano {
namespace {

using test::ScopedTimeZone;

// Each row starts from a stored solution text and one GM code. Codes 1 to 10 fill an empty text,
// and a code not in the table, such as 9 or "x", gives "Unk.". A text already present can be
// raised, as "Float" with 10 or "Auto" with 4 becomes "Fix", but "ARTK" survives code 4 and an
// empty code leaves "Float" alone.
TEST(Solution, GMCodesAndTheirPrecedence) {
  struct Case {
    const char* before;
    const char* gm;
    const char* after;
  };
  const Case cases[] = {
      {"", "1", "User"},      {"", "2", "Auto"},      {"", "3", "Float"},
      {"", "4", "Fix"},       {"", "10", "Fix"},      {"", "5", "Copied"},
      {"", "6", "Code"},      {"", "7", "WASS"},      {"", "9", "Unk."},
      {"", "x", "Unk."},      {"Float", "3", "Float"}, {"Float", "10", "Fix"},
      {"Auto", "4", "Fix"},   {"ARTK", "4", "ARTK"},  {"Float", "", "Float"},
  };
  for (const Case& c : cases) {
    // A new observation for each row, because ApplyGMSolution's result depends on the text already
    // stored; a shared one would carry a row's answer into the next.
    TPendingObservation obs;
    obs.ObsSolution = c.before;
    ApplyGMSolution(obs, c.gm);
    EXPECT_EQ(obs.ObsSolution, c.after) << c.before << " + GM" << c.gm;
  }
}

// Matching depends on case: "RTK Fixed" as a whole becomes "Fix", whereas in "RTK FIXED" the
// second word alone is replaced, giving "RTK Fix". Text with no rule, such as "Float", comes back
// unchanged.
TEST(Solution, Normalised) {
  EXPECT_EQ(NormaliseSolution("RTK X"), "RTK-X");
  EXPECT_EQ(NormaliseSolution("StarFire Dual GNSS"), "SFdual");
  EXPECT_EQ(NormaliseSolution("StarFire Dual"), "SFdual");
  EXPECT_EQ(NormaliseSolution("RTK Fixed"), "Fix");
  EXPECT_EQ(NormaliseSolution("RTK FIXED"), "RTK Fix");
  EXPECT_EQ(NormaliseSolution("Float"), "Float");
}

// PDOP is the root of the squared sums of HDOP and VDOP: 0.8² + 1.2² = 2.08, whose root 1.4422 is
// written with three decimals as "1.442". The horizontal and vertical precisions are carried over
// as text into RMS2D and RMS1D.
TEST(ObservationGaps, PdopAndPrecisionFilled) {
  TPendingObservation obs;
  obs.ObsHDOP = "0.8";
  obs.ObsVDOP = "1.2";
  obs.ObsHP = "0.011";
  obs.ObsVP = "0.022";
  FillObservationGaps(obs);
  EXPECT_EQ(obs.ObsPDOP, "1.442");
  EXPECT_EQ(obs.ObsRMS2D, "0.011");
  EXPECT_EQ(obs.ObsRMS1D, "0.022");
  // Values already there stay; one DOP alone gives nothing.
  TPendingObservation kept;
  kept.ObsPDOP = "2.0";
  kept.ObsHDOP = "0.8";
  kept.ObsVDOP = "1.2";
  kept.ObsRMS2D = "0.005";
  kept.ObsHP = "0.011";
  FillObservationGaps(kept);
  EXPECT_EQ(kept.ObsPDOP, "2.0");
  EXPECT_EQ(kept.ObsRMS2D, "0.005");
  TPendingObservation single;
  single.ObsHDOP = "0.8";
  FillObservationGaps(single);
  EXPECT_EQ(single.ObsPDOP, "");
}

TEST(ObservationGaps, ClearAfterPointKeepsCountsAndMask) {
  TPendingObservation obs;
  // Reset's argument is the elevation mask, which has to outlive the clearing below because it
  // belongs to more than one point.
  obs.Reset("13");
  obs.ObsTime = obs.ObsLat = obs.ObsPDOP = obs.ObsRMS2D = obs.ObsHP = "1";
  obs.ObsEpochs = "5";
  obs.ObsSats = "12";
  obs.StatEpochs = "3";
  obs.ClearAfterPoint();
  // Joining the five texts checks them at once: the sum is empty only if each of them is.
  EXPECT_EQ(obs.ObsTime + obs.ObsLat + obs.ObsPDOP + obs.ObsRMS2D + obs.ObsHP, "");
  EXPECT_EQ(obs.ObsEpochs, "5");
  EXPECT_EQ(obs.ObsSats, "12");
  EXPECT_EQ(obs.StatEpochs, "3");
  EXPECT_EQ(obs.ElevMask, "13");
}

// The value taken is the first number after "Avg:", so SD, Min and Max on the same line must not
// reach the observation.
TEST(StatisticsScan, SurvCEAveragesUpToTheNextRecord) {
  const TTextLines lines = {
      "GS,PN1,N 1,E 2,EL3",
      "--Nor Avg: 7342058.4901  SD: 0.0036",
      "--HRMS Avg: 0.0120 SD: 0.0007 Min: 0.0109 Max: 0.0132",
      "--VRMS Avg: 0.0135 SD: 0.0008 Min: 0.0125 Max: 0.0152",
      "--PDOP Avg: 1.0573 Min: 1.0572 Max: 1.0575",
      "--Number of Satellites Avg: 14 Min: 14 Max: 14",
      "GS,PN2,N 1,E 2,EL3",
      "--HRMS Avg: 0.9",
  };
  TPendingObservation obs;
  // The 0 is the index of the point's own record, and the scan reads the lines after it. The
  // second "GS" record ends it, so PN2's HRMS of 0.9 stays out of PN1. No date is wanted here,
  // hence the null callback.
  ScanPointStatistics(lines, 0, obs, nullptr);
  EXPECT_EQ(obs.ObsRMS2D, "0.0120");
  EXPECT_EQ(obs.ObsRMS1D, "0.0135");
  EXPECT_EQ(obs.ObsPDOP, "1.0573");
  EXPECT_EQ(obs.ObsSats, "14");
}

TEST(StatisticsScan, OtherCollectorsWordsAndGpsTimes) {
  const ScopedTimeZone warsaw("Europe/Warsaw");
  std::string date;
  const TTextLines lines = {
      "GS,PN1",
      "--CEP: 0.010 SEP: 0.030",  // one key a line: only the first is read
      "--SEP: 0.020",
      "--HSDV: 0.5",  // RMS2D already set: kept
      "--STATUS: RTK Fixed",
      "--SATS: 11",
      "--Fixed Readings",
      "--Readings: 7 of 7",
      "--GT,EW1898,ET201600000",
      "G1 2016-05-24 08:15:30.00 a b c",  // time already set: kept
      "GPS,PN2",
      "--TM11:11:11",
  };
  TPendingObservation obs;
  ScanPointStatistics(lines, 0, obs, [&](const std::string& d) { date = d; });
  EXPECT_EQ(obs.ObsRMS2D, "0.010");
  EXPECT_EQ(obs.ObsRMS1D, "0.020");
  EXPECT_EQ(obs.ObsSolution, "RTK Fixed");  // the whole status, shown as "Fix"
  EXPECT_EQ(obs.ObsSats, "11");
  EXPECT_EQ(obs.ObsEpochs, "7");
  // GPS week 1898, 201600 s = Tuesday 2016-05-24 08:00:00 GPS time, 07:59:43 UTC (17 leap
  // seconds then), 09:59:43 summer time in Warsaw.
  EXPECT_EQ(obs.ObsTime, "09:59:43");
  EXPECT_EQ(date, "24-05-2016");
}

// The UTC time of a G line in local time, with the offset in force on the line's date.
TEST(StatisticsScan, UtcTimeOfAGLineWhenNoTimeYet) {
  const ScopedTimeZone warsaw("Europe/Warsaw");
  struct Case {
    const char* line;
    std::string time;
  };
  const Case cases[] = {
      {"G1 2016-05-24 08:15:30.00 a b c", "10:15:30"},
      {"G0,2016-05-24,08:15:30,a,b,c", "10:15:30"},
      {"G2 2016-01-24 08:15:30 a b c", "09:15:30"},  // winter time
      {"G3 2016-10-30 00:59:59 a b c", "02:59:59"},  // the last second of summer time
      {"G3 2016-10-30 01:00:00 a b c", "02:00:00"},
      {"G1 2016-05-24 23:30:00 a b c", "01:30:00"},  // the next local day
      {"G1 2016-05-24 08:15:30 a b", ""},  // five fields only
      {"G4 2016-05-24 08:15:30 a b c", ""},  // not a G0..G3 line: read as statistics
  };
  for (const Case& c : cases) {
    TPendingObservation obs;
    ScanPointStatistics({"GS,PN1", c.line}, 0, obs, nullptr);
    EXPECT_EQ(obs.ObsTime, c.time) << c.line;
  }
  // Without a date on the line, the offset of today: in a zone without daylight saving
  // that is the zone's own.
  const ScopedTimeZone plusTwo("UTC-2");
  TPendingObservation obs;
  ScanPointStatistics({"GS,PN1", "G1 today 08:15:30 a b c"}, 0, obs, nullptr);
  EXPECT_EQ(obs.ObsTime, "10:15:30");
}

// A GPS time comment record gives the point's local time and date whatever its shape:
// commas alone or with blanks and commas after them, comment marks and minus signs among
// its fields, a comma at its end.
TEST(StatisticsScan, GpsTimeCommentsOfEveryShape) {
  const ScopedTimeZone warsaw("Europe/Warsaw");
  struct Case {
    const char* line;
    const char* time;
    const char* date;
  };
  // GPS week 1898, 201600 s: 09:59:43 in Warsaw on 24-05-2016; 201601 s a second later.
  const Case cases[] = {
      {"--GT,PN100,SW1898,ST201590000,EW1898,ET201600000", "09:59:43", "24-05-2016"},
      {"--GT,EW1898,ET201600000,", "09:59:43", "24-05-2016"},
      {"--GT,PN100, EW1898,ET201601000", "09:59:44", "24-05-2016"},
      {"--GT,PN100,,EW1898,,ET201601000", "09:59:44", "24-05-2016"},
      {"--GT,PN100--X,EW1898,ET201600000", "09:59:43", "24-05-2016"},
      {"--GT,PN-7,EW1898,ET201600000", "09:59:43", "24-05-2016"},
      {"--GT,PN7,EW1898,ET201600000,--", "09:59:43", "24-05-2016"},
      {"--GT,PN7,ET201600000,EW1898", "09:59:43", "24-05-2016"},
      // The first ET is read: no number, the start of the week.
      {"--GT,PN7,EW1898,ETX,ET201601000", "01:59:43", "22-05-2016"},
      {"--GT,PN7, EW1898,ETX,ET201601000", "01:59:43", "22-05-2016"},
  };
  for (const Case& c : cases) {
    TPendingObservation obs;
    std::string date;
    ScanPointStatistics({"GS,PN1", c.line}, 0, obs, [&](const std::string& d) { date = d; });
    EXPECT_EQ(obs.ObsTime, c.time) << c.line;
    EXPECT_EQ(date, c.date) << c.line;
  }
}

// The status comment names the solution in words; the report shows its short form.
TEST(StatisticsScan, StatusCommentGivesTheWholeSolutionName) {
  struct Case {
    const char* line;
    const char* shown;
  };
  // The words differ in language and case, yet lead to the same short forms, and "DGPS" passes
  // through as it is. The bytes C3 93 are the UTF-8 form of the letter Ó, so accented and plain
  // spellings must both be known.
  const Case cases[] = {
      {"--STATUS: RTK Fixed", "Fix"},
      {"--STATUS:RTK Fixed", "Fix"},
      {"--STATUS: RTK X", "RTK-X"},
      {"--STATUS: StarFire Dual GNSS", "SFdual"},
      {"--STATUS: FIXED", "Fix"},
      {"--STATUS: Float", "Float"},
      {"--STATUS: FIJO", "Fix"},
      {"--STATUS: FLOTANTE", "Float"},
      {"--STATUS: Flotante", "Float"},
      {"--STATUS: AUTONOMO", "Auto"},
      {"--STATUS: AUT\xC3\x93NOMO", "Auto"},
      {"--STATUS: DGPS", "DGPS"},
  };
  for (const Case& c : cases) {
    TPendingObservation obs;
    ScanPointStatistics({"GS,PN1", c.line}, 0, obs, nullptr);
    // Two steps are checked together: the scan stores the status as written, and NormaliseSolution
    // shortens it afterwards.
    EXPECT_EQ(NormaliseSolution(obs.ObsSolution), c.shown) << c.line;
  }
}

// Comment marks separate fields and runs of separators count as one; an average is a key
// only as a whole "--NAME Avg:".
TEST(StatisticsScan, CommentMarksAndSeparatorRuns) {
  struct Case {
    const char* line;
    const char* rms2d;
    const char* rms1d;
    const char* pdop;
  };
  // In the fourth row the mark before VRMS directly follows a digit, so it starts no new field:
  // "--VRMS Avg:" shrinks to "VRMS:" and sticks to the number, giving "0.012VRMS:" and no vertical
  // value. The literals holding \xC5\x82 are split before the "2" because a hex escape takes in as
  // many hex digits as follow it, and would swallow that digit.
  const Case cases[] = {
      {"--HRMS Avg: 0.012 SD: 0.001", "0.012", "", ""},
      {"---HRMS Avg: 0.012", "", "", ""},  // "-HRMS:" follows no separator
      {"----HRMS Avg: 0.012", "0.012", "", ""},
      {"--HRMS Avg:0.012--VRMS Avg: 0.020", "0.012VRMS:", "", ""},
      {"--Info, , ,HRMS:0.011,, ,VRMS: 0.021", "0.011", "0.021", ""},
      {"--Info,--PDOP Avg: 1.4", "", "", "1.4"},
      {"--Info--PDOP Avg 1.4", "", "", ""},
      {"--HRMS Avg 0.012", "", "", ""},
      {"-- HRMS Avg: 0.012", "", "", ""},  // the name must follow the mark
      {"--  HRMS: 0.012 SD: 0.001", "0.012", "", ""},
      {"--PDOP Avg: 1.4 Min: 1.3", "", "", "1.4"},
      {"--VRMS Avg:", "", "", ""},
      {"--HRMS Avg:0.012 Info-VRMS: 0.5", "0.012", "", ""},
      {"--Info,HRMS:0.011,VRMS:0.021", "0.011", "0.021", ""},
      {"--HRMS Avg: 0.011,VRMS:0.021", "0.011", "0.021", ""},
      {"-- ,HRMS:0.011,", "0.011", "", ""},
      // The first word of a value: blanks, tabs and bars end it, quotes keep it together.
      {"--HRMS Avg:\t0.012|0.3", "0.012", "", ""},
      {"--HRMS Avg: \"0.012 5\" SD: 0.001", "0.012 5", "", ""},
      {"--HRMS Avg: 0.01\xC5\x82" "2 SD", "0.01\xC5\x82" "2", "", ""},
      {"--HRMS Avg: 0.012 \xC3\x98", "0.012", "", ""},
  };
  for (const Case& c : cases) {
    TPendingObservation obs;
    ScanPointStatistics({"GS,PN1", c.line}, 0, obs, nullptr);
    // All three fields are compared for each line, so that a value landing in the wrong one shows
    // up as well as a missing one.
    EXPECT_EQ(obs.ObsRMS2D, c.rms2d) << c.line;
    EXPECT_EQ(obs.ObsRMS1D, c.rms1d) << c.line;
    EXPECT_EQ(obs.ObsPDOP, c.pdop) << c.line;
  }
}

TEST(StatisticsScan, EpochsFromTheReadingsComment) {
  struct Case {
    const char* line;
    const char* epochs;
  };
  // The first count wins: "10 of 10" gives 10, and of the separate XY and Z counts the XY one, 12,
  // is taken.
  const Case cases[] = {
      {"--Valid Readings: 10 of 10", "10"},
      {"--Valid Readings: XY: 12 Z: 10", "12"},
      {"--Readings: 7", "7"},
  };
  for (const Case& c : cases) {
    TPendingObservation obs;
    ScanPointStatistics({"GS,PN1", c.line}, 0, obs, nullptr);
    EXPECT_EQ(obs.ObsEpochs, c.epochs) << c.line;
  }
}

// The epoch count of a Polish readings comment is its first word, only where the line's
// normalised form begins with it.
TEST(StatisticsScan, PolishReadingsCountIsTheFirstWord) {
  struct Case {
    const char* line;
    const char* epochs;
    const char* rms2d;
  };
  // The word must be a number other than zero to count, so "0 odczyt" leaves the epochs empty. A
  // statistic that shares the line is still read: in "--HRMS Avg: 5 odczyt" the 5 goes to RMS2D
  // and not to the epochs.
  const Case cases[] = {
      {"--12 odczyt(y)", "12", ""},
      {"--   12 odczyt", "12", ""},
      {"--|12 odczyt", "", ""},      // "," and a separator: the first word is ","
      {"--\t12 odczyt", "", ""},
      {"--12|x odczyt", "12", ""},
      {"--0 odczyt", "", ""},
      {"--HRMS Avg: 5 odczyt", "", "5"},  // the first word is "HRMS:"
      {"--HRMS: 7 odczyt", "", "7"},
      {"--VRMS Avg:", "", ""},
      {"--Readings: 9 odczyt", "9", ""},
      {"-- 4 odczyty, 5", "4", ""},   // the general form of a line with a comma
  };
  for (const Case& c : cases) {
    TPendingObservation obs;
    ScanPointStatistics({"GS,PN1", c.line}, 0, obs, nullptr);
    EXPECT_EQ(obs.ObsEpochs, c.epochs) << c.line;
    EXPECT_EQ(obs.ObsRMS2D, c.rms2d) << c.line;
  }
}

TEST(StatisticsScan, ExtraCodesAndPolishReadings) {
  // The two DZ records add up to one text, joined by a blank. The repeated name in "DZ0.0504" is
  // optional, and values get three decimals: 0.0504 becomes 0.050 and -0.1 becomes -0.100. The "x"
  // comment is no number and leaves the 12 in place.
  const TTextLines lines = {"GS,PN1", "DZ,DZ0.0504", "DZ,-0.1", "--12 odczyt(y)", "--x odczyt"};
  TPendingObservation obs;
  ScanPointStatistics(lines, 0, obs, nullptr);
  EXPECT_EQ(obs.ExtraCode, "DZ=0.050 DZ=-0.100");
  EXPECT_EQ(obs.ObsEpochs, "12");
}

// The scan that steps over lines by the index finds what the line-by-line scan finds, after
// every line of files that mix statistics, record comments and lines read as nothing.
TEST(StatisticsScan, TheIndexChangesNothingThatIsFound) {
  const std::vector<StringList> files = {
      {"GS,PN1", "--GS,PN2,N 1,E 2", "--GS,PN3,N 1,E 2,--TM10:00:01", "--note", "--x",
       "--HRMS Avg: 0.0120", "--Fixed Readings", "--Number of Satellites Avg:", "--Readings:",
       "GS,PN4", "--SATS: 9", "GPS,PN5"},
      {"GS,PN1", "G1 2016-05-24 08:15:30.00 a b c", "G2 a b", "DZ,0.1", "--GT,EW1898,ET2016",
       "--12 odczyt(y)", "--STATUS: Float", "--PDOP Avg: 1.2", "--, ,,", "ab", "--SEP: 0.2"},
      {"GS,PN1", "--GS,PN2", "--GS,PN3", "--GS,PN4", "--GS,PN5", "--HSDV: 0.5", "BP,PN9"},
  };
  // The file is copied because the loop inserts 40 lines into it.
  for (StringList file : files) {
    // Long runs of lines, so that the scans go on long enough to use the index.
    for (int k = 0; k < 40; ++k) file.insert(file.begin() + 2, k % 2 ? "--GS,PN9,N 1" : "--x");
    const TTextLines lines(file);
    // The index is built after the insertions and from the very lines that are scanned, since its
    // positions are of use for that text alone.
    const TStatisticsScanIndex index(lines);
    // Every line serves as a starting point, including comments and data lines, so the scans begin
    // and end at different places within the long runs.
    for (std::size_t point = 0; point < lines.size(); ++point) {
      TPendingObservation plain, indexed;
      // Dates are appended, not overwritten, so a callback made twice, left out or in another
      // order also makes the two texts differ.
      std::string plainDates, indexedDates;
      ScanPointStatistics(lines, point, plain, [&](const std::string& d) { plainDates += d; });
      ScanPointStatistics(
          lines, point, indexed, [&](const std::string& d) { indexedDates += d; }, &index);
      // The bar between the fields keeps a value that moved to a neighbouring field from giving
      // the same joined text.
      const auto all = [](const TPendingObservation& o) {
        return o.ObsTime + "|" + o.ObsRMS2D + "|" + o.ObsRMS1D + "|" + o.ObsRMSE + "|" +
               o.ObsRMSN + "|" + o.ObsPDOP + "|" + o.ObsSats + "|" + o.ObsSolution + "|" +
               o.ObsEpochs + "|" + o.ExtraCode;
      };
      EXPECT_EQ(all(indexed), all(plain)) << lines[point];
      EXPECT_EQ(indexedDates, plainDates) << lines[point];
    }
  }
}

TEST(StatisticsComments, StatisticsAndToleranceValues) {
  // One observation goes through all three comments, so each call sees what the last one left. The
  // tolerance comment sets both the Stat and the Obs values and replaces the earlier 5 epochs with
  // 10 and the 9 satellites with 8.
  TPendingObservation obs;
  ReadStatisticsComment("--GPS Statistics Obs=5,SVMin=9,Solution=Fixed", obs);
  EXPECT_EQ(obs.ObsEpochs, "5");
  EXPECT_EQ(obs.ObsSats, "9");
  EXPECT_EQ(obs.ObsSolution, "Fixed");
  ReadStatisticsComment("--Point Tolerance: Obs=10 SVs=8", obs);
  EXPECT_EQ(obs.StatEpochs, "10");
  EXPECT_EQ(obs.ObsEpochs, "10");
  EXPECT_EQ(obs.StatSats, "8");
  EXPECT_EQ(obs.ObsSats, "8");
  ReadStatisticsComment("--GPS Statistics SVMin=,Solution=", obs);  // empty: kept
  EXPECT_EQ(obs.ObsSats, "8");
  EXPECT_EQ(obs.ObsSolution, "Fixed");
}

TEST(Times, LocalAndUtcTexts) {
  const ScopedTimeZone warsaw("Europe/Warsaw");
  // The offset of the measurement's own day, in summer and in winter.
  EXPECT_EQ(LocalTimeTextToUtc("18:14:40", "27-07-2023"), "16:14:40");
  EXPECT_EQ(LocalTimeTextToUtc("18:14:40", "27-01-2023"), "17:14:40");
  EXPECT_EQ(LocalTimeTextToUtc("01:30:00", "27-07-2023"), "23:30:00");
  EXPECT_EQ(UtcTimeTextToLocal("16:14:40", EncodeDate(2023, 7, 27)), "18:14:40");
  EXPECT_EQ(UtcTimeTextToLocal("16:14:40", EncodeDate(2023, 1, 27)), "17:14:40");
  EXPECT_EQ(LocalTimeTextToUtc(UtcTimeTextToLocal("23:59:30", EncodeDate(2023, 7, 27)),
                               "28-07-2023"),
            "23:59:30");
  EXPECT_EQ(LocalTimeTextToUtc("not a time", "27-07-2023"), "");
  EXPECT_EQ(UtcTimeTextToLocal("25:00:00", EncodeDate(2023, 7, 27)), "");
  // Without a date, today's offset: the zone's own where it keeps no daylight saving.
  const ScopedTimeZone plusTwo("UTC-2");
  EXPECT_EQ(LocalTimeTextToUtc("10:00:00", ""), "08:00:00");
  EXPECT_EQ(LocalTimeTextToUtc("10:00:00", "31-02-2023"), "08:00:00");
  EXPECT_EQ(UtcTimeTextToLocal("08:00:00", 0), "10:00:00");
  EXPECT_EQ(TimeText(EncodeDateTime(2016, 5, 24, 10, 1, 2)), "10:01:02");
  EXPECT_EQ(TimeText(EncodeDateTime(2016, 5, 24, 0, 0, 0)), "00:00:00");
  EXPECT_EQ(TimeText(EncodeDateTime(2016, 5, 24, 23, 59, 59)), "23:59:59");
  EXPECT_EQ(DateText(EncodeDateTime(2016, 5, 4, 10, 1, 2)), "04-05-2016");
  EXPECT_EQ(DateText(EncodeDateTime(2016, 12, 24, 10, 1, 2)), "24-12-2016");
  EXPECT_EQ(DateText(EncodeDateTime(987, 1, 2, 0, 0, 0)), "02-01-0987");
}

// GPS times with a fraction of a second read like any recorded time: the fraction is cut,
// as "TM" texts lose theirs, never rounded up into the next second (or the next day).
TEST(Times, FractionOfASecondIsCutNotRounded) {
  struct Case {
    double hour, minute, second;
    const char* time;
    const char* date;
  };
  const Case cases[] = {
      {10, 1, 2.6, "10:01:02", "24-05-2016"},
      {10, 1, 2.4, "10:01:02", "24-05-2016"},
      {10, 1, 2.9996, "10:01:03", "24-05-2016"},  // the millisecond still rounds
      {23, 59, 59.9, "23:59:59", "24-05-2016"},
  };
  for (const Case& c : cases) {
    const TDateTime t = EncodeDateTime(2016, 5, 24, 0, 0, 0) +
                        (c.hour * 3600 + c.minute * 60 + c.second) / 86400;
    EXPECT_EQ(TimeText(t), c.time) << c.second;
    EXPECT_EQ(DateText(t), c.date) << c.second;
  }
  const ScopedTimeZone warsaw("Europe/Warsaw");
  std::string date;
  TPendingObservation obs;
  ScanPointStatistics({"GS,PN1", "--GT,EW1898,ET201600600"}, 0, obs,
                      [&](const std::string& d) { date = d; });
  EXPECT_EQ(obs.ObsTime, "09:59:43");  // 08:00:00.6 GPS, 07:59:43.6 UTC
}

// Builds one binary record: three 8-byte doubles at offsets 0, 8 and 16 and the name at 56, with
// zeros elsewhere. Names are cut at 10 bytes, so a shorter one is ended by a NUL and one of
// exactly 10 is not.
std::string CrdRecord(const char* name, double x, double y, double h) {
  std::string rec(kCrdRecordSize, '\0');
  std::memcpy(&rec[0], &x, 8);
  std::memcpy(&rec[8], &y, 8);
  std::memcpy(&rec[16], &h, 8);
  std::memcpy(&rec[56], name, std::min<std::size_t>(std::strlen(name), 10));
  return rec;
}

TEST(CrdFile, RecordsAfterTheHeaderAndBrokenEnds) {
  const std::string header(kCrdHeaderSize, 'x');
  const std::string bytes =
      header + CrdRecord("12", 1.5, 2.5, 3.5) + CrdRecord("ABCDEFGHIJ", 4, 5, 6);
  std::vector<TCrdPoint> points = ParseCrdBytes(bytes);
  ASSERT_EQ(points.size(), 2u);
  EXPECT_EQ(points[0].name, "12");
  EXPECT_DOUBLE_EQ(points[0].x, 1.5);
  EXPECT_DOUBLE_EQ(points[0].y, 2.5);
  EXPECT_DOUBLE_EQ(points[0].h, 3.5);
  EXPECT_EQ(points[1].name, "ABCDEFGHIJ");  // ten characters without a NUL
  // The result points into the vector passed in, so it is valid only as long as that vector lives
  // and is not resized.
  EXPECT_EQ(FindCrdPoint(points, "ABCDEFGHIJ"), &points[1]);
  EXPECT_EQ(FindCrdPoint(points, "13"), nullptr);
  // With the last byte gone the second record is incomplete and is dropped, while the whole one
  // before it is kept.
  EXPECT_EQ(ParseCrdBytes(bytes.substr(0, bytes.size() - 1)).size(), 1u);
  EXPECT_TRUE(ParseCrdBytes(header.substr(0, 50)).empty());
  EXPECT_TRUE(ParseCrdBytes(header).empty());
  EXPECT_TRUE(ReadCrdFile("/nonexistent/kelvano.crd").empty());
}

// An extension is replaced only when its dot is in the last part of the path: "/a.b/job" has none
// and gets ".crd" added. Slash and backslash both count as separators.
TEST(CrdFile, CompanionPath) {
  EXPECT_EQ(CompanionPath("/a/job.rw5", ".crd"), "/a/job.crd");
  EXPECT_EQ(CompanionPath("/a.b/job", ".crd"), "/a.b/job.crd");
  EXPECT_EQ(CompanionPath("C:\\x.y\\job.raw", ".crd"), "C:\\x.y\\job.crd");
}

// The shown time and date are those of the general date formatter.
TEST(ObservationTimes, TimeAndDateTextsAreThoseOfTheFormatter) {
  // The values sit at the edges: 0.999 s into the last second of a year, a leap day at midnight,
  // and 0.4 ms before 12:30:00, which rounds up to the full minute. For 1e300, far outside the
  // calendar, the functions still have to agree.
  const TDateTime times[] = {EncodeDateTime(2016, 5, 24, 10, 1, 2),
                             EncodeDateTime(1999, 12, 31, 23, 59, 59) + 0.999 / 86400.0,
                             EncodeDateTime(2024, 2, 29, 0, 0, 0),
                             EncodeDateTime(1900, 1, 1, 12, 30, 0) - 0.0004 / 86400.0,
                             GpsTimeToLocal(2314, 201245.5),
                             1e300};
  for (const TDateTime t : times) {
    EXPECT_EQ(TimeText(t), FormatDateTime("hh:nn:ss", t)) << t;
    EXPECT_EQ(DateText(t), FormatDateTime("dd-mm-yyyy", t)) << t;
  }
}

}  // namespace
}  // namespace kelvano

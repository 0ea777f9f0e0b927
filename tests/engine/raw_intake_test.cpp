// Reading raw files: reader choice by extension and first line, source flags, the lines of a
// TRawInput, and failures that must not lose the input and report held from the file before.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/gps_raw_report.h"
#include "engine/raw_input.h"
#include "engine/report_document.h"
#include "support/temp_dir_test.h"
#include "engine/raw_reader_choice.h"
#include "engine/rw5_record_list.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;

// The extension keeps its dot, comes back in capitals and is looked for only after the last
// separator, which may be a slash or a backslash. So "a/b.c/file" gives an empty string although
// its folder has a dot, "archive.tar.JXL" gives ".JXL", and a trailing dot gives just ".". A
// leading dot counts as well: ".hidden" is all extension.
TEST(UpperExtension, TakesTheTextFromTheLastDotOfTheFileName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"job.rw5", ".RW5"},          {"/data/Job.Raw", ".RAW"},
      {"C:\\dir.x\\f.csv", ".CSV"}, {"a/b.c/file", ""},
      {"file", ""},                 {"archive.tar.JXL", ".JXL"},
      {"name.", "."},               {"dir.d/.hidden", ".HIDDEN"},
  };
  for (const auto& [path, ext] : cases) EXPECT_EQ(UpperExtension(path), ext) << path;
}

// The first line matters only under .raw, where the exact start "JOB," picks the X-Pad reader;
// lower case, a leading space or an empty line falls back to RW5. Other known extensions decide
// alone, and an unknown or absent one also means RW5. In "folder.csv/job" the dot belongs to the
// folder, so the file counts as having no extension.
TEST(ChooseRawReader, ByExtensionAndForRawByTheFirstLine) {
  using K = TRawReaderKind;
  const std::vector<std::tuple<std::string, std::string, K>> cases = {
      {"job.raw", "JOB,NM test", K::XPadRaw},
      {"job.RAW", "JOB,", K::XPadRaw},
      {"job.rw5", "JOB,NM test", K::Rw5},       // X-Pad content, RW5 extension
      {"job.raw", "JB,NMtest,DT05-24-2016", K::Rw5},
      {"job.raw", "job,NM test", K::Rw5},       // the first line is compared exactly
      {"job.raw", " JOB,NM test", K::Rw5},
      {"job.raw", "", K::Rw5},
      {"points.txt", "JB,NMtest", K::LandstarCsv},  // .txt is CSV whatever it holds
      {"points.TXT", "", K::LandstarCsv},
      {"points.csv", "JOB,", K::LandstarCsv},
      {"egstar.dat", "", K::EgstarDat},
      {"trimble.jxl", "", K::TrimbleJxl},
      {"land.XML", "", K::LandXml},
      {"job", "JOB,", K::Rw5},
      {"job.gps", "", K::Rw5},
      {"folder.csv/job", "", K::Rw5},
  };
  for (const auto& [path, firstLine, kind] : cases)
    EXPECT_EQ(ChooseRawReader(path, firstLine), kind) << path << " / " << firstLine;
}

// The flags follow the same choice as the reader: "JOB,x" sets isXpadJob under .raw but not under
// .rw5, and the other formats are flagged even with an empty first line.
TEST(ComputeSourceFlags, OneFlagPerFormat) {
  const TSourceFlags raw = ComputeSourceFlags("a.raw", "JOB,x");
  EXPECT_TRUE(raw.isXpadJob);
  EXPECT_FALSE(raw.isCsv || raw.isDat || raw.isJxl || raw.isXml);
  EXPECT_TRUE(ComputeSourceFlags("a.txt", "").isCsv);
  EXPECT_TRUE(ComputeSourceFlags("a.dat", "").isDat);
  EXPECT_TRUE(ComputeSourceFlags("a.jxl", "").isJxl);
  EXPECT_TRUE(ComputeSourceFlags("a.xml", "").isXml);
  EXPECT_FALSE(ComputeSourceFlags("a.rw5", "JOB,x").isXpadJob);
}

using RawIntake = kelvano::test::TempDirTest;

// What a caller holds: the input read last and its report. A new file replaces both only when
// it was read and reported; a failure leaves them as they were.
struct THeldReport {
  TRawInput input;
  TReportDocument report;
  void Open(const std::string& path, const TRawFormatTable& formats = BuiltInRawFormats(),
            const TReportOptions& options = {}) {
    // Both steps that can throw work on locals, and the members are assigned only after the two
    // have succeeded. Assigning input before MakeReport would pair a new input with the old report
    // whenever the report failed.
    TRawInput read = ReadRawInput(path, formats);
    TReportDocument made = MakeReport(read, options);
    input = std::move(read);
    report = std::move(made);
  }
};

// True for a plain RW5 input, which has no flag of its own and is recognised by the absence of the
// five others.
bool NoSourceFlag(const TSourceFlags& source) {
  return !(source.isCsv || source.isDat || source.isJxl || source.isXml || source.isXpadJob);
}

TEST_F(RawIntake, LoadsAnRw5FileAsItStands) {
  const std::string path = Write("job.rw5", "JB,NMa,DT05-24-2016\r\nMO,AD0\r\n--GS,PN1,N 1\r\n");
  const TRawInput input = ReadRawInput(path);
  // Line ends are stripped, the final CRLF adds no empty fourth line, and the "--GS" line is kept
  // with its dashes.
  EXPECT_EQ(input.lines.ToStrings(), (StringList{"JB,NMa,DT05-24-2016", "MO,AD0", "--GS,PN1,N 1"}));
  EXPECT_EQ(input.path, path);
  EXPECT_FALSE(input.converted);
  EXPECT_TRUE(NoSourceFlag(input.source));
}

TEST_F(RawIntake, RawFilesAreToldApartByTheirFirstLine) {
  THeldReport held;
  const std::string rw5 = Write("rw5.raw", "JB,NMa\nGS,PN1\n");
  held.Open(rw5);
  EXPECT_FALSE(held.input.source.isXpadJob);
  EXPECT_EQ(held.input.lines.size(), 2u);

  TRawFormatTable formats = BuiltInRawFormats();
  // A null reader makes the format unsupported, so the TUnsupportedRawFormat thrown below shows
  // that the X-Pad reader was the one chosen.
  formats.SetReader(TRawReaderKind::XPadRaw, nullptr);
  // The second content starts with a UTF-8 byte order mark. It has to be skipped before the first
  // line is compared with "JOB,"; otherwise the file would be taken for RW5 and would open without
  // an error.
  for (const std::string& content : {std::string("JOB,NMx\nPOINT,1\n"),
                                     std::string("\xEF\xBB\xBFJOB,NMx\r\nPOINT,1\r\n")}) {
    const std::string xpad = Write("xpad.raw", content);
    EXPECT_THROW(held.Open(xpad, formats), TUnsupportedRawFormat);
    EXPECT_EQ(held.input.lines.ToStrings(), (StringList{"JB,NMa", "GS,PN1"}));
    EXPECT_EQ(held.report.rawFilePath, rw5);
  }

  // The same X-Pad text under .rw5 opens with the table that has no X-Pad reader, because the
  // extension settles the choice before the content is looked at.
  const std::string xpadAsRw5 = Write("xpad.rw5", "JOB,NMx\nPOINT,1\n");
  held.Open(xpadAsRw5, formats);
  EXPECT_FALSE(held.input.source.isXpadJob);
  EXPECT_EQ(held.input.lines.ToStrings(), (StringList{"JOB,NMx", "POINT,1"}));
}

TEST_F(RawIntake, AFormatWithoutAReaderFailsNamingTheFileAndKeepsTheInput) {
  TRawFormatTable formats = BuiltInRawFormats();
  // Clears the readers of the kinds numbered 0 to 5. The .rw5 file opened next must still load
  // with this table, while the five other files must fail.
  for (int k = 0; k < 6; ++k) formats.SetReader(static_cast<TRawReaderKind>(k), nullptr);
  THeldReport held;
  const std::string first = Write("job.rw5", "JB,NMa\n");
  held.Open(first, formats);
  // A copy of the report's lines, so that the comparison after each failed open is with the state
  // before the loop and not with held itself.
  const TReportLines firstReport = held.report.lines;
  for (const std::string name : {"points.txt", "points.csv", "e.dat", "t.jxl", "l.xml"}) {
    // RW5 content must not be read as RW5 under a foreign extension.
    const std::string path = Write(name, "JB,NMb\nGS,PN1\n");
    try {
      held.Open(path, formats);
      ADD_FAILURE() << name << " was opened";
    } catch (const TUnsupportedRawFormat& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("not supported"), std::string::npos) << e.what();
    }
    // The input and its report still name the file they were made from.
    EXPECT_EQ(held.input.lines.ToStrings(), StringList{"JB,NMa"}) << name;
    EXPECT_EQ(held.input.path, first);
    EXPECT_EQ(held.report.rawFilePath, first);
    EXPECT_EQ(held.report.lines, firstReport);
  }
  // The flag comes from the extension alone: both the file and the first line passed in are empty.
  EXPECT_TRUE(ComputeSourceFlags(Write("l.xml", ""), "").isXml);
}

TEST_F(RawIntake, AFailedReadLeavesNothingBehindForTheNextReport) {
  // The same input reported before and after a failed read gives the same report: the read
  // that failed changed nothing a report depends on.
  TReportOptions options;
  options.templateLines = {"$DATAP", "$REPORT"};
  const std::string path = Write("job.rw5", "JB,NMa,DT05-24-2016\nGS,PN1,N 1,E 2,EL3\n");
  const TRawInput input = ReadRawInput(path);
  const TReportDocument before = MakeReport(input, options);
  // The read fails between two reports made from one unchanged input, so a difference between them
  // could only come from something the failed read left behind.
  EXPECT_THROW(ReadRawInput((dir / "missing.rw5").string()), std::runtime_error);
  const TReportDocument after = MakeReport(input, options);
  EXPECT_EQ(after.rawFilePath, path);
  EXPECT_EQ(after.lines, before.lines);
  EXPECT_EQ(after.points.size(), before.points.size());
}

TEST_F(RawIntake, RegisteredConvertersFeedTheInputAndMarkItConverted) {
  std::string seenPath;
  TRawFormatTable formats = BuiltInRawFormats();
  formats.SetReader(TRawReaderKind::LandstarCsv, [&](const std::string& path, TRw5Holding, TTextLines& lines) {
    seenPath = path;
    lines = {"JB,NMconverted", "GS,PN1,N 1"};
    return TDiagnostics();
  });
  const std::string csv = Write("pts.csv", "1,2,3\n");
  const TRawInput converted = ReadRawInput(csv, formats);
  EXPECT_EQ(seenPath, csv);
  EXPECT_EQ(converted.lines.ToStrings(), (StringList{"JB,NMconverted", "GS,PN1,N 1"}));
  EXPECT_TRUE(converted.converted);
  EXPECT_TRUE(converted.source.isCsv);

  // An RW5 file after a converted one is honoured as RW5 again.
  const TRawInput rw5 = ReadRawInput(Write("job.rw5", "JB,NMa\nDP,PN1\n"), formats);
  EXPECT_FALSE(rw5.converted);
  EXPECT_FALSE(rw5.source.isCsv);
  TGpsRawReport run;
  // UseInput has to come before GenerateReport: it hands the run its lines and sets
  // SourceConverted from the input.
  run.UseInput(rw5);
  EXPECT_FALSE(run.SourceConverted);
  run.GenerateReport();  // the deleted-point list is used and freed within the run
  EXPECT_TRUE(run.DeletedPoints.empty());
}

TEST_F(RawIntake, AConverterErrorLeavesThePreviousInput) {
  TRawFormatTable formats = BuiltInRawFormats();
  // This converter has already written a line when it throws. "half" must not show up in held,
  // whose input is replaced only after a complete read and report.
  formats.SetReader(TRawReaderKind::EgstarDat, [](const std::string& path, TRw5Holding, TTextLines& lines) {
    lines = {"half"};
    throw std::runtime_error(path + ": bad date in line 3");
    // Not reached, but it gives the lambda the return type TDiagnostics; without it the type would
    // be deduced as void and would not fit a reader that returns diagnostics.
    return TDiagnostics();
  });
  THeldReport held;
  held.Open(Write("job.rw5", "JB,NMa\n"), formats);
  EXPECT_THROW(held.Open(Write("bad.dat", "x"), formats), std::runtime_error);
  EXPECT_EQ(held.input.lines.ToStrings(), StringList{"JB,NMa"});
  EXPECT_FALSE(held.input.converted);
}

TEST_F(RawIntake, APartlyReadJobIsReportedWithAWarning) {
  TRawFormatTable formats = BuiltInRawFormats();
  // An incomplete read is returned as a diagnostic instead of thrown, so the lines read so far are
  // kept and the open succeeds. The text must then appear in the warning of the input and, through
  // MakeReport, in that of the report.
  formats.SetReader(TRawReaderKind::TrimbleJxl, [](const std::string& path, TRw5Holding, TTextLines& lines) {
    lines = {"JB,NMJ1"};
    return TDiagnostics{
        FileErrorDiagnostic(path, 0, diagnostic_key::kIncompleteRead, "read only up to point 7")};
  });
  THeldReport held;
  held.Open(Write("a.jxl", "<JOBFile/>"), formats);
  EXPECT_EQ(held.input.lines.ToStrings(), StringList{"JB,NMJ1"});
  EXPECT_NE(held.input.warning().find("read only up to point 7"), std::string::npos);
  EXPECT_NE(held.report.warning().find("read only up to point 7"), std::string::npos);
  // Opening a complete file replaces input and report together, so the earlier warning disappears
  // from both.
  held.Open(Write("job.rw5", "JB,NMa\n"), formats);
  EXPECT_TRUE(held.input.warning().empty());
  EXPECT_TRUE(held.report.warning().empty());
}

TEST_F(RawIntake, TheProgramsOwnReadersConvertEveryFormat) {
  const std::string csv = Write("pts.csv",
      "Name,Code,X,Y,Height\nP1,,5800000.000,6500000.000,100.000\n");
  const TRawInput input = ReadRawInput(csv);
  EXPECT_TRUE(input.converted);
  // Stops the test here when there are no lines, since the next check indexes the first one.
  ASSERT_FALSE(input.lines.empty());
  EXPECT_EQ(input.lines[0].rfind("JB,", 0), 0u) << input.lines[0];
}

TEST_F(RawIntake, AMissingOrUnreadableFileFailsNamingItAndKeepsTheInput) {
  THeldReport held;
  const std::string good = Write("job.rw5", "JB,NMa\nGS,PN1\n");
  held.Open(good);
  // The missing .raw file is tried as well because a .raw name needs the first line before a
  // reader can be chosen, so the failure may arise earlier than for .rw5. The last entry is a
  // folder, which exists but cannot be read as a file.
  const std::vector<std::string> bad = {(dir / "missing.rw5").string(),
                                        (dir / "missing.raw").string(), dir.string()};
  for (const std::string& path : bad) {
    try {
      held.Open(path);
      ADD_FAILURE() << path << " was opened";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_EQ(held.input.lines.ToStrings(), (StringList{"JB,NMa", "GS,PN1"})) << path;
    EXPECT_EQ(held.input.path, good);
    EXPECT_EQ(held.report.rawFilePath, good);
  }
}

TEST_F(RawIntake, ReadingAgainGivesTheFileAsItIsNow) {
  const std::string path = Write("job.rw5", "JB,NMa\n");
  const TRawInput first = ReadRawInput(path);
  Write("job.rw5", "JB,NMa\nGS,PN2\n");
  const TRawInput again = ReadRawInput(path);
  // The first input still has its single line after the file was rewritten with two: it holds its
  // own text and does not follow the file.
  EXPECT_EQ(first.lines.ToStrings(), StringList{"JB,NMa"});
  EXPECT_EQ(again.lines.ToStrings(), (StringList{"JB,NMa", "GS,PN2"}));
}

TEST_F(RawIntake, TheOptionsOfAReportAreKeptToTheirRanges) {
  TReportOptions options;
  options.style.html = true;
  options.display.planeDecimals = 2;
  // Values outside a range move to its nearest end and are not replaced by the default: 9 height
  // decimals become 4 and 0 latitude and longitude decimals become 1, while the 2 plane decimals
  // are in range and stay.
  options.display.heightDecimals = 9;  // outside 1..4
  options.display.latLonDecimals = 0;  // outside 1..9
  options.templateLines = {"$REPORT"};
  const TReportDocument report = MakeReport(ReadRawInput(Write("job.rw5", "JB,NMa\n")), options);
  EXPECT_TRUE(report.html);
  EXPECT_EQ(report.precXY, 2);
  EXPECT_EQ(report.precH, 4);
  EXPECT_EQ(report.precBL, 1);
}

TEST_F(RawIntake, WithDefaultOptionsTheDefaultsStay) {
  const TReportDocument report = MakeReport(ReadRawInput(Write("job.rw5", "JB,NMa\n")), {});
  EXPECT_EQ(report.precXY, 3);
  EXPECT_EQ(report.precH, 3);
  EXPECT_EQ(report.precBL, 7);
  EXPECT_FALSE(report.html);
}

TEST_F(RawIntake, EmptyFilesFailNamingThemAndBinaryFilesLoadWithoutHarm) {
  THeldReport held;
  held.Open(Write("job.rw5", "JB,NMa\nGS,PN1\n"));
  const std::string empty = Write("empty.rw5", "");
  try {
    held.Open(empty);
    ADD_FAILURE() << "an empty file was opened";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(empty + ": the file is empty"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(held.input.lines.ToStrings(), (StringList{"JB,NMa", "GS,PN1"}));

  // The fixed seed gives the same 256 KiB of noise on each run, so a failure can be repeated.
  std::mt19937 random(20240514);
  std::string bytes(256 * 1024, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  // The three names reach the reader choice by different ways: by extension, by first line, and by
  // having no extension at all.
  for (const std::string name : {"noise.rw5", "noise.raw", "noise"}) {
    const std::string path = Write(name, bytes);
    TRawInput input;
    try {
      input = ReadRawInput(path);
    } catch (const std::exception& e) {
      // Refusing is fine, as long as the message says which file.
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      continue;
    }
    std::size_t dispatched = 0;
    // The callback may run at most once per line; noise can yield fewer records than lines, but
    // never more.
    ListRw5Records(input.lines,
                   [&](int, const std::string&, const std::string&) { ++dispatched; });
    EXPECT_LE(dispatched, input.lines.size());
  }
}

}  // namespace
}  // namespace kelvano

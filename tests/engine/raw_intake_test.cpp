// Opening raw files: reader choice by extension and first line, source flags, RawFileSL,
// the localisation path, reopening, and failures that must not lose the loaded lines.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/gps_raw_report.h"
#include "support/temp_dir_test.h"
#include "engine/raw_reader_choice.h"
#include "engine/rw5_record_list.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;

TEST(UpperExtension, TakesTheTextFromTheLastDotOfTheFileName) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"job.rw5", ".RW5"},          {"/data/Job.Raw", ".RAW"},
      {"C:\\dir.x\\f.csv", ".CSV"}, {"a/b.c/file", ""},
      {"file", ""},                 {"archive.tar.JXL", ".JXL"},
      {"name.", "."},               {"dir.d/.hidden", ".HIDDEN"},
  };
  for (const auto& [path, ext] : cases) EXPECT_EQ(UpperExtension(path), ext) << path;
}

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

class FakeView : public TReportView {
 public:
  std::string caption;
  TReportOptions give;
  int shown = 0;
  int begun = 0;
  std::string ApplicationTitle() const override { return "Kelvax 2022"; }
  void SetCaption(const std::string& c) override { caption = c; }
  void ReadOptions(TReportOptions& o) override { o = give; }
  void BeginReport(bool) override { ++begun; }
  void ShowReport(const StringList&, bool) override { ++shown; }
};

using RawIntake = kelvano::test::TempDirTest;

TEST_F(RawIntake, LoadsAnRw5FileAsItStands) {
  const std::string path = Write("job.rw5", "JB,NMa,DT05-24-2016\r\nMO,AD0\r\n--GS,PN1,N 1\r\n");
  TGpsRawReport engine;
  engine.OpenRawFile(path);
  EXPECT_EQ(engine.RawFileSL.ToStrings(), (StringList{"JB,NMa,DT05-24-2016", "MO,AD0", "--GS,PN1,N 1"}));
  EXPECT_EQ(engine.RawFilePath, path);
  EXPECT_FALSE(engine.SourceConverted);
  EXPECT_FALSE(engine.Source.isCsv || engine.Source.isDat || engine.Source.isJxl || engine.Source.isXml || engine.Source.isXpadJob);
}

TEST_F(RawIntake, RawFilesAreToldApartByTheirFirstLine) {
  TGpsRawReport engine;
  const std::string rw5 = Write("rw5.raw", "JB,NMa\nGS,PN1\n");
  engine.OpenRawFile(rw5);
  EXPECT_FALSE(engine.Source.isXpadJob);
  EXPECT_EQ(engine.RawFileSL.size(), 2u);

  engine.Formats.SetReader(TRawReaderKind::XPadRaw, nullptr);
  for (const std::string& content : {std::string("JOB,NMx\nPOINT,1\n"),
                                     std::string("\xEF\xBB\xBFJOB,NMx\r\nPOINT,1\r\n")}) {
    const std::string xpad = Write("xpad.raw", content);
    EXPECT_THROW(engine.OpenRawFile(xpad), TUnsupportedRawFormat);
    EXPECT_TRUE(engine.Source.isXpadJob);
    EXPECT_EQ(engine.RawFileSL.ToStrings(), (StringList{"JB,NMa", "GS,PN1"}));
  }

  const std::string xpadAsRw5 = Write("xpad.rw5", "JOB,NMx\nPOINT,1\n");
  engine.OpenRawFile(xpadAsRw5);
  EXPECT_FALSE(engine.Source.isXpadJob);
  EXPECT_EQ(engine.RawFileSL.ToStrings(), (StringList{"JOB,NMx", "POINT,1"}));
}

TEST_F(RawIntake, AFormatWithoutAReaderFailsNamingTheFileAndKeepsTheLines) {
  TGpsRawReport engine;
  for (int k = 0; k < 6; ++k) engine.Formats.SetReader(static_cast<TRawReaderKind>(k), nullptr);
  FakeView view;
  engine.View = &view;
  engine.OpenRawFile(Write("job.rw5", "JB,NMa\n"));
  for (const std::string name : {"points.txt", "points.csv", "e.dat", "t.jxl", "l.xml"}) {
    // RW5 content must not be read as RW5 under a foreign extension.
    const std::string path = Write(name, "JB,NMb\nGS,PN1\n");
    try {
      engine.OpenRawFile(path);
      ADD_FAILURE() << name << " was opened";
    } catch (const TUnsupportedRawFormat& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("not supported"), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine.RawFileSL.ToStrings(), StringList{"JB,NMa"}) << name;
    EXPECT_EQ(engine.RawFilePath, path);  // the caption and path already show the new file
    EXPECT_EQ(view.caption, name + " - Kelvax 2022");
  }
  EXPECT_TRUE(engine.Source.isXml);
  EXPECT_FALSE(engine.Source.isCsv);
}

TEST_F(RawIntake, RegisteredConvertersFeedRawFileSLAndMarkItConverted) {
  std::string seenPath;
  TGpsRawReport engine;
  engine.Formats.SetReader(TRawReaderKind::LandstarCsv,
                           [&](const std::string& path, TTextLines& lines) {
                             seenPath = path;
                             lines = {"JB,NMconverted", "GS,PN1,N 1"};
                             return std::string();
                           });
  const std::string csv = Write("pts.csv", "1,2,3\n");
  engine.OpenRawFile(csv);
  EXPECT_EQ(seenPath, csv);
  EXPECT_EQ(engine.RawFileSL.ToStrings(), (StringList{"JB,NMconverted", "GS,PN1,N 1"}));
  EXPECT_TRUE(engine.SourceConverted);
  EXPECT_TRUE(engine.Source.isCsv);

  // An RW5 file after a converted one is honoured as RW5 again.
  engine.OpenRawFile(Write("job.rw5", "JB,NMa\nDP,PN1\n"));
  EXPECT_FALSE(engine.SourceConverted);
  EXPECT_FALSE(engine.Source.isCsv);
  engine.GenerateReport();  // the deleted-point list is used and freed within the run
  EXPECT_TRUE(engine.DeletedPoints.empty());
}

TEST_F(RawIntake, AConverterErrorLeavesThePreviousLines) {
  TGpsRawReport engine;
  engine.Formats.SetReader(TRawReaderKind::EgstarDat,
                           [](const std::string& path, TTextLines& lines) {
                             lines = {"half"};
                             throw std::runtime_error(path + ": bad date in line 3");
                             return std::string();
                           });
  engine.OpenRawFile(Write("job.rw5", "JB,NMa\n"));
  EXPECT_THROW(engine.OpenRawFile(Write("bad.dat", "x")), std::runtime_error);
  EXPECT_EQ(engine.RawFileSL.ToStrings(), StringList{"JB,NMa"});
  EXPECT_FALSE(engine.SourceConverted);
}

TEST_F(RawIntake, APartlyReadJobIsReportedWithAWarning) {
  TGpsRawReport engine;
  engine.Formats.SetReader(TRawReaderKind::TrimbleJxl,
                           [](const std::string& path, TTextLines& lines) {
                             lines = {"JB,NMJ1"};
                             return path + ": read only up to point 7";
                           });
  engine.OpenRawFile(Write("a.jxl", "<JOBFile/>"));
  EXPECT_EQ(engine.RawFileSL.ToStrings(), StringList{"JB,NMJ1"});
  EXPECT_NE(engine.ImportWarning.find("read only up to point 7"), std::string::npos);
  engine.OpenRawFile(Write("job.rw5", "JB,NMa\n"));
  EXPECT_TRUE(engine.ImportWarning.empty());
}

TEST_F(RawIntake, TheProgramsOwnReadersConvertEveryFormat) {
  TGpsRawReport engine;
  const std::string csv = Write("pts.csv",
      "Name,Code,X,Y,Height\nP1,,5800000.000,6500000.000,100.000\n");
  engine.OpenRawFile(csv);
  EXPECT_TRUE(engine.SourceConverted);
  ASSERT_FALSE(engine.RawFileSL.empty());
  EXPECT_EQ(engine.RawFileSL[0].rfind("JB,", 0), 0u) << engine.RawFileSL[0];
}

TEST_F(RawIntake, AMissingOrUnreadableFileFailsNamingItAndKeepsTheLines) {
  TGpsRawReport engine;
  engine.OpenRawFile(Write("job.rw5", "JB,NMa\nGS,PN1\n"));
  const std::vector<std::string> bad = {(dir / "missing.rw5").string(),
                                        (dir / "missing.raw").string(), dir.string()};
  for (const std::string& path : bad) {
    try {
      engine.OpenRawFile(path);
      ADD_FAILURE() << path << " was opened";
    } catch (const std::exception& e) {
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    EXPECT_EQ(engine.RawFileSL.ToStrings(), (StringList{"JB,NMa", "GS,PN1"})) << path;
    EXPECT_EQ(engine.RawFilePath, path);
  }
}

TEST_F(RawIntake, LocFileIsKeptOnReopenAndDroppedForAnotherFile) {
  TGpsRawReport engine;
  const std::string a = Write("a.rw5", "JB,NMa\n");
  const std::string b = Write("b.rw5", "JB,NMb\n");
  engine.OpenRawFile(a);
  engine.locfp = (dir / "a.loc").string();
  engine.OpenRawFile(a);
  EXPECT_EQ(engine.locfp, (dir / "a.loc").string());
  engine.ReopenRawFile();
  EXPECT_EQ(engine.locfp, (dir / "a.loc").string());
  engine.OpenRawFile(b);
  EXPECT_TRUE(engine.locfp.empty());
}

TEST_F(RawIntake, ReopenReadsTheFileAgainOnlyWhenItStillExists) {
  TGpsRawReport engine;
  FakeView view;
  engine.View = &view;
  engine.ReopenRawFile();  // nothing open yet
  EXPECT_EQ(view.shown, 0);
  EXPECT_TRUE(engine.RawFileSL.empty());

  const std::string path = Write("job.rw5", "JB,NMa\n");
  engine.OpenRawFile(path);
  Write("job.rw5", "JB,NMa\nGS,PN2\n");
  engine.ReopenRawFile();
  EXPECT_EQ(engine.RawFileSL.ToStrings(), (StringList{"JB,NMa", "GS,PN2"}));
  EXPECT_EQ(view.shown, 2);

  fs::remove(path);
  engine.ReopenRawFile();
  EXPECT_EQ(engine.RawFileSL.ToStrings(), (StringList{"JB,NMa", "GS,PN2"}));
  EXPECT_EQ(view.shown, 2);
}

TEST_F(RawIntake, RefreshTakesTheViewOptionsAndEmptiesTheSavedPath) {
  TGpsRawReport engine;
  FakeView view;
  view.give.RadioButtonHtmlMode = true;
  view.give.SpinEditPrecXY = 2;
  view.give.SpinEditPrecH = 9;   // outside 1..4
  view.give.SpinEditPrecBL = 0;  // outside 1..9
  view.give.MemoReportTemplate = {"$REPORT"};
  engine.View = &view;
  engine.SavedReportPath = "/tmp/old.txt";
  engine.OpenRawFile(Write("job.rw5", "JB,NMa\n"));
  EXPECT_TRUE(engine.HtmlMode);
  EXPECT_EQ(engine.PrecXY, 2);
  EXPECT_EQ(engine.PrecH, 4);
  EXPECT_EQ(engine.PrecBL, 1);
  EXPECT_EQ(engine.MemoReportTemplate, StringList{"$REPORT"});
  EXPECT_TRUE(engine.SavedReportPath.empty());
  EXPECT_EQ(view.begun, 1);
  EXPECT_EQ(view.shown, 1);
  EXPECT_EQ(view.caption, "job.rw5 - Kelvax 2022");
}

TEST_F(RawIntake, WithoutAViewTheDefaultsStay) {
  TGpsRawReport engine;
  engine.OpenRawFile(Write("job.rw5", "JB,NMa\n"));
  EXPECT_EQ(engine.PrecXY, 3);
  EXPECT_EQ(engine.PrecH, 3);
  EXPECT_EQ(engine.PrecBL, 7);
  EXPECT_FALSE(engine.HtmlMode);
}

TEST_F(RawIntake, EmptyFilesFailNamingThemAndBinaryFilesLoadWithoutHarm) {
  TGpsRawReport engine;
  engine.OpenRawFile(Write("job.rw5", "JB,NMa\nGS,PN1\n"));
  const std::string empty = Write("empty.rw5", "");
  try {
    engine.OpenRawFile(empty);
    ADD_FAILURE() << "an empty file was opened";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find(empty + ": the file is empty"), std::string::npos)
        << e.what();
  }
  EXPECT_EQ(engine.RawFileSL.ToStrings(), (StringList{"JB,NMa", "GS,PN1"}));

  std::mt19937 random(20240514);
  std::string bytes(256 * 1024, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xFF);
  for (const std::string name : {"noise.rw5", "noise.raw", "noise"}) {
    const std::string path = Write(name, bytes);
    try {
      engine.OpenRawFile(path);
    } catch (const std::exception& e) {
      // Refusing is fine, as long as the message says which file.
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
      continue;
    }
    std::size_t dispatched = 0;
    ListRw5Records(engine.RawFileSL,
                   [&](int, const std::string&, const std::string&) { ++dispatched; });
    EXPECT_LE(dispatched, engine.RawFileSL.size());
  }
}

}  // namespace
}  // namespace kelvano

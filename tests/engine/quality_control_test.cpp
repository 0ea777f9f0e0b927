// Quality control: criteria, reading the quality list, the quality report and the report run
// without the failing points.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>

#include "engine/gps_raw_report.h"
#include "engine/quality_control.h"
#include "engine/quality_kml_sources.h"
#include "engine/raw_input.h"
#include "engine/report_document.h"
#include "support/temp_dir_test.h"

namespace kelvano::test {
namespace {

// The path is built from the source path that the compiler puts in __FILE__, so the fixtures have
// to stay in data/quality beside this source.
std::string QualityFixture(const std::string& name) {
  return (std::filesystem::path(__FILE__).parent_path() / "data" / "quality" / name).string();
}

// The options and services of the quality fixture's report: its table of points and the
// coordinate list.
TReportOptions ZoneSixOptions() {
  TReportOptions options;
  options.style.html = false;
  options.templateLines = {"$REPORT", "$WYKAZ_WSP"};
  return options;
}

TReportServices ZoneSixServices() {
  TReportServices services;
  services.epsgCodeOf = [](const std::string& name) {
    return name == "2000/6" ? std::string("2177") : std::string("0");
  };
  return services;
}

std::unique_ptr<TReportDocument> ZoneSixReport() {
  return std::make_unique<TReportDocument>(MakeReport(
      ReadRawInput(QualityFixture("zone6_points.rw5")), ZoneSixOptions(), ZoneSixServices()));
}

// Report lines that begin with the point name and a blank: its row in the point table and
// its line in the coordinate list.
int LinesOfPoint(const TReportDocument& report, const std::string& name) {
  int n = 0;
  for (const std::string_view line : report.lines)
    if (line.rfind(name + " ", 0) == 0) ++n;
  return n;
}

int QualityLinesOf(const TReportDocument& report, const std::string& name) {
  int n = 0;
  for (const TQualityCheckRow& row : QualityListOf(report).rows) n += row.name == name ? 1 : 0;
  return n;
}

// Limits appear as the text in the edit box, not as a formatted number: "0.03" keeps its point and
// two decimals beside the default "4,000". Unticked criteria are left out, and with none ticked
// the description is empty.
TEST(QualityCriteria, DescriptionShowsTheTickedCriteriaAsTyped) {
  struct Case {
    const char* what;
    TQualityControlSettings settings;
    const char* description;
  };
  // All four boxes are ticked by default, so a case is made by unticking; "none" starts as a copy
  // of this one and drops the last tick.
  TQualityControlSettings onlyPdop;
  onlyPdop.CheckBoxRMS2D = onlyPdop.CheckBoxRMS1D = onlyPdop.CheckBoxSAT = false;
  TQualityControlSettings none = onlyPdop;
  none.CheckBoxPDOP = false;
  TQualityControlSettings typedWithPoint;
  typedWithPoint.ValEditRMS2D = "0.03";
  typedWithPoint.CheckBoxRMS1D = false;
  typedWithPoint.SpinEditSAT = 7;
  const Case cases[] = {
      {"defaults", {}, " RMS2D<=0,030, RMS1D<=0,050, PDOP<=4,000, Liczba satelitów>=5"},
      {"only PDOP", onlyPdop, " PDOP<=4,000"},
      {"none", none, ""},
      {"typed with a point", typedWithPoint, " RMS2D<=0.03, PDOP<=4,000, Liczba satelitów>=7"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(GetCriteria(c.settings).Description, c.description) << c.what;
}

TEST(QualityCriteria, LimitsOfTickedBoxesAndOffForTheOthers) {
  TQualityControlSettings settings;
  settings.ValEditRMS2D = "0.025";
  settings.CheckBoxRMS1D = false;
  settings.CheckBoxSAT = false;
  const TQualityCriteria criteria = GetCriteria(settings);
  EXPECT_DOUBLE_EQ(criteria.MaxRMS2D.value_or(0), 0.025);
  EXPECT_DOUBLE_EQ(criteria.MaxPDOP.value_or(0), 4.0);  // "4,000"
  EXPECT_EQ(criteria.MaxRMS1D, std::nullopt);
  EXPECT_EQ(criteria.MinSatellites, std::nullopt);
}

TEST(QualityList, LineReadFieldByField) {
  struct Case {
    const char* line;
    const char* name;
    // Optional values keep "missing" apart from 0, a difference that FailsCriteria depends on.
    std::optional<double> pdop, rms2d, rms1d, sats;
    int reportLine;
  };
  // One blank ends one field, so two blanks in a row enclose an empty value. In "14    5 41" the
  // four blanks hold three empty values, which leaves 5 as the satellites and 41 as the report
  // line.
  const Case cases[] = {
      {"12 1.9 0.015 0.025 12 40", "12", 1.9, 0.015, 0.025, 12, 40},
      // An empty value is missing and does not move the later values.
      {"12 1.9  0.025 12 40", "12", 1.9, std::nullopt, 0.025, 12, 40},
      {"14    5 41", "14", std::nullopt, std::nullopt, std::nullopt, 5, 41},
      {"14 2.0 0.010 0.020  42", "14", 2.0, 0.010, 0.020, std::nullopt, 42},
      // The name keeps its blanks.
      {"A&B <1> 1.5 0.010 0.010 12 43", "A&B <1>", 1.5, 0.010, 0.010, 12, 43},
      // A value without digits reads 0; a row number that is no whole number reads 0.
      {"7 x 0,012 0.02 9 4a", "7", 0.0, 0.012, 0.02, 9, 0},
      // A short line: what is not there is missing.
      {"8 1.2", "8", 1.2, std::nullopt, std::nullopt, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    const TQualityCheckRow row = ReadQualityLine(c.line);
    EXPECT_EQ(row.name, c.name) << c.line;
    EXPECT_EQ(row.pdop, c.pdop) << c.line;
    EXPECT_EQ(row.rms2d, c.rms2d) << c.line;
    EXPECT_EQ(row.rms1d, c.rms1d) << c.line;
    EXPECT_EQ(row.satellites, c.sats) << c.line;
    EXPECT_EQ(row.reportLine, c.reportLine) << c.line;
  }
}

TEST(QualityCriteria, LimitsAreInclusiveAndMissingValuesNeverFail) {
  const TQualityCriteria defaults = GetCriteria({});
  // Maxima of 0 and a minimum of 999 satellites fail practically any value that is present, so a
  // line passes these limits only because its values are missing.
  TQualityControlSettings tight;
  tight.ValEditRMS2D = tight.ValEditRMS1D = tight.ValEditPDOP = "0";
  tight.SpinEditSAT = 999;
  const TQualityCriteria strict = GetCriteria(tight);
  struct Case {
    const char* line;
    const TQualityCriteria* criteria;
    bool fails;
  };
  // Values equal to a limit pass: PDOP 4 is accepted and 4.001 is not, 5 satellites are enough and
  // 4 are not. A satellite count of "x" reads 0, which is below 5, and so fails.
  const Case cases[] = {
      {"1 4 0.010 0.010 12 1", &defaults, false},
      {"2 4.001 0.010 0.010 12 1", &defaults, true},
      {"3 2 0.010 0.010 5 1", &defaults, false},
      {"4 2 0.010 0.010 4 1", &defaults, true},
      {"5 2 0.030 0.050 5 1", &defaults, false},
      {"6 2 0.031 0.050 5 1", &defaults, true},
      {"7 2 0.030 0.051 5 1", &defaults, true},
      // Missing values pass whatever the limits are.
      {"8     1", &strict, false},
      {"9 2  0.010 12 1", &defaults, false},
      // A value without digits reads 0: it passes the maxima and fails a satellite minimum.
      {"10 x x x 12 1", &defaults, false},
      {"11 2 0.010 0.010 x 1", &defaults, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FailsCriteria(ReadQualityLine(c.line), *c.criteria), c.fails) << c.line;
}

TEST(QualityControlFindNext, WalksTheFailingPointsInOrderAndEnds) {
  TQualityList list;
  for (const char* line : {"1 2 0.010 0.010 9 5", "2 5 0.010 0.010 9 6", "3 2 0.010 0.010 9 7",
                           "4 2 0.090 0.010 9 8"})
    list.rows.push_back(ReadQualityLine(line));
  list.rplineoffset = 3;
  const TQualityCriteria criteria = GetCriteria({});
  std::optional<TFailingRow> found = QualityControlFindNext(list, 0, criteria);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->index, 1);
  EXPECT_EQ(found->pointName, "2");
  EXPECT_EQ(found->reportLine, 6 + 3 - 2);
  found = QualityControlFindNext(list, 2, criteria);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->index, 3);
  EXPECT_EQ(found->pointName, "4");
  EXPECT_EQ(found->reportLine, 8 + 3 - 2);
  EXPECT_FALSE(QualityControlFindNext(list, 4, criteria));
  EXPECT_FALSE(QualityControlFindNext(list, 99, criteria));
}

TEST(QualityControlFindNext, ReportLineLeadsToThePointsRow) {
  const auto engine = ZoneSixReport();
  const TQualityList list = QualityListOf(*engine);
  const std::optional<TFailingRow> found = QualityControlFindNext(list, 0, GetCriteria({}));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->pointName, "12");
  const std::optional<int> row = FindPointRow(engine->lines, found->reportLine, found->pointName);
  ASSERT_TRUE(row);
  EXPECT_EQ(*row + 1, list.rows[static_cast<std::size_t>(found->index)].reportLine);
  const int pastTheEnd = static_cast<int>(engine->lines.size());
  EXPECT_FALSE(FindPointRow(engine->lines, pastTheEnd, found->pointName));
}

TEST(QualityReport, ListsTheFailingPoints) {
  const auto engine = ZoneSixReport();
  // The empty braces stand for default settings, whose limits appear in the criteria line. The
  // failing names are given twice, as text for the reader and as a list for code.
  const TQualityReport report = GenerateQualityReport(QualityListOf(*engine), {});
  EXPECT_EQ(report.Text,
            "Raport z kontroli jakości\r\n"
            "=========================\r\n"
            "\r\n"
            "Kryteria kontroli jakości:\r\n"
            " RMS2D<=0,030, RMS1D<=0,050, PDOP<=4,000, Liczba satelitów>=5\r\n"
            "\r\n"
            "Punkty nie spełniające kryteriów:\r\n"
            " 12, 15");
  EXPECT_EQ(report.FailingPoints, (std::vector<std::string>{"12", "15"}));
}

TEST(QualityReport, AllPointsPassing) {
  const auto engine = ZoneSixReport();
  TQualityControlSettings onlyPdop;
  onlyPdop.CheckBoxRMS2D = onlyPdop.CheckBoxRMS1D = onlyPdop.CheckBoxSAT = false;
  // With the other three boxes unticked, points 12 and 15 are judged by PDOP alone, and both stay
  // within 4.001. The closing sentence then takes the place of the list of names.
  onlyPdop.ValEditPDOP = "4.001";
  const TQualityReport report = GenerateQualityReport(QualityListOf(*engine), onlyPdop);
  EXPECT_EQ(report.Text,
            "Raport z kontroli jakości\r\n=========================\r\n\r\n"
            "Kryteria kontroli jakości:\r\n PDOP<=4.001\r\n\r\n"
            "Wszystkie punkty spełniają kryteria kontroli jakości.");
  EXPECT_TRUE(report.FailingPoints.empty());
}

TEST(QualityReport, AppendedToTheMainReport) {
  const std::string text =
      "Raport z kontroli jakości\r\n=========================\r\n\r\n"
      "Kryteria kontroli jakości:\r\n PDOP<=4,000\r\n\r\n"
      "Punkty nie spełniające kryteriów:\r\n 15";
  EXPECT_EQ(QualityReportAppendix(text, true),
            (std::vector<std::string>{
                "<br/>", "<a name=\"qualityreport\"></a>",
                "<strong><u>Raport z kontroli jakości</u></strong><br/><br/>"
                "Kryteria kontroli jakości:<br/> PDOP&lt;=4,000<br/><br/>"
                "Punkty nie spełniające kryteriów:<br/> 15",
                "<br/>"}));
  // A point name or a translated text holding markup shows as written.
  EXPECT_EQ(QualityReportAppendix("Punkty <b>złe</b>:\r\n <img src=x>, 7&8", true)[2],
            "Punkty &lt;b&gt;złe&lt;/b&gt;:<br/> &lt;img src=x&gt;, 7&amp;8");
  EXPECT_EQ(QualityReportAppendix(text, false),
            (std::vector<std::string>{"", "Raport z kontroli jakości", "=========================",
                                      "", "Kryteria kontroli jakości:", " PDOP<=4,000", "",
                                      "Punkty nie spełniające kryteriów:", " 15", ""}));
}

// The raw file read once, its report made twice: with every point, then without the
// failing ones, then with every point again.
class QualityExclusion : public TempDirTest {};

TEST_F(QualityExclusion, OneRunWithoutTheFailingPointsThenAllAgain) {
  // A copy of the fixture, removed once it is read: the runs after it cannot read it again.
  const std::string path = (dir / "zone6_points.rw5").string();
  std::filesystem::copy_file(QualityFixture("zone6_points.rw5"), path);
  const TRawInput input = ReadRawInput(path);
  std::filesystem::remove(path);

  const TReportDocument all = MakeReport(input, ZoneSixOptions(), ZoneSixServices());
  for (const char* name : {"11", "12", "13", "14", "15"}) {
    ASSERT_EQ(LinesOfPoint(all, name), 2) << name;  // point table and coordinate list
    ASSERT_EQ(QualityLinesOf(all, name), 1) << name;
  }

  const TReportDocument excluded =
      ReportWithoutFailingPoints(input, ZoneSixOptions(), ZoneSixServices(), GetCriteria({}));
  for (const char* name : {"12", "15"}) {
    EXPECT_EQ(LinesOfPoint(excluded, name), 0) << name;
    EXPECT_EQ(QualityLinesOf(excluded, name), 0) << name;
  }
  for (const tsppoint& point : excluded.points) {
    EXPECT_NE(point.nr, "12");
    EXPECT_NE(point.nr, "15");
  }
  // Points without a value to judge (14) and those passing stay.
  for (const char* name : {"11", "13", "14"}) EXPECT_EQ(LinesOfPoint(excluded, name), 2) << name;
  EXPECT_TRUE(GenerateQualityReport(QualityListOf(excluded), {}).FailingPoints.empty());
  EXPECT_EQ(excluded.rawFilePath, path);

  // The exclusion held for that report only; the input is as it was read.
  const TReportDocument again = MakeReport(input, ZoneSixOptions(), ZoneSixServices());
  for (const char* name : {"12", "15"}) {
    EXPECT_EQ(LinesOfPoint(again, name), 2) << name;
    EXPECT_EQ(QualityLinesOf(again, name), 1) << name;
  }
  EXPECT_EQ(again.lines, all.lines);
}

TEST_F(QualityExclusion, TheRerunReadsNoFile) {
  // A reader counting its calls: the report without the failing points comes from the
  // lines already read.
  const std::string path = Write("points.csv", "any");
  int reads = 0;
  TRawFormatTable formats = BuiltInRawFormats();
  formats.SetReader(TRawReaderKind::LandstarCsv, [&](const std::string&, TRw5Holding, TTextLines& lines) {
    ++reads;
    lines = {"JB,NMcsv", "GS,PN1,N 5800000,E 6500000,EL100"};
    return TDiagnostics();
  });
  const TRawInput input = ReadRawInput(path, formats);
  const TReportDocument all = MakeReport(input, ZoneSixOptions(), ZoneSixServices());
  const TReportDocument excluded =
      ReportWithoutFailingPoints(input, ZoneSixOptions(), ZoneSixServices(), GetCriteria({}));
  EXPECT_EQ(reads, 1);
  EXPECT_EQ(excluded.points.size(), all.points.size());
}

}  // namespace
}  // namespace kelvano::test

// The report generator: output primitives, the template walk, keyword expansion and the
// HTML page.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "report_test_engine.h"
#include "support/temp_folder.h"

namespace kelvano {
namespace {

using test::CountContaining;
using test::Joined;
using test::TTestReportEngine;

// Two points with coordinates that all differ, so a swapped row or column shows in the expected
// text. The part after "--" in a GS record comes out in the code column (pole, fence). Several
// tests rely on there being exactly two points and on no comment that names a correction stream.
const StringList kJob = {
    "JB,NMsite,DT05-24-2016,TM10:41:07",
    "--Entered Rover HR: 2.0000 m, Vertical",
    "LS,HR2.0000",
    "GS,PN1,N 500.000,E 300.000,EL100.000,--pole",
    "GS,PN2,N 510.000,E 310.000,EL101.000,--fence",
};

// In text form caption and cell are filled with blanks to the column's width: 13 characters for
// the point name, 7 for the deviation. The deviation "0.015" also gets a blank in front, while its
// caption "dx" starts at the left edge. In HTML the padding gives way to td tags.
TEST(ReportPrimitives, CellsOfTheColumnTable) {
  // The number column's caption gets room around it in HTML; a point of that name does not.
  TTestReportEngine engine;
  engine.Generate({});
  EXPECT_EQ(engine.Caption(TColumn::PointName, "Nr"), "Nr           ");
  EXPECT_EQ(engine.Cell(TColumn::PointName, "Nr"), "Nr           ");
  EXPECT_EQ(engine.Cell(TColumn::Deviation, "0.015"), " 0.015 ");
  EXPECT_EQ(engine.Caption(TColumn::Deviation, "dx"), "dx     ");
  engine.Options.style.html = true;
  // The options were changed on an engine that has already run, so an empty job is run again
  // before the HTML forms are checked.
  engine.Generate({});
  EXPECT_EQ(engine.Caption(TColumn::PointName, "Nr"),
            "<td>&nbsp;&nbsp;&nbsp;&nbsp;Nr&nbsp;&nbsp;&nbsp;&nbsp;</td>");
  EXPECT_EQ(engine.Cell(TColumn::PointName, "Nr"), "<td>Nr</td>");
  EXPECT_EQ(engine.Cell(TColumn::Deviation, "0.015"), "<td>0.015</td>");
}

TEST(ReportPrimitives, LinesTablesAndTitles) {
  TTestReportEngine engine;
  engine.Generate({});
  EXPECT_EQ(engine.TableOpen(), "");
  EXPECT_EQ(engine.Title("T"), "T");
  EXPECT_EQ(engine.LineForm("x"), "x");
  // The letter in front of the number is dropped. 0.0125 lies halfway between 0.012 and 0.013, and
  // the lower one, with the even last digit, is expected.
  EXPECT_EQ(engine.FormatNumText("N 0.0125", 3), "0.012");
  // A negative value that rounds to zero loses its minus sign.
  EXPECT_EQ(engine.FormatNumText("-0.0001", 3), "0.000");
  // An empty field stays empty and does not become 0.000, so a missing value can be told from a
  // measured zero.
  EXPECT_EQ(engine.FormatNumText("", 3), "");

  engine.Options.style.html = true;
  engine.Generate({});
  EXPECT_EQ(engine.TableOpen(), "<table border=\"1\" CellSpacing=\"0\">");
  EXPECT_EQ(engine.TableClose(), "</table>");
  EXPECT_EQ(engine.Title("T"), " <strong>T</strong>");
  EXPECT_EQ(engine.Row("<td>a</td>"), "<tr><td>a</td></tr>");
  // An empty line still needs its break in HTML, or the blank line would not show on the page.
  EXPECT_EQ(engine.LineForm(""), "<br/>");
  EXPECT_EQ(engine.LineForm("text"), "text<br/>");
  // A line that is table markup passes through without a break, because a br between table rows
  // does not belong there.
  EXPECT_EQ(engine.LineForm("<tr>"), "<tr>");
  // Keywords are the template's blocks: a body line that looks like one is text.
  EXPECT_EQ(engine.LineForm("$WYKAZ_WSP"), "$WYKAZ_WSP<br/>");
}

// Column widths follow the decimals: x and y take 12 characters at 2 decimals, against 13 in the
// coordinate list further down at 3; the height takes 7 at 1 decimal, against 9 at 3.
TEST(ReportPrimitives, ColumnGroupsFollowPrecisionsAndChoice) {
  TTestReportEngine engine;
  engine.Options.display.planeDecimals = 2;
  engine.Options.display.heightDecimals = 1;
  engine.Generate({});
  EXPECT_EQ(engine.PlaneHeader(), "x           y           h      ");
  // Two halves are checked at once: 1.005 at 2 decimals gives 1.00 and 3.25 at 1 decimal gives
  // 3.2, so neither is rounded up.
  EXPECT_EQ(engine.PlaneValues(1.005, 2.5, 3.25, true), "1.00        2.50        3.2    ");
  // With false as the last argument the height is left out, yet its 7 blanks stay, so whatever
  // follows on the line keeps its place. The 1e20 must not reach the text, where it would break
  // the column.
  EXPECT_EQ(engine.PlaneValues(1, 2, 1e20, false), "1.00        2.00               ");
  EXPECT_EQ(engine.PrecisionHeader(), "Rms2D  Rms1D  ");
  // There is no new run after this change: the headers read asRms when they are called.
  engine.Options.precision.asRms = false;
  EXPECT_EQ(engine.PrecisionHeader(), "mp     mh     ");
  EXPECT_EQ(engine.QualityHeader(), "E   Sat PDOP mp     mh     ");
}

TEST(ReportTemplate, DefaultTemplateRunsTheBodyOnce) {
  TTestReportEngine engine;
  const StringList& report = engine.Generate(kJob, {"Header", "$REPORT", "Footer"});
  EXPECT_EQ(report.front(), "Header");
  EXPECT_EQ(report.back(), "Footer");
  // This line appears once in each body, so its count tells how many bodies the template produced.
  // Other tests here count it for the same reason.
  EXPECT_EQ(CountContaining(report, "Nazwa projektu: site"), 1);
  EXPECT_EQ(engine.sppointlist().size(), 2u);
}

TEST(ReportTemplate, TemplateWithoutKeywordsGetsTheBodyAtItsEnd) {
  TTestReportEngine engine;
  const StringList& report = engine.Generate(kJob, {"Only text"});
  EXPECT_EQ(report.front(), "Only text");
  EXPECT_EQ(CountContaining(report, "Nazwa projektu: site"), 1);
  // The body is added while the report is made. If it were added to the options instead, a second
  // run would start from a longer template.
  EXPECT_EQ(engine.Options.templateLines, StringList{"Only text"});  // the user's template stays

  // The body added at the end is the whole body, its first date line included.
  TTestReportEngine plain;
  StringList expected = {"Only text", ""};  // the first section end follows the text
  // The bare body comes from an engine of its own, so the expected report is built from real
  // output and need not be changed when the body's wording does.
  const StringList& body = plain.Generate(kJob);
  expected.insert(expected.end(), body.begin(), body.end());
  EXPECT_EQ(report, expected);
  // The job stores the date month first (DT05-24-2016); the report prints it day first.
  EXPECT_EQ(CountContaining(report, "Data: 24-05-2016"), 1);
}

// The points must be worked out from the job even though no body line is printed. A list that
// relied on an earlier body run would come out empty here.
TEST(ReportTemplate, OnlyTheCoordinateListGivesPointsWithoutTheBody) {
  TTestReportEngine engine;
  const StringList& report = engine.Generate(kJob, {"$WYKAZ_WSP"});
  EXPECT_EQ(CountContaining(report, "Nazwa projektu"), 0);
  // One blank line, the header and one row for each of the two points.
  ASSERT_EQ(report.size(), 4u);
  EXPECT_EQ(report[0], "");
  EXPECT_EQ(report[1], "Nr           x            y            h        Rms2D  Rms1D  Kod");
  // The job gives no precision for its points; 0.001 is what both Rms columns print for them.
  EXPECT_EQ(report[2],
            "1            500.000      300.000      100.000  0.001  0.001  pole");
  EXPECT_EQ(report[3],
            "2            510.000      310.000      101.000  0.001  0.001  fence");
}

TEST(ReportTemplate, CoordinateListKeywordsAndOptions) {
  TTestReportEngine engine;
  // Without precision in the list both Rms columns go, header and values alike, and the code
  // follows the height directly.
  engine.Options.precision.inCoordinateList = false;
  engine.Options.style.html = true;
  const StringList& report = engine.Generate(kJob, {"$COORD_LIST"});
  // The page head, the list (blank, header, two rows, table end), the page end.
  ASSERT_EQ(report.size(), 8u);
  EXPECT_EQ(report[1], "<br/>");
  // The opening table tag and the header row share one entry, so the first point is at index 3 and
  // the end of the table at index 5.
  EXPECT_EQ(report[2],
            "<table border=\"1\" CellSpacing=\"0\"><tr><td>&nbsp;&nbsp;&nbsp;&nbsp;Nr&nbsp;"
            "&nbsp;&nbsp;&nbsp;</td><td>x</td><td>y</td><td>h</td><td>Kod</td></tr>");
  EXPECT_EQ(report[3],
            "<tr><td>1</td><td>500.000</td><td>300.000</td><td>100.000</td><td>pole</td></tr>");
  EXPECT_EQ(report[5], "</table>");
}

// Both spellings of the keyword run the body, and each occurrence runs it again in full.
TEST(ReportTemplate, ReportTwiceGivesTheBodyTwice) {
  TTestReportEngine engine;
  const StringList& report = engine.Generate(kJob, {"$REPORT", "$RAPORT"});
  EXPECT_EQ(CountContaining(report, "Nazwa projektu: site"), 2);
  // Points kept from the first body would make this 4.
  EXPECT_EQ(engine.sppointlist().size(), 2u);  // the lists are those of the last run

  // Each body starts from scratch: the second one is a copy of the first, date line included.
  TTestReportEngine once;
  // The comparison run has its own engine, because the result of the first run is held by
  // reference and is still needed below.
  const StringList& body = once.Generate(kJob);
  ASSERT_EQ(report.size(), 2 * body.size() + 1);  // the first section end of the second body
  // The first body.size() entries and the last body.size() entries are compared, which leaves out
  // just the one separating entry between the two bodies.
  EXPECT_EQ(StringList(report.begin(), report.begin() + static_cast<std::ptrdiff_t>(body.size())),
            body);
  EXPECT_EQ(StringList(report.end() - static_cast<std::ptrdiff_t>(body.size()), report.end()), body);
}

// A block keyword works only when it is the whole line. Here the line is copied as it stands, and
// the body is not added at the end either, unlike for a template that has no keyword at all; so
// the point list stays empty.
TEST(ReportTemplate, KeywordInsideALineIsCopiedAndNoBodyRuns) {
  TTestReportEngine engine;
  const StringList& report = engine.Generate(kJob, {"Raport: $REPORT"});
  EXPECT_EQ(report, StringList{"Raport: $REPORT"});
  EXPECT_TRUE(engine.sppointlist().empty());
}

TEST(ReportTemplate, DatesAndSuffixAreReplacedEverywhereInALine) {
  namespace fs = std::filesystem;
  const test::TempFolder temp;
  const fs::path file = temp.path() / "job.rw5";
  { std::ofstream(file) << "JB,NMx\n"; }
  // The stream above is a temporary that ends at its semicolon, so the file is already closed here
  // and a late write cannot change the time again.
  fs::last_write_time(file, fs::file_time_type::clock::now());
  TTestReportEngine engine;
  engine.Options.control.pointSuffix = "k";
  // The lines come from kJob and the path serves only for the file's date: the file on disk holds
  // a different project name that plays no part in the checks.
  engine.RawFileSL = TTextLines(kJob);
  engine.RawFilePath = file.string();
  // This covers a keyword used twice in one line, one directly after other text (1k) and an
  // unknown one, $OTHER, which must stay as written.
  engine.Options.templateLines = {"$DATAR/$DATAR $DATAP 1$PRZYR_PKT_KONTR $OTHER", "$WYKAZ_WSP"};
  engine.GenerateReport();
  const std::string fileDate = engine.FileDateText();
  // The file's date is the day the test runs, so only its length can be fixed; the next check
  // takes the text itself from the engine.
  EXPECT_EQ(fileDate.size(), 10u);
  EXPECT_EQ(engine.ReportSL()[0], "07-06-2024/07-06-2024 " + fileDate + " 1k $OTHER");

  // With no file to take a date from, $DATAP becomes empty text and the report is still made. The
  // two blanks around it remain side by side.
  engine.RawFilePath = (temp.path() / "no_such_file.rw5").string();
  engine.GenerateReport();
  EXPECT_EQ(engine.ReportSL()[0], "07-06-2024/07-06-2024  1k $OTHER");
}

// In HTML a line made only of "=" signs disappears and the line above it becomes a heading. In
// text form both lines stay as they are.
TEST(ReportTemplate, HtmlUnderlineTurnsTheLineAboveIntoAHeading) {
  const StringList tpl = {"Data: $DATAR", "RAPORT Z POMIARÓW GNSS", "======================",
                          "", "=== not only = signs", "$REPORT"};
  TTestReportEngine text;
  const StringList& plain = text.Generate({}, tpl);
  EXPECT_EQ(plain[1], "RAPORT Z POMIARÓW GNSS");
  EXPECT_EQ(plain[2], "======================");

  TTestReportEngine html;
  html.Options.style.html = true;
  const StringList& page = html.Generate({}, tpl);
  EXPECT_EQ(page[1], "Data: 07-06-2024<br/>");
  EXPECT_EQ(page[2], "<strong><u>RAPORT Z POMIARÓW GNSS<br/></u></strong>");
  EXPECT_EQ(page[3], "<br/>");
  EXPECT_EQ(page[4], "=== not only = signs<br/>");
}

// The second "===" takes the line directly above it, which is the first "===". That one is then a
// heading and no longer an underline, so "A" stays an ordinary line.
TEST(ReportTemplate, AnUnderlineUnderAnUnderlineMakesItTheHeading) {
  TTestReportEngine html;
  html.Options.style.html = true;
  html.Generate({}, {"A", "===", "===", "B", "$REPORT"});
  EXPECT_EQ(html.ReportSL()[1], "A<br/>");
  EXPECT_EQ(html.ReportSL()[2], "<strong><u>===<br/></u></strong>");
  EXPECT_EQ(html.ReportSL()[3], "B<br/>");
}

// Every heading and every list is expanded in one pass over the report (a template of
// 100 000 headings took half a minute when each one moved the rest of the report).
TEST(ReportTemplate, ManyHeadingsAndListsInOnePass) {
  StringList tpl;
  for (int i = 0; i < 50000; ++i) {
    tpl.push_back("heading");
    tpl.push_back("=======");
  }
  // The lists come from an empty job, so what is exercised is the number of places to expand and
  // not the number of points.
  for (int i = 0; i < 2000; ++i) tpl.push_back("$WYKAZ_WSP");
  TTestReportEngine html;
  html.Options.style.html = true;
  const StringList& page = html.Generate({}, tpl);
  std::size_t headings = 0;
  // The comparison adds 1 for each exact match. Only the count is asserted; there is no time
  // limit, so a slow expansion would show just as a long run.
  for (const std::string& line : page) headings += line == "<strong><u>heading<br/></u></strong>";
  EXPECT_EQ(headings, 50000u);
}

// Lists, headings and plain lines in any mix come out in template order.
TEST(ReportTemplate, ListsHeadingsAndLinesKeepTheirOrder) {
  TTestReportEngine listOnly;
  listOnly.Options.style.html = true;
  // This is a copy, not a reference. Its first entry is the page head and its last two close the
  // page; the list itself lies between.
  const StringList list = listOnly.Generate(kJob, {"$WYKAZ_WSP"});
  // addList below cuts one entry off the front and two off the end, which needs at least three
  // entries to be a valid range.
  ASSERT_GT(list.size(), 2u);

  TTestReportEngine html;
  html.Options.style.html = true;
  // The mix puts a list right before and right after a heading, two lists in a row and a plain
  // line at the end, so a block written at the wrong offset shifts its neighbours and shows.
  const StringList& page =
      html.Generate(kJob, {"$WYKAZ_WSP", "A", "===", "$WYKAZ_WSP", "B", "C", "===", "$WYKAZ_WSP",
                           "$WYKAZ_WSP", "D"});
  StringList expected = {page.front()};  // the page head
  const auto addList = [&] { expected.insert(expected.end(), list.begin() + 1, list.end() - 2); };
  addList();
  expected.push_back("<strong><u>A<br/></u></strong>");
  addList();
  expected.push_back("B<br/>");
  expected.push_back("<strong><u>C<br/></u></strong>");
  addList();
  addList();
  expected.push_back("D<br/>");
  expected.push_back("</body>");
  expected.push_back("</html>");
  EXPECT_EQ(page, expected);
}

// There is no line above to turn into a heading, so the "=" line is kept as text in both forms,
// with a break in HTML.
TEST(ReportTemplate, UnderlineOnTheFirstLineStays) {
  TTestReportEngine html;
  html.Options.style.html = true;
  html.Generate({}, {"=====", "$WYKAZ_WSP"});
  // Expansion runs before the page head is added: the "=" line was the first one.
  EXPECT_EQ(html.ReportSL()[1], "=====<br/>");
  TTestReportEngine text;
  text.Generate({}, {"=====", "$WYKAZ_WSP"});
  EXPECT_EQ(text.ReportSL()[0], "=====");
}

struct StreamCase {
  const char* comment;  // a comment naming the stream, or empty
  const char* kind;     // expected "$RT?"
  const char* stream;
};

// The stream's name decides the kind: NAWGEO_VRS_3_2 and MAC_RTCM3 count as network streams (RTN),
// NAWGEO_POJ_3_2 as a single station (RTK). A stream called just "VRS" gives RTK, as does a job
// that names no stream.
TEST(ReportTemplate, CorrectionStreamFillsEuposInfoAndRtKind) {
  const StreamCase cases[] = {
      {"", "RTK", ""},
      {"--RTK Method: RTCM V3.2, Network: NAWGEO_VRS_3_2", "RTN", "NAWGEO_VRS_3_2"},
      {"--RTK Method: RTCM V3.2, Network: NAWGEO_POJ_3_2", "RTK", "NAWGEO_POJ_3_2"},
      {"--Connected to 'MAC_RTCM3' at 10:00", "RTN", "MAC_RTCM3"},
      {"--Connected to 'VRS' at 10:00", "RTK", "VRS"},
  };
  for (const StreamCase& c : cases) {
    TTestReportEngine engine;
    StringList lines = {"JB,NMsite"};
    // An empty string starts with its terminating zero, so the first case adds no comment line.
    if (*c.comment) lines.push_back(c.comment);
    const StringList& report =
        engine.Generate(lines, {"POMIARY $RT? i $RT?", "$EUPOS_INFO", "$REPORT"});
    // This line stands before the body in the template, yet its value depends on a comment in the
    // job, so it must be filled in from what the job says. Both occurrences are replaced.
    EXPECT_EQ(report[0], std::string("POMIARY ") + c.kind + " i " + c.kind) << c.comment;
    EXPECT_EQ(engine.NtripStreamName(), c.stream);
    if (!*c.stream) {
      EXPECT_EQ(CountContaining(report, "$EUPOS_INFO"), 0);
      EXPECT_EQ(CountContaining(report, "Typ wykorzystanych poprawek"), 0);
      // Without a stream no info lines are put in and the offset stays 0; with one it is 2, as
      // checked at the end of the loop.
      EXPECT_EQ(engine.rplineoffset(), 0);
      continue;
    }
    const std::string network = std::string(c.kind) == "RTN" ? "RTK sieciowe (RTN)"
                                                              : "RTK z pojedynczej stacji";
    EXPECT_EQ(report[1], "Typ wykorzystanych poprawek: " + network) << c.comment;
    EXPECT_EQ(report[2], std::string("Wykorzystywany strumień poprawek: ") + c.stream);
    EXPECT_EQ(engine.rplineoffset(), 2);
  }
}

TEST(ReportTemplate, HtmlPageWrapper) {
  TTestReportEngine engine;
  engine.Options.style.html = true;
  const StringList& page = engine.Generate({}, {"Line", "$WYKAZ_WSP"});
  // The whole page head is one entry with line breaks inside it, which is why template lines start
  // at index 1 in the HTML tests.
  EXPECT_EQ(page.front(),
            "<html>\r\n<head>\r\n<title>Raport</title>\r\n<meta http-equiv=\"content-type\" "
            "content=\"text/html;charset=windows-1250\" />\r\n<style TYPE=\"text/css\">\r\n"
            "body {font: 9pt arial}; tt{font: 9pt arial}\r\ntable,th,td {border-collapse:"
            "collapse;border: 1px solid black;font: 9pt arial;text-align: center;padding: 2px}"
            "\r\n</style>\r\n</head>\r\n<body>");
  EXPECT_EQ(page[1], "Line<br/>");
  EXPECT_EQ(page[page.size() - 2], "</body>");
  EXPECT_EQ(page.back(), "</html>");
}

TEST(ReportTemplate, TemplateTextStaysAsWrittenButFileTextIsEscaped) {
  TTestReportEngine engine;
  engine.Options.style.html = true;
  const StringList& page =
      engine.Generate({"JB,NM<i>x</i>&co", "GS,PN<b>,N 1,E 2,EL3,--a\"b'"},
                      {"<h1>Raport</h1>", "$REPORT", "$WYKAZ_WSP"});
  EXPECT_EQ(page[1], "<h1>Raport</h1>");
  // The page is searched as one text, so these checks do not depend on which entry holds the
  // project name or the point.
  const std::string text = Joined(page);
  EXPECT_EQ(text.find("<i>x"), std::string::npos);
  EXPECT_EQ(text.find("<b>"), std::string::npos);
  // All five special characters are covered between the three checks: <, > and & in the project
  // name, the double and single quotes in the point's code.
  EXPECT_NE(text.find("Nazwa projektu: &lt;i&gt;x&lt;/i&gt;&amp;co"), std::string::npos);
  EXPECT_NE(text.find("<td>&lt;b&gt;</td>"), std::string::npos);
  EXPECT_NE(text.find("<td>a&quot;b&#39;</td>"), std::string::npos);
}

TEST(ReportTemplate, KeywordsComeFromTheTemplateNotFromTheFile) {
  // A comment that reads like a keyword is the file's text: an ordinary line, not replaced.
  for (const bool html : {false, true}) {
    TTestReportEngine engine;
    engine.Options.style.html = html;
    const StringList& report =
        engine.Generate({"RG,TX$WYKAZ_WSP", "RG,TX$RT? stream", "GS,PN1,N 1,E 2,EL3"},
                        {"$REPORT", "$RT?"});
    // File text is an ordinary line and so ends with a break in HTML; searching with the break
    // proves it was treated as one.
    const std::string br = html ? "<br/>" : "";
    EXPECT_EQ(CountContaining(report, "$WYKAZ_WSP" + br), 1) << html;
    EXPECT_EQ(CountContaining(report, "$RT? stream" + br), 1) << html;
    // The template's own keyword is replaced (a template line naming a keyword stays
    // without a line break in HTML).
    EXPECT_EQ(std::count(report.begin(), report.end(), "RTK"), 1) << html;
  }
}

TEST(ReportTemplate, APointNamedLikeTheNumberCaptionIsAPoint) {
  TTestReportEngine engine;
  engine.Options.style.html = true;
  const std::string text = Joined(engine.Generate({"GS,PNNr,N 1,E 2,EL3"}, {"$REPORT", "$WYKAZ_WSP"}));
  // The caption has its room; the point in the coordinate list has none.
  EXPECT_EQ(CountContaining(engine.ReportSL(), "&nbsp;&nbsp;&nbsp;&nbsp;Nr&nbsp;"), 2) << text;
  EXPECT_NE(text.find("<tr><td>Nr</td>"), std::string::npos) << text;
}

TEST(ReportTemplate, OptionsAreAppliedWholeAtEveryGeneration) {
  TTestReportEngine engine;
  engine.Options.precision.inCoordinateList =
      true;  // a field left from before: the options replace it
  TReportOptions options;
  options.precision.inCoordinateList = false;
  options.control.pointSuffix = "#";
  options.templateLines = {"$PRZYR_PKT_KONTR", "$WYKAZ_WSP"};
  // The whole options object is taken over, so the field set by hand above must be gone and the
  // list must lack its Rms columns.
  engine.ApplyOptions(options);
  engine.RawFileSL = TTextLines(kJob);
  engine.GenerateReport();
  const StringList& report = engine.ReportSL();
  EXPECT_EQ(report[0], "#");
  EXPECT_EQ(CountContaining(report, "Rms2D"), 0);
}

// Numbers out of range are moved to the nearest limit: 0 plane decimals become 1 and 12 latitude
// decimals become 9. A mask with a fraction is not rounded but read as 0, while the radius accepts
// a decimal comma.
TEST(ReportTemplate, RunNumbersFromTheOptionsObject) {
  TReportOptions options;
  options.display.defaultElevationMask = "13,5";
  options.averaging.radius = "0,07";
  options.display.planeDecimals = 0;  // outside 1..4
  options.display.heightDecimals = 2;
  options.display.latLonDecimals = 12;  // outside 1..9
  const TOptionNumbers numbers = OptionNumbersOf(options);
  EXPECT_EQ(numbers.elevationMask, 0);
  EXPECT_DOUBLE_EQ(numbers.averagingRadius, 0.07);
  EXPECT_EQ(numbers.planeDecimals, 1);
  EXPECT_EQ(numbers.heightDecimals, 2);
  EXPECT_EQ(numbers.latLonDecimals, 9);
  options.display.defaultElevationMask = "15";
  EXPECT_EQ(OptionNumbersOf(options).elevationMask, 15);
}

// The run works its numbers out from its options at the start of every report, so options
// set on the run after an earlier report count.
TEST(ReportTemplate, RunNumbersFollowTheOptionsOfEachReport) {
  TTestReportEngine engine;
  engine.Generate({});
  EXPECT_EQ(engine.Numbers().planeDecimals, 3);
  // The field itself takes any number; the limit of 4 is applied when the next run works out its
  // numbers.
  engine.Options.display.planeDecimals = 9;
  engine.Generate({});
  EXPECT_EQ(engine.Numbers().planeDecimals, 4);
}

}  // namespace
}  // namespace kelvano

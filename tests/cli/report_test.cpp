// `kelvano report`: the built-in templates against golden files, saving, options from the
// command line, and files that cannot be read.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "infra/text_file.h"
#include "infra/text_utils.h"
#include "support/cli_runner.h"
#include "support/report_cli_test.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;
using test::ReadWholeFile;
using test::RunCli;

// Root of this suite's own inputs and golden files. The path comes from a macro set at build time,
// so the tests do not depend on the working directory.
const fs::path kData = fs::path(KELVANO_TEST_DATA_DIR) / "report";

// Adds nothing to the base fixture and only gives these tests their own suite name. The members
// the tests use (Report, Write, dir, settings) come from ReportCliTest.
class ReportCommand : public test::ReportCliTest {};

TEST_F(ReportCommand, BuiltInTemplatesMatchTheGoldenReports) {
  // The job fixture holds the set-up sections; the shipped demo job adds bases and points; the
  // station job mixes GNSS, total-station and computed points; one job of each other format
  // (the readers' fixtures) goes through its reader and the same report.
  const fs::path imports = fs::path(KELVANO_TEST_DATA_DIR).parent_path() / "import" / "data";
  // Each input is paired with the stem of its golden files, and the full name is built in the
  // loop: "landstar_csv" with template 2 and html is compared with landstar_csv_template2.html. A
  // new row therefore needs six golden files, three templates in two styles.
  const std::pair<fs::path, std::string> inputs[] = {
      {kData / "job.rw5", "job"},
      {fs::path(KELVANO_SOURCE_DATA_DIR) / "demo" / "demo.rw5", "demo"},
      {kData / "station_job.rw5", "station_job"},
      {imports / "landstar_en.csv", "landstar_csv"},
      {imports / "survx_pl.txt", "survx_txt"},
      {imports / "xpad_job.raw", "xpad_raw"},
      {imports / "egstar_points.dat", "egstar_dat"},
      {imports / "job_rtk.jxl", "job_xml"},
      {imports / "survey_gnss.xml", "land_xml"}};
  for (const auto& [input, golden] : inputs) {
    for (int n = 1; n <= 3; ++n) {
      for (const char* style : {"text", "html"}) {
        const std::string ext = std::string(style) == "text" ? ".txt" : ".html";
        // No -o is given, so the report arrives on standard output and is compared from there. The
        // style word doubles as the option name: "html" becomes --html.
        const test::CliResult r = Report({input.string(), "--template-number",
                                          std::to_string(n), std::string("--") + style});
        // A failed run ends the whole test, whereas a differing report is only recorded, so one
        // run lists all the golden files that no longer match.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        EXPECT_EQ(r.out, ReadWholeFile(kData / (golden + "_template" + std::to_string(n) + ext)))
            << golden << " template " << n << " " << style;
      }
    }
  }
}

// Neither run names a template, so the number has to come from the settings file. The first run
// gives no style either and must still equal the text golden.
TEST_F(ReportCommand, DefaultTemplateIsTheStoredNumber) {
  const test::CliResult first = Report({(kData / "job.rw5").string()});
  ASSERT_EQ(first.exitCode, 0) << first.err;
  EXPECT_EQ(first.out, ReadWholeFile(kData / "job_template1.txt"));
  // The settings file now holds template number 1; store another number.
  std::string ini = ReadWholeFile(settings);
  const std::size_t key = ini.find("EditReportTemplate=1");
  ASSERT_NE(key, std::string::npos) << ini;
  // The search text is exactly 20 characters long and its replacement has the same length, so only
  // the digit changes and the rest of the settings stays as the first run stored it.
  ini.replace(key, 20, "EditReportTemplate=2");
  Write("settings.ini", ini);
  const test::CliResult second = Report({(kData / "job.rw5").string(), "--text"});
  EXPECT_EQ(second.out, ReadWholeFile(kData / "job_template2.txt"));
}

TEST_F(ReportCommand, SavesTextInTheAnsiCodePageAndHtmlInWindows1250WithCrLf) {
  // Inputs without a byte-order mark are read in the ANSI code page (windows-1250).
  const std::string file = Write("job.rw5", "JB,NM\xbf\xf3\xb3w,DT01-02-2024\nES,EMGRS 1980\n");
  const std::string tpl = Write("t.txt", "Za\xbf\xf3\xb3\xe6 $DATAR\n$REPORT\n");
  const std::string txt = (dir / "out.txt").string(), html = (dir / "out.html").string();
  ASSERT_EQ(Report({file, "--template", tpl, "--text", "-o", txt}).exitCode, 0);
  // Both inputs end their lines with a bare LF, so the CR LF pairs expected here are made when
  // saving. The letters must come back as the same single bytes, and the date put in place of
  // $DATAR is a constant, so the run has to see a fixed day.
  EXPECT_EQ(ReadWholeFile(txt),
            "Za\xbf\xf3\xb3\xe6 07-06-2024\r\n\r\nNazwa projektu: \xbf\xf3\xb3w\r\n\r\n"
            "Data: 02-01-2024\r\n\r\n\r\nElipsoida: GRS 1980\r\n");
  ASSERT_EQ(Report({file, "--template", tpl, "--html", "-o", html}).exitCode, 0);
  const std::string page = ReadWholeFile(html);
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // prefix test.
  EXPECT_EQ(page.rfind("<html>\r\n<head>\r\n<title>Raport</title>\r\n", 0), 0u);
  EXPECT_NE(page.find("<body>\r\nZa\xbf\xf3\xb3\xe6 07-06-2024<br/>\r\n"), std::string::npos);
  EXPECT_NE(page.find("</body>\r\n</html>\r\n"), std::string::npos);
}

TEST_F(ReportCommand, TemplateFileEdgeCases) {
  const std::string job = (kData / "job.rw5").string();
  // The keyword counts only when it is the whole line. Inside other text it is not expanded, and
  // the line is printed as it stands.
  const std::string inline_ = Write("inline.txt", "Raport: $REPORT\n");
  test::CliResult r = Report({job, "--template", inline_});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out, "Raport: $REPORT\n");

  const std::string twice = Write("twice.txt", "$REPORT\n$RAPORT\n");
  r = Report({job, "--template", twice});
  std::size_t count = 0;
  // Counts the job name heading, which appears once per report body. Both spellings of the keyword
  // must expand, and a second body in one template is not suppressed, hence two.
  for (std::size_t p = r.out.find("Nazwa projektu"); p != std::string::npos;
       p = r.out.find("Nazwa projektu", p + 1))
    ++count;
  EXPECT_EQ(count, 2u);

  // The job has no measured points, so the list comes down to an empty line and the column header,
  // which is printed even with no rows below it.
  const std::string list = Write("list.txt", "$WYKAZ_WSP\n");
  r = Report({job, "--template", list});
  EXPECT_EQ(r.out, "\nNr           x            y            h        Rms2D  Rms1D  Kod\n");
}

TEST_F(ReportCommand, SetOptionsByControlName) {
  const std::string job = (kData / "job.rw5").string();
  const std::string tpl = Write("t.txt", "$REPORT\n$WYKAZ_WSP\n");
  // Each --set takes one NAME=VALUE pair and the option may be repeated, with all the pairs
  // applying to the same report.
  test::CliResult r = Report({job, "--template", tpl, "--set", "CheckBoxDate=1", "--set",
                              "SpinEditPrecXY=4", "--set", "RadioButtonRMS=0", "--set",
                              "CheckBoxES=0"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.out.find("Data: 03-06-2024"), std::string::npos);
  EXPECT_EQ(r.out.find("Elipsoida"), std::string::npos);
  // Two settings show in this one header: RadioButtonRMS=0 replaces the Rms2D and Rms1D titles
  // with mp and mh, and four plane decimals put one more space after x and after y than in the
  // header TemplateFileEdgeCases expects.
  EXPECT_NE(r.out.find("Nr           x             y             h        mp     mh     Kod"),
            std::string::npos)
      << r.out;

  // The setting alone must switch the output to HTML, with no --html on the command line.
  r = Report({job, "--set", "RadioButtonHtmlMode=1"});
  EXPECT_EQ(r.out.rfind("<html>", 0), 0u);
}

TEST_F(ReportCommand, UnknownOptionNameListsTheValidOnes) {
  const std::string out = (dir / "out.txt").string();
  const test::CliResult r =
      Report({(kData / "job.rw5").string(), "--set", "CheckBoxNope=1", "-o", out});
  // A wrong option name ends with 1, unlike a wrong command-line flag, which ends with 2 in
  // UsageErrorsAndHelp. The message must hold the rejected name as well as valid ones, and the
  // output file must not have been created.
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("CheckBoxNope"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("CheckBoxDate"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("SpinEditPrecXY"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(ReportCommand, AntennaTableCorrectsHeights) {
  const std::string table = Write("ah.csv", "1.800,5,9\n");
  const test::CliResult r =
      Report({(kData / "job.rw5").string(), "--antenna-table", table, "--text"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  // The fixture has no measured points yet: the table is read and changes nothing.
  EXPECT_EQ(r.out, ReadWholeFile(kData / "job_template1.txt"));
}

// One way for an input to be unusable. An empty `extra` means that the bad file takes the place of
// FILE itself; otherwise FILE is the good job and the fault lies in the arguments.
struct BadInput {
  const char* what;
  std::vector<std::string> extra;  // arguments after FILE; "@" stands for a bad file
  // An empty string differs from nullptr: the file is created without content, and the check for
  // its full path in the message is left out.
  const char* badFileText;         // contents of the bad file; nullptr = missing
  const char* expected;            // part of the message
};

TEST_F(ReportCommand, UnreadableInputsNameTheFileAndLineAndWriteNothing) {
  const BadInput cases[] = {
      {"raw file", {}, nullptr, "bad.file"},
      {"projection code", {}, "JB,NMa\nPJ,TPx,LA1,LN2,N 3,E 4\n", "line 2"},
      {"template", {"--template", "@"}, nullptr, "bad.file"},
      {"antenna table", {"--antenna-table", "@"}, "1.8,1,2\nx,1,2\n", "line 2"},
      {"template number", {"--template-number", "101"}, "", "101"},
  };
  for (const BadInput& c : cases) {
    const std::string bad = (dir / "bad.file").string();
    // The folder is shared by all cases, so the file of the case before must go first. The
    // template case expects a missing file, yet the projection case just before it has written
    // one.
    fs::remove(bad);
    if (c.badFileText) Write("bad.file", c.badFileText);
    const bool rawIsBad = c.extra.empty();
    std::vector<std::string> args = {rawIsBad ? bad : (kData / "job.rw5").string()};
    // For the template case this gives the job, --template, the path of bad.file, and then -o with
    // the output path added below.
    for (const std::string& a : c.extra) args.push_back(a == "@" ? bad : a);
    const std::string out = (dir / "out.txt").string();
    args.push_back("-o");
    args.push_back(out);
    const test::CliResult r = Report(args);
    EXPECT_EQ(r.exitCode, 1) << c.what;
    EXPECT_NE(r.err.find(c.expected), std::string::npos) << c.what << ": " << r.err;
    // Only a bad file with content must be named by its full path. For a missing file the expected
    // text already holds its name, and the template number case never passes the file at all.
    if (c.badFileText && *c.badFileText) {
      EXPECT_NE(r.err.find(bad), std::string::npos) << r.err;
    }
    // The output path is the same in each case, so a file wrongly left by one case would make the
    // later ones fail too.
    EXPECT_FALSE(fs::exists(out)) << c.what;
    EXPECT_TRUE(r.out.empty()) << c.what;
  }
}

// A JobXML base shows the height of its own record's grid, not one worked out from the
// geoid separation at a rover far away.
TEST_F(ReportCommand, JobXmlBaseTableShowsTheBasesOwnHeight) {
  // The numbers keep the two ways of finding the height apart. At the rover the separation is 131
  // - 100 = 31, which would put the base at 40.75 - 31 = 9.75, while its own grid record says
  // 5.6123.
  Write("base.jxl",
        "<JOBFile jobName=\"J\"><FieldBook>"
        "<PointRecord><Name>REF</Name><Method>FromBase</Method><SurveyMethod>KeyedIn</SurveyMethod>"
        "<WGS84><Latitude>52.5</Latitude><Longitude>21.25</Longitude><Height>40.75</Height></WGS84>"
        "<ComputedGrid><North>5818000.0494</North><East>7514000.0191</East>"
        "<Elevation>5.6123</Elevation></ComputedGrid></PointRecord>"
        "<PointRecord><Name>7</Name><Method>GpsRTK</Method><SurveyMethod>Fix</SurveyMethod>"
        "<RTK_Base>REF</RTK_Base><WGS84><Latitude>52.51</Latitude><Longitude>21.26</Longitude>"
        "<Height>131</Height></WGS84></PointRecord></FieldBook>"
        "<Reductions><Point><Name>7</Name><Grid><North>5819100</North><East>7514700</East>"
        "<Elevation>100</Elevation></Grid></Point></Reductions></JOBFile>");
  const test::CliResult r = Report({(dir / "base.jxl").string(), "--text"});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  std::string baseRow;
  // The loop serves as an `if` with its own variable: the step sets `at` to npos, so the body runs
  // at most once. It takes the row from after the line break up to the next one; with breaks at 10
  // and 50 that is characters 11 to 49.
  for (std::size_t at = r.out.find("\nREF "); at != std::string::npos; at = std::string::npos)
    baseRow = r.out.substr(at + 1, r.out.find('\n', at + 1) - at - 1);
  ASSERT_FALSE(baseRow.empty()) << r.out;
  EXPECT_NE(baseRow.find("5818000.049"), std::string::npos) << baseRow;
  // The leading space makes the number start there, so that a height such as 15.612 cannot match.
  EXPECT_NE(baseRow.find(" 5.612"), std::string::npos) << baseRow;
  // The base's coordinate line is not a measured point.
  EXPECT_EQ(r.out.find("\nREF ", r.out.find("\nREF ") + 1), std::string::npos) << r.out;
}

TEST_F(ReportCommand, UsageErrorsAndHelp) {
  // These calls must end with 2, the code for wrong usage. The named files are not created here,
  // so the arguments have to be rejected before a missing file is reported with 1.
  EXPECT_EQ(Report({}).exitCode, 2);
  EXPECT_EQ(Report({"a.rw5", "b.rw5"}).exitCode, 2);
  EXPECT_EQ(Report({"a.rw5", "--frobnicate"}).exitCode, 2);
  EXPECT_EQ(Report({"a.rw5", "--template", "t", "--template-number", "2"}).exitCode, 2);
  const test::CliResult help = RunCli({"report", "--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--antenna-table"), std::string::npos);
}

// A report of thousands of lines is made with its body's lines waiting in a spool file
// (tests/engine/report_line_sink_test.cpp: the lines are those of the report held whole):
// saved, printed and made by the batch, it is one report.
TEST_F(ReportCommand, ALargeReportIsTheOneTheBatchWrites) {
  // Hex escapes run on as long as hex digits follow, so the letter after each one matters: y and w
  // are not hex digits and end the escape.
  std::string job = "RG,TX=====\nJB,NMdu\xc5\xbcy,DT05-24-2016,TM10:41:07\nLS,HR2.0000\n";
  for (int n = 1; n <= 2500; ++n) {
    const std::string name = std::to_string(n);
    // Each point gets its own northing, so a lost, doubled or swapped row changes the report:
    // point 1 lies at 5001.000 and point 2500 at 7500.000.
    job += "GS,PN" + name + ",N " + std::to_string(5000 + n) + ".000,E 3000.000,EL100.000\n";
    job += n % 7 == 0 ? "RG,TX=====\n" : "RG,TXnotatka \xc5\xbc\xc3\xb3\xc5\x82w " + name + "\n";
  }
  const fs::path in = dir / "in";
  fs::create_directories(in);
  // The file is written in binary mode to keep its line ends as built, and the unnamed stream
  // closes at the end of its statement, so the job is complete before the first run reads it.
  const std::string raw = (in / "large.rw5").string();
  { std::ofstream(raw, std::ios::binary) << job; }
  for (int n = 1; n <= 3; ++n) {
    for (const std::string ext : {"txt", "html"}) {
      const std::string style = ext == "txt" ? "--text" : "--html";
      // With --batch the -o path is a folder and the report is named after its input, here
      // batch1txt/large.txt. A folder for each template and format keeps the runs apart.
      const fs::path batch = dir / ("batch" + std::to_string(n) + ext);
      const std::string number = std::to_string(n);
      ASSERT_EQ(Report({"--batch", raw, "-o", batch.string(), "--template-number", number, style})
                    .exitCode, 0);
      const std::string whole = ReadWholeFile(batch / ("large." + ext));
      // Without this floor the comparisons below could agree on a short report and say nothing
      // about a large one.
      ASSERT_GT(std::count(whole.begin(), whole.end(), '\n'), 4200) << n << ext;
      const std::string saved = (dir / ("saved." + ext)).string();
      ASSERT_EQ(Report({raw, "-o", saved, "--template-number", number, style}).exitCode, 0);
      EXPECT_EQ(ReadWholeFile(saved), whole) << n << " " << ext;
      const test::CliResult printed = Report({raw, "--template-number", number, style});
      ASSERT_EQ(printed.exitCode, 0) << printed.err;
      // Standard output carries UTF-8 with bare LF, while the saved file is windows-1250 with CR
      // LF, so the saved bytes are converted before comparing. The charset replacement is there
      // for the HTML head, which names its own encoding.
      const std::string utf8 = ReplaceAll(
          ReplaceAll(AnsiToUtf8(whole, "windows-1250"), "\r\n", "\n"), "charset=windows-1250",
          "charset=utf-8");
      EXPECT_EQ(printed.out, utf8) << n << " " << ext;
    }
  }
}

}  // namespace
}  // namespace kelvano

// What reading a raw file has to say, as values: every failure and every warning of
// ReadRawInput names its file, and where it has them the line and the value, with a key a
// caller can test; the kind never depends on the words of the message or of the file name.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

#include "engine/antenna_height_table.h"
#include "engine/raw_input.h"
#include "engine/report_document.h"
#include "infra/diagnostic.h"
#include "support/temp_dir_test.h"

namespace kelvano {
namespace {

namespace key = diagnostic_key;

std::string EgstarLine(const std::string& height) {
  std::string line = "P1,52.0734567800,21.0000000000," + height +
                     ",kod,1.8,10,0.02,0.03,14,1.6,2021-06-15,10:23:45";
  for (int n = 14; n <= 45; ++n) line += ",1";
  return line;
}

const char kJobXmlHead[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<JOBFile jobName=\"J\" version=\"5.3\" TimeStamp=\"2018-05-06T09:00:00\">\n"
    "  <FieldBook>\n"
    "    <PointRecord ID=\"02\" TimeStamp=\"2018-05-06T09:01:00\">\n"
    "      <Name>1</Name>\n"
    "      <Method>Gnss</Method>\n"
    "      <SurveyMethod>RTK Fixed</SurveyMethod>\n"
    "      <Deleted>false</Deleted>\n"
    "      <WGS84><Latitude>52.5</Latitude><Longitude>21.25</Longitude>"
    "<Height>130.25</Height></WGS84>\n"
    "    </PointRecord>\n";

struct Case {
  const char* name;     // the file's name in the test folder
  std::string content;  // its bytes; "-" for no file at all
  bool throws;          // the read fails (TDiagnosticError), else it gives diagnostics
  TSeverity severity;
  std::string_view key;  // "" when the read says nothing
  long long line;
  const char* value;
};

const Case kCases[] = {
    {"missing.rw5", "-", true, TSeverity::Error, key::kFileNotRead, 0, ""},
    {"empty.rw5", "", true, TSeverity::Error, key::kNothingToReport, 0, ""},
    {"words.rw5", "not a raw file\n", true, TSeverity::Error, key::kNothingToReport, 0, ""},
    {"time.csv", "Name,Code,Time,B,L\r\nP1,kod,2019-13-45 12:34:56,N52.07,E21.0\r\n", true,
     TSeverity::Error, key::kBadValue, 2, "2019-13-45 12:34:56"},
    {"height.dat", "header\r\n" + EgstarLine("1e30") + "\r\n", false, TSeverity::Warning,
     key::kImplausibleValue, 2, "1e30"},
    {"clean.dat", "header\r\n" + EgstarLine("150.1") + "\r\n", false, TSeverity::Warning, "", 0,
     ""},
    {"cut.jxl", std::string(kJobXmlHead) + "    <PointRecord ID=\"03\"><Name>2</Na\n", false,
     TSeverity::Error, key::kIncompleteRead, 11, ""},
    {"value.jxl",
     std::string(kJobXmlHead) +
         "    <PointRecord ID=\"03\" TimeStamp=\"2018-05-06T09:02:00\"><Name>2</Name>"
         "<Method>Gnss</Method><Deleted>false</Deleted><WGS84><Latitude>5x2</Latitude>"
         "<Longitude>21.25</Longitude><Height>130</Height></WGS84></PointRecord>\n"
         "  </FieldBook>\n</JOBFile>\n",
     false, TSeverity::Error, key::kIncompleteRead, 11, "5x2"},
    // The words of an incomplete read in the name of a file that was read to its end.
    {"the file could not be read completely.jxl",
     std::string(kJobXmlHead) + "  </FieldBook>\n</JOBFile>\n", false, TSeverity::Warning, "", 0,
     ""},
};

class RawInputDiagnostics : public test::TempDirTest {};

TEST_F(RawInputDiagnostics, EachReadSaysWhatHappenedWhereAsAValue) {
  for (const Case& c : kCases) {
    const std::string path =
        c.content == "-" ? (dir / c.name).string() : Write(c.name, c.content);
    TDiagnostics said;
    bool threw = false;
    try {
      said = ReadRawInput(path).diagnostics;
    } catch (const TDiagnosticError& e) {
      threw = true;
      said = {e.diagnostic()};
      EXPECT_EQ(e.what(), e.diagnostic().text) << c.name;
    }
    EXPECT_EQ(threw, c.throws) << c.name;
    if (c.key.empty()) {
      EXPECT_FALSE(HasError(said)) << c.name << ": " << DiagnosticsText(said);
      EXPECT_FALSE(HasDiagnostic(said, key::kIncompleteRead)) << c.name;
      EXPECT_FALSE(HasDiagnostic(said, key::kImplausibleValue)) << c.name;
      continue;
    }
    ASSERT_FALSE(said.empty()) << c.name;
    const TDiagnostic& d = said.front();
    EXPECT_EQ(d.severity, c.severity) << c.name;
    EXPECT_EQ(d.key, c.key) << c.name << ": " << d.text;
    EXPECT_EQ(d.file, path) << c.name;
    EXPECT_EQ(d.line, c.line) << c.name << ": " << d.text;
    EXPECT_EQ(d.value, c.value) << c.name << ": " << d.text;
    EXPECT_NE(d.text.find(path), std::string::npos) << c.name << ": " << d.text;
  }
}

// A failure found while the report is made, and one in a companion file, say the line and the
// value too.
TEST_F(RawInputDiagnostics, TheReportAndTheAntennaTableSayTheLineTheyStoppedAt) {
  const std::string job = Write("pj.rw5", "JB,NMjob,DT01-02-2024,TM10:00:00\nPJ,TPabc\n");
  const std::string table = Write("antenna.txt", "1.8,1,2\nabc,3,4\n");
  const std::pair<std::string, std::function<void()>> cases[] = {
      {job, [&] { (void)MakeReport(ReadRawInput(job), TReportOptions{}); }},
      {table, [&] { (void)LoadAntennaHeightTable(table); }},
  };
  for (const auto& [path, run] : cases) {
    try {
      run();
      ADD_FAILURE() << path << ": no error";
    } catch (const TDiagnosticError& e) {
      const TDiagnostic& d = e.diagnostic();
      EXPECT_EQ(d.severity, TSeverity::Error) << d.text;
      EXPECT_EQ(d.key, key::kBadValue) << d.text;
      EXPECT_EQ(d.file, path) << d.text;
      EXPECT_EQ(d.line, 2) << d.text;
      EXPECT_EQ(d.value, "abc") << d.text;
      EXPECT_EQ(d.text.rfind(path + ": line 2: ", 0), 0u) << d.text;
    }
  }
}

}  // namespace
}  // namespace kelvano

// The command line's conventions, common to every command: global options before or after the
// command, `kelvano help COMMAND`, `--name=value`, the `options` listing and the hints for
// misspelt names.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "engine/report_options.h"
#include "infra/text_utils.h"
#include "support/cli_runner.h"
#include "support/report_cli_test.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;
using test::CliResult;
using test::ReadWholeFile;
using test::RunCli;

const fs::path kDemo = fs::path(KELVANO_SOURCE_DATA_DIR) / "demo" / "demo.rw5";
const fs::path kGolden = fs::path(KELVANO_TEST_DATA_DIR) / "report";

class Conventions : public test::ReportCliTest {};

// Four spellings of one request must give the golden report byte for byte. They vary the place of
// --settings (before the command, after it, last), the place of the job file, and the form of the
// values (separate word or equals sign).
TEST_F(Conventions, SettingsOptionBeforeOrAfterTheCommandAndWithAnEqualsSign) {
  const std::string golden = ReadWholeFile(kGolden / "demo_template2.txt");
  const std::vector<std::vector<std::string>> forms = {
      {"--settings", settings, "report", kDemo.string(), "--template-number", "2", "--text"},
      {"--settings=" + settings, "report", kDemo.string(), "--template-number=2", "--text"},
      {"report", kDemo.string(), "--settings=" + settings, "--template-number=2", "--text"},
      {"report", "--template-number", "2", "--text", kDemo.string(), "--settings", settings},
  };
  for (const auto& args : forms) {
    const CliResult r = RunCli(args);
    ASSERT_EQ(r.exitCode, 0) << args[0] << " " << r.err;
    EXPECT_EQ(r.out, golden) << args[0] << " " << args[1];
  }
  // The settings file named before the command is the one used: an option it stores shapes
  // the report as --set does.
  Write("dated.ini", "[TCheckBox]\r\nCheckBoxDate=1\r\n");
  // Here the option comes from the stored file alone, while the run below uses the fixture's
  // settings and gets the same option from --set. Equal output shows that both routes lead to the
  // same report.
  const CliResult stored = RunCli({"--settings", (dir / "dated.ini").string(), "report",
                                   kDemo.string(), "--template-number", "2", "--text"});
  ASSERT_EQ(stored.exitCode, 0) << stored.err;
  const CliResult set = RunCli({"report", kDemo.string(), "--settings", settings,
                                "--template-number", "2", "--text", "--set", "CheckBoxDate=1"});
  ASSERT_EQ(set.exitCode, 0) << set.err;
  EXPECT_EQ(stored.out, set.out);
  // Without this check the comparison above would also pass if both runs ignored CheckBoxDate.
  EXPECT_NE(stored.out, golden);
}

// Value options must accept --name=value, shown on report and qc, while a flag given a value must
// be refused as a usage error with exit code 2.
TEST_F(Conventions, EqualsSignWorksForEveryValueOptionAndIsRefusedForAFlag) {
  const fs::path out = dir / "out.txt";
  const CliResult r = Run("report", {kDemo.string(), "--template-number=1", "--set=CheckBoxDate=1",
                                     "--text", "--output=" + out.string()});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const CliResult spaced = Run("report", {kDemo.string(), "--template-number", "1", "--set",
                                          "CheckBoxDate=1", "--text"});
  ASSERT_EQ(spaced.exitCode, 0) << spaced.err;
  EXPECT_FALSE(ReadWholeFile(out).empty());
  const CliResult qc = Run("qc", {kDemo.string(), "--rms2d=0,010", "--min-sat=9"});
  const CliResult qcSpaced = Run("qc", {kDemo.string(), "--rms2d", "0,010", "--min-sat", "9"});
  // The two qc runs are compared with each other and not with 0, because the point is that both
  // spellings mean the same thresholds, whatever verdict the demo job gets from them.
  EXPECT_EQ(qc.exitCode, qcSpaced.exitCode) << qc.err;
  EXPECT_EQ(qc.out, qcSpaced.out);
  for (const auto& [command, flag] : std::map<std::string, std::string>{
           {"report", "--html=1"}, {"qc", "--exclude=yes"}}) {
    const CliResult refused = Run(command, {kDemo.string(), flag});
    EXPECT_EQ(refused.exitCode, 2) << command << " " << flag;
    // The message names the flag without its value: "--html=1" is cut at the equals sign, so
    // '--html' is expected.
    EXPECT_NE(refused.err.find("option '" + flag.substr(0, flag.find('=')) + "' takes no value"),
              std::string::npos)
        << refused.err;
  }
}

// `help COMMAND` and `COMMAND --help` must print the same text. Searching backwards from position
// 0 can only match at the start, so a result of 0 means that the output begins with the usage line
// of that very command.
TEST(ConventionsHelp, HelpCommandDescribesOneCommand) {
  for (const std::string command : {"report", "qc", "options", "convert"}) {
    const CliResult viaHelp = RunCli({"help", command});
    const CliResult viaOption = RunCli({command, "--help"});
    EXPECT_EQ(viaHelp.exitCode, 0) << command;
    EXPECT_EQ(viaHelp.out, viaOption.out) << command;
    EXPECT_EQ(viaHelp.out.rfind("Usage: kelvano " + command, 0), 0u) << viaHelp.out;
  }
  const CliResult general = RunCli({"help"});
  EXPECT_EQ(general.exitCode, 0);
  EXPECT_NE(general.out.find("Commands:"), std::string::npos);
  const CliResult unknown = RunCli({"help", "reprot"});
  EXPECT_EQ(unknown.exitCode, 2);
  EXPECT_NE(unknown.err.find("unknown command 'reprot'; did you mean 'report'?"),
            std::string::npos)
      << unknown.err;
}

// Each case holds one misspelt command, option or report option name, and the hint must appear
// somewhere in the error output. Some hints are whole messages and others only the "did you mean"
// part, so wording in front of the latter may change without breaking the test.
TEST_F(Conventions, MisspeltNamesGetTheNearestOne) {
  const struct {
    std::vector<std::string> args;
    std::string hint;
  } cases[] = {
      {{"report", kDemo.string(), "--tempalte-number", "2"},
       "unknown option '--tempalte-number'; did you mean '--template-number'?"},
      {{"qc", kDemo.string(), "--rms2", "0,02"}, "did you mean '--rms2d'?"},
      {{"kml", kDemo.string(), "--antena-table", "x"}, "did you mean '--antenna-table'?"},
      {{"convert", "--from", "1992", "--to", "GEO", "--decimal", "3"},
       "did you mean '--decimals'?"},
      {{"projections", "--countyr", "PL"}, "did you mean '--country'?"},
      {{"report", kDemo.string(), "--set", "CheckBoxDat=1"},
       "Unknown option \"CheckBoxDat\"; did you mean \"CheckBoxDate\"?"},
      {{"reprot", kDemo.string()}, "unknown command 'reprot'; did you mean 'report'?"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = c.args;
    // The settings go in right behind the command, so {"qc", job, ...} becomes {"qc",
    // "--settings", file, job, ...}. Every case therefore needs the command as its first element.
    args.insert(args.begin() + 1, {"--settings", settings});
    const CliResult r = RunCli(args);
    EXPECT_NE(r.exitCode, 0) << c.args[0];
    EXPECT_NE(r.err.find(c.hint), std::string::npos) << c.args[0] << ": " << r.err;
  }
}

// The rows of `kelvano options`: name -> the columns after it.
std::map<std::string, std::vector<std::string>> OptionRows(const std::string& listing) {
  std::map<std::string, std::vector<std::string>> rows;
  std::istringstream lines(listing);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream words(line);
    std::string name;
    words >> name;
    // A line counts as a row only when its first word is a known report option; other text in the
    // listing is passed over.
    if (FindReportOption(name) == nullptr) continue;
    // This expectation sits in a helper and does not stop it: a repeated name is reported as a
    // failure and the later row replaces the earlier one.
    EXPECT_EQ(rows.count(name), 0u) << name << " listed twice";
    std::vector<std::string> columns;
    // The size is tested before the next word is read, so the fourth word is not swallowed and
    // stays in the stream for the meaning. A row "SpinEditPrecXY 1..4 3 2 some words" gives
    // "1..4", "3", "2" and, at index 3, " some words" with its leading space. This relies on the
    // first three columns holding no spaces.
    for (std::string w; columns.size() < 3 && words >> w;) columns.push_back(w);
    std::string meaning;
    std::getline(words, meaning);
    columns.push_back(meaning);
    rows[name] = columns;
  }
  return rows;
}

// Three options are stored with values other than their defaults, so the default and current
// columns can be told apart. The expected rows for CheckBoxDate, SpinEditPrecXY and
// EditCtrlPtSuffix differ in those two columns; the other rows repeat the default.
TEST_F(Conventions, OptionsListsEveryControlOnceWithItsValuesDefaultAndCurrentValue) {
  Write("settings.ini",
        "[TCheckBox]\r\nCheckBoxDate=1\r\n[TSpinEdit]\r\nSpinEditPrecXY=2\r\n"
        "[TEdit]\r\nEditCtrlPtSuffix=_k\r\n");
  const CliResult r = RunCli({"options", "--settings", settings});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto rows = OptionRows(r.out);
  // OptionRows keeps only known names, so equal sizes together with the loop below mean that each
  // option is listed and none is left out.
  EXPECT_EQ(rows.size(), ReportOptionInfos().size());
  for (const TOptionInfo& info : ReportOptionInfos()) {
    // This has to be an assertion, because the at() below throws for a missing name.
    ASSERT_EQ(rows.count(info.Name), 1u) << info.Name << " missing";
    EXPECT_FALSE(Trim(rows.at(info.Name)[3]).empty()) << info.Name << " has no meaning";
  }
  // name, values, default, current: the defaults a fresh settings file gives.
  const struct {
    const char* name;
    const char* values;
    const char* byDefault;
    const char* current;
  } expected[] = {
      {"RadioButtonTxtMode", "1|0", "1", "1"},
      {"CheckBoxDate", "1|0", "0", "1"},
      {"CheckBoxEQ", "1|0", "1", "1"},
      {"SpinEditPrecXY", "1..4", "3", "2"},
      {"SpinEditDefECount", "1..1000", "1", "1"},
      {"ValEditACRadius", "number", "\"0,05\"", "\"0,05\""},
      {"EditCtrlPtSuffix", "text", "\"'\"", "\"_k\""},
      {"EditDefElevationMaskAngle", "number", "\"13\"", "\"13\""},
      {"RadioButtonCoCarD", "1|0", "1", "1"},
      {"EditReportTemplate", "1..100", "1", "1"},
  };
  for (const auto& e : expected) {
    // Columns 0, 1 and 2 are the values, the default and the current value. The quotes around text
    // and decimal numbers belong to the listing and are compared too, so a default of one
    // apostrophe is expected as "'" inside double quotes.
    const auto& row = rows.at(e.name);
    EXPECT_EQ(row[0], e.values) << e.name;
    EXPECT_EQ(row[1], e.byDefault) << e.name;
    EXPECT_EQ(row[2], e.current) << e.name;
  }
  // The settings file is only read.
  EXPECT_EQ(ReadWholeFile(settings),
            "[TCheckBox]\r\nCheckBoxDate=1\r\n[TSpinEdit]\r\nSpinEditPrecXY=2\r\n"
            "[TEdit]\r\nEditCtrlPtSuffix=_k\r\n");
}

}  // namespace
}  // namespace kelvano

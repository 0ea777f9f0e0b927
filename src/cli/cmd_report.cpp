// `kelvano report FILE`: generates the survey report of a raw file with the stored options
// and templates, as the desktop program shows it, and prints or saves it.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "engine/antenna_height_table.h"
#include "engine/engine_option_fields.h"
#include "engine/gps_raw_report.h"
#include "engine/report_options.h"
#include "engine/report_templates.h"
#include "infra/date_time.h"
#include "infra/text_file.h"

namespace kelvano::cli {

namespace {

const char* const kReportHelp =
    "Usage: kelvano report FILE [--html|--text] [--settings PATH]\n"
    "                      [--template PATH | --template-number N] [--set NAME=VALUE]...\n"
    "                      [--antenna-table PATH] [-o OUT]\n"
    "\n"
    "Generates the survey report of the raw file FILE (RW5; other formats once their\n"
    "readers exist) with the options and report templates of the settings file, exactly as\n"
    "the desktop program shows it.\n"
    "\n"
    "The options are read from the settings file. As at the desktop program's first start,\n"
    "a settings file without a template number gets number 1 and, under the Polish interface,\n"
    "the three built-in templates.\n"
    "\n"
    "Options:\n"
    "  --html                 HTML report (the option RadioButtonHtmlMode)\n"
    "  --text                 plain-text report in fixed columns (RadioButtonTxtMode)\n"
    "  --settings PATH        use PATH as the settings file\n"
    "  --template-number N    use template N (1..100) of the template store; default: the\n"
    "                         stored template number, else 1\n"
    "  --template PATH        use the text file PATH as the template\n"
    "  --set NAME=VALUE       set one option by its control name for this report (not\n"
    "                         stored), e.g. --set CheckBoxDate=1 --set SpinEditPrecXY=4;\n"
    "                         check boxes and radio buttons take 1/0 or true/false; may be\n"
    "                         repeated, later ones win\n"
    "  --antenna-table PATH   antenna-height corrections: one range a line,\n"
    "                         \"height,from,to\" (to may be left out for one point)\n"
    "  -o OUT                 write the report to OUT as the program saves it: CR LF line\n"
    "                         ends, plain text in the ANSI code page, HTML in windows-1250;\n"
    "                         without -o the report goes to standard output in UTF-8\n"
    "  -h, --help             show this text\n"
    "\n"
    "Template keywords: $REPORT/$RAPORT (the report body), $WYKAZ_WSP/$COORD_LIST (the\n"
    "coordinate list), $DATAR (today), $DATAP (the raw file's date), $PRZYR_PKT_KONTR (the\n"
    "control-point suffix), $EUPOS_INFO (the correction stream), $RT? (RTN or RTK).\n"
    "When the environment variable SOURCE_DATE_EPOCH is set, $DATAR is the (UTC) date of\n"
    "that many seconds since 1970, for reproducible reports.\n"
    "\n"
    "Exit status: 0 on success; 1 when a file cannot be read or written, or an option value\n"
    "is wrong (a message naming the file and line goes to stderr and nothing is written);\n"
    "2 on wrong usage.\n";

struct TReportArgs {
  std::string file;
  std::optional<bool> html;
  std::string templatePath;
  std::string templateNumber;
  std::vector<std::string> sets;
  std::string antennaTable;
  std::string output;
};

int UsageError(const std::string& message) {
  std::cerr << "kelvano report: " << message << "\n\nTry 'kelvano report --help'.\n";
  return 2;
}

// Parses the arguments; returns an exit code on a usage error.
std::optional<int> ParseArgs(const std::vector<std::string>& args, TReportArgs& parsed) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& target) -> bool {
      if (i + 1 >= args.size()) return false;
      target = args[++i];
      return true;
    };
    if (a == "--html") {
      parsed.html = true;
    } else if (a == "--text") {
      parsed.html = false;
    } else if (a == "--template") {
      if (!value(parsed.templatePath)) return UsageError("--template needs a file path");
    } else if (a == "--template-number") {
      if (!value(parsed.templateNumber)) return UsageError("--template-number needs a number");
    } else if (a == "--set") {
      std::string s;
      if (!value(s)) return UsageError("--set needs NAME=VALUE");
      parsed.sets.push_back(s);
    } else if (a == "--antenna-table") {
      if (!value(parsed.antennaTable)) return UsageError("--antenna-table needs a file path");
    } else if (a == "-o" || a == "--output") {
      if (!value(parsed.output)) return UsageError(a + " needs a file path");
    } else if (a.size() > 1 && a[0] == '-') {
      return UsageError("unknown option '" + a + "'");
    } else if (parsed.file.empty()) {
      parsed.file = a;
    } else {
      return UsageError("expected one FILE, got '" + parsed.file + "' and '" + a + "'");
    }
  }
  if (parsed.file.empty()) return UsageError("expected a FILE");
  if (!parsed.templatePath.empty() && !parsed.templateNumber.empty())
    return UsageError("--template and --template-number exclude each other");
  return std::nullopt;
}

// The options of this report: stored ones, then the command line. Throws with a message.
TReportOptions ReportOptionsFor(const TReportArgs& args) {
  TReportOptions options;
  LoadConfig(options);
  std::string error;
  if (!args.templateNumber.empty() &&
      !SetOptionByName(options, "EditReportTemplate", args.templateNumber, &error))
    throw std::runtime_error("--template-number: " + error);
  if (args.html && !SetOptionByName(options, *args.html ? "RadioButtonHtmlMode"
                                                        : "RadioButtonTxtMode", "1", &error))
    throw std::runtime_error(error);
  for (const std::string& s : args.sets) {
    const std::size_t eq = s.find('=');
    if (eq == std::string::npos) throw std::runtime_error("--set " + s + ": expected NAME=VALUE");
    if (!SetOptionByName(options, s.substr(0, eq), s.substr(eq + 1), &error))
      throw std::runtime_error("--set " + s + ": " + error);
  }
  if (!args.templatePath.empty()) options.MemoReportTemplate = LoadTextLines(args.templatePath);
  return options;
}

// The refresh of the desktop program, with the options of this command in place of the
// options window.
class TCommandView : public TReportView {
 public:
  explicit TCommandView(const TReportOptions& options) : FOptions(options) {}
  std::string ApplicationTitle() const override { return "Kelvano"; }
  void SetCaption(const std::string&) override {}
  void ReadRefreshOptions(TRefreshOptions& options) override {
    options = RefreshOptionsOf(FOptions);
  }
  void BeginReport(bool) override {}
  void ShowReport(const StringList&, bool) override {}

 private:
  const TReportOptions& FOptions;
};

// "$DATAR" from SOURCE_DATE_EPOCH when it is set to a number of seconds.
std::function<std::string()> FixedReportDate() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (!epoch || !*epoch) return nullptr;
  char* end = nullptr;
  const long long seconds = std::strtoll(epoch, &end, 10);
  if (*end != '\0') return nullptr;
  const std::string text =
      FormatDateTime("dd-mm-yyyy", UnixSecondsToDateTime(static_cast<double>(seconds)));
  return [text] { return text; };
}

// A report entry may hold line breaks of its own (the HTML head): one output line each.
StringList OutputLines(const StringList& report) {
  StringList lines;
  lines.reserve(report.size());
  for (const std::string& entry : report) {
    if (entry.find_first_of("\r\n") == std::string::npos) {
      lines.push_back(entry);
      continue;
    }
    for (std::string& part : SplitLines(entry)) lines.push_back(std::move(part));
  }
  return lines;
}

// The HTML page declares windows-1250, whatever the ANSI code page of the settings is.
void SaveHtmlReport(const std::string& path, const StringList& lines) {
  const std::string previous = AnsiCodePage();
  SetAnsiCodePage("windows-1250");
  try {
    SaveTextLines(path, lines, TextEncoding::Ansi);
  } catch (...) {
    SetAnsiCodePage(previous);
    throw;
  }
  SetAnsiCodePage(previous);
}

int RunReport(const std::vector<std::string>& rawArgs) {
  TReportArgs args;
  if (std::optional<int> usage = ParseArgs(rawArgs, args)) return *usage;

  const TReportOptions options = ReportOptionsFor(args);
  TAntennaHeightRows antennaTable;
  if (!args.antennaTable.empty()) antennaTable = LoadAntennaHeightTable(args.antennaTable);

  TGpsRawReport engine;
  TCommandView view(options);
  engine.View = &view;
  engine.ReadOptions = [&options](TEngineOptionFields& fields) {
    fields = EngineOptionFieldsOf(options);
  };
  engine.AntennaHeightTable = &antennaTable;
  engine.TodayText = FixedReportDate();
  engine.LoadRawFile(args.file);
  try {
    engine.RefreshReport();
  } catch (const std::exception& e) {
    throw std::runtime_error(args.file + ": " + e.what());
  }

  const StringList lines = OutputLines(engine.ReportSL);
  if (!args.output.empty()) {
    if (engine.HtmlMode) {
      SaveHtmlReport(args.output, lines);
    } else {
      SaveTextLines(args.output, lines, TextEncoding::Ansi);
    }
    return 0;
  }
  std::string text;
  for (const std::string& line : lines) text.append(line).push_back('\n');
  std::fwrite(text.data(), 1, text.size(), stdout);
  if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
    std::cerr << "kelvano report: cannot write the report\n";
    return 1;
  }
  return 0;
}

const CommandRegistrar kReportCommand({
    "report",
    "generate the survey report of a raw file",
    kReportHelp,
    RunReport,
});

}  // namespace

}  // namespace kelvano::cli

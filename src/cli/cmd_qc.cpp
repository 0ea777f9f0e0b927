// `kelvano qc FILE`: the quality control of a raw file's report, as the desktop program's
// quality window shows it; with --exclude, the report generated without the failing points.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/report_destination.h"
#include "cli/report_run.h"
#include "engine/quality_control.h"
#include "engine/quality_kml_sources.h"
#include "infra/text_file.h"
#include "infra/text_utils.h"

namespace kelvano::cli {

namespace {

// Checks the GNSS points of a raw file's report against quality limits and prints the findings, or
// produces the report again without the points that fail. ParseQcArgs picks out the quality
// options and passes everything else on to ParseReportArgs, so the two parsers must run in that
// order. RunQc then makes the report once for its quality rows. With --exclude it makes a second
// one from the same input, which is why that input is kept for the whole run.
const char* const kQcHelp =
    "Usage: kelvano qc FILE [--rms2d V] [--rms1d V] [--pdop V] [--min-sat N]\n"
    "                  [--no-rms2d] [--no-rms1d] [--no-pdop] [--no-sat] [report options]\n"
    "       kelvano qc FILE ... --exclude [-o OUT] [report options]\n"
    "\n"
    "Generates the survey report of the raw file FILE exactly as 'kelvano report' does and\n"
    "checks every reported GNSS point against the quality criteria. Prints the quality\n"
    "report: the criteria and the points that fail them. A point fails when its RMS2D,\n"
    "RMS1D or PDOP is above its limit or it has fewer satellites than the minimum; a value\n"
    "the raw file does not give never fails.\n"
    "\n"
    "With --exclude, prints (or writes to OUT) the survey report generated again without the\n"
    "failing points: they are missing from the point table, the coordinate list and the\n"
    "quality list. The exclusion holds for that report only.\n"
    "\n"
    "Options:\n"
    "  --rms2d V        maximum RMS2D (default 0,030)\n"
    "  --rms1d V        maximum RMS1D (default 0,050)\n"
    "  --pdop V         maximum PDOP (default 4,000)\n"
    "  --min-sat N      minimum number of satellites, 1..999 (default 5)\n"
    "                   V may be written with a comma or a point; the report shows it as\n"
    "                   written\n"
    "  --no-rms2d, --no-rms1d, --no-pdop, --no-sat\n"
    "                   leave that criterion out\n"
    "  --exclude        output the report without the failing points\n"
    "  -o OUT           with --exclude: write the report to OUT as 'kelvano report -o' does\n"
    "  --html, --text, --settings PATH, --template PATH, --template-number N,\n"
    "  --set NAME=VALUE, --antenna-table PATH, --catalog PATH,\n"
    "  --loc PATH\n"
    "                   as for 'kelvano report' (see 'kelvano report --help')\n"
    "  -h, --help       show this text\n"
    "\n"
    "Exit status: 0 when the check was made, whatever it found; 1 when the report has no\n"
    "GNSS points to check, or a file cannot be read or written (a message naming it goes to\n"
    "stderr); 2 on wrong usage.\n";

// The returned 2 also converts to the std::optional<int> of ParseQcArgs, where a filled value
// means stop.
int UsageError(const std::string& message) {
  std::cerr << "kelvano qc: " << message << "\n\nTry 'kelvano qc --help'.\n";
  return 2;
}

// Only checks the text: "0,030" is tried as "0.030", but the caller stores it as it was typed, so
// the quality report can show it that way.
bool IsThresholdText(const std::string& text) {
  double value = 0;
  return !text.empty() && TryStrToFloat(ReplaceAll(text, ",", "."), value);
}

// The limit of three characters comes first, so std::stoi cannot overflow, and the digit test
// rules out signs and blanks. "007" passes as 7, "000" is refused because it gives 0.
bool IsSatelliteCount(const std::string& text) {
  if (text.empty() || text.size() > 3) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  const int n = std::stoi(text);
  return n >= 1 && n <= 999;
}

// The quality settings start from their own defaults, so an option that is not given changes
// nothing.
struct TQcArgs {
  TQualityControlSettings settings;
  bool exclude = false;
  std::vector<std::string> reportArgs;  // what is left for the report options
};

// Takes the quality options out of `args`; returns an exit code on a usage error.
std::optional<int> ParseQcArgs(const std::vector<std::string>& args, TQcArgs& parsed) {
  TQualityControlSettings& s = parsed.settings;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    struct TThreshold {
      const char* option;
      std::string* text;
    };
    // The pointers lead into parsed.settings, so writing through t.text below stores the limit
    // directly in the result.
    const TThreshold thresholds[] = {
        {"--rms2d", &s.ValEditRMS2D}, {"--rms1d", &s.ValEditRMS1D}, {"--pdop", &s.ValEditPDOP}};
    bool taken = false;
    for (const TThreshold& t : thresholds) {
      if (a != t.option) continue;
      // The bounds test stands first, so a threshold option at the very end gives a usage error
      // instead of a read past the end.
      if (i + 1 >= args.size() || !IsThresholdText(args[i + 1]))
        return UsageError(a + " needs a number, e.g. 0,030 or 0.030");
      *t.text = args[++i];
      taken = true;
    }
    // A continue inside the inner loop would move on only to the next threshold, so the flag is
    // needed to reach the next argument. Without it the option would also land in reportArgs.
    if (taken) continue;
    if (a == "--min-sat") {
      if (i + 1 >= args.size() || !IsSatelliteCount(args[i + 1]))
        return UsageError("--min-sat needs a whole number from 1 to 999");
      s.SpinEditSAT = std::stoi(args[++i]);
    } else if (a == "--no-rms2d") {
      // Drops the criterion but keeps its limit, so the order of --rms2d and --no-rms2d does not
      // matter: the criterion stays off.
      s.CheckBoxRMS2D = false;
    } else if (a == "--no-rms1d") {
      s.CheckBoxRMS1D = false;
    } else if (a == "--no-pdop") {
      s.CheckBoxPDOP = false;
    } else if (a == "--no-sat") {
      s.CheckBoxSAT = false;
    } else if (a == "--exclude") {
      parsed.exclude = true;
    } else {
      // FILE, the report options and their values are kept in their order, as an option's value
      // must still follow it. Unknown options are left for ParseReportArgs to judge.
      parsed.reportArgs.push_back(a);
    }
  }
  return std::nullopt;
}

int RunQc(const std::vector<std::string>& rawArgs) {
  TQcArgs qc;
  if (std::optional<int> usage = ParseQcArgs(rawArgs, qc)) return *usage;
  TReportArgs args;
  if (std::optional<int> usage = ParseReportArgs(qc.reportArgs, args, "qc")) return *usage;
  // Possible only after ParseReportArgs, which fills in the output name. The plain check goes to
  // standard output, so an output file without --exclude is wrong usage.
  if (!args.output.empty() && !qc.exclude)
    return UsageError("-o applies to the report made with --exclude only");
  RefuseOutputOverInputs(args);

  const TCommandInput command = ReadCommandInput(args);
  // The check reads the quality rows only: the report's lines go as they are made.
  TDroppedReportLines unread;
  // Not const, unlike in the other report commands, because the --exclude branch empties it.
  TReportDocument report = MakeCommandReport(command, &unread);
  if (TellImportProblem("qc", report)) return 1;
  const TQualityList list = QualityListOf(report);
  // Stops both modes: without GNSS rows there is nothing to check and nothing to exclude.
  if (list.rows.empty()) {
    std::cerr << "kelvano qc: " << args.file << ": the report has no GNSS points to check\n";
    return 1;
  }
  if (qc.exclude) {
    // Made again from the lines already read: the file is not read a second time. The first
    // report goes before the second is made, so that a large job's report is held once.
    report = TReportDocument{};
    // Takes the lines of the second report through control.bodySink. It must live until
    // PrintOrSaveReport has run, which gets it together with the report.
    TReportSpool spool;
    TReportControl control;
    control.bodySink = spool.Sink();
    // The limits come from the same settings that the plain quality report uses, so both modes
    // judge points by the same criteria.
    const TReportDocument excluded = ReportWithoutFailingPoints(
        command.input, command.options, command.services, GetCriteria(qc.settings), control);
    return PrintOrSaveReport(excluded, args.output, "qc", &spool);
  }
  // The exit code comes from the printing alone; failing points do not change it.
  return PrintLines(SplitLines(GenerateQualityReport(list, qc.settings).Text), "qc",
                    "quality report");
}

const CommandRegistrar kQcCommand({
    "qc",
    "check the reported GNSS points against quality criteria",
    kQcHelp,
    RunQc,
});

}  // namespace

}  // namespace kelvano::cli

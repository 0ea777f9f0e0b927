// `kelvano export coords|bases|vectors FILE -o OUT`: generates the report of a raw file as
// `kelvano report` does and writes one of its lists to a text file, as the desktop
// program's export commands do.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/report_run.h"
#include "services/report_exports.h"

namespace kelvano::cli {

namespace {

// Generates a raw file's report and writes one of its three lists to a file. RunExport takes the
// list name and --layout out of the arguments itself and leaves the rest to ParseReportArgs, so
// both must be gone before that call. The wrong usage it finds itself ends with code 2 before the
// raw file is read. An empty list ends with code 1 before the export function is called, so the
// output file is not touched in that case.
const char* const kExportHelp =
    "Usage: kelvano export coords FILE [--layout N] -o OUT [report options]\n"
    "       kelvano export bases FILE -o OUT [report options]\n"
    "       kelvano export vectors FILE -o OUT [report options]\n"
    "\n"
    "Generates the survey report of the raw file FILE exactly as 'kelvano report' does\n"
    "(same settings file, templates and options) and writes one of its lists to OUT, in the\n"
    "ANSI code page with CR LF line ends, without a header line:\n"
    "\n"
    "  coords    the reported points (after averaging when it is on), one a line, in the\n"
    "            layout N (default 1):\n"
    "              1  Nr X Y H               (no height: the line ends after Y and a blank)\n"
    "              2  Nr X Y H Code          (no height: H written as 0)\n"
    "              3  Nr X Y H Mp Mh         (no height: H and Mh written as 0)\n"
    "              4  Nr X Y H Mp Mh Code    (no height: H and Mh written as 0)\n"
    "              5  as 4, separated by tabs (no height: H and Mh empty)\n"
    "            X and Y with SpinEditPrecXY decimals, H with SpinEditPrecH, Mp with one\n"
    "            decimal more than X, Mh with one more than H; fields of 1-4 are separated by\n"
    "            one blank\n"
    "  bases     the base stations that served reported points: name X Y\n"
    "  vectors   the GNSS vectors for Winkalk, one per point measured from a known base:\n"
    "            base point dX dY mN mE\n"
    "\n"
    "Options:\n"
    "  --layout N             layout of the coordinate export, 1..5 (coords only)\n"
    "  -o OUT                 the file to write (replaced when it exists); required\n"
    "  --html, --text, --settings PATH, --template PATH, --template-number N,\n"
    "  --set NAME=VALUE, --antenna-table PATH, --catalog PATH,\n"
    "  --loc PATH\n"
    "                         as for 'kelvano report' (see 'kelvano report --help')\n"
    "  -h, --help             show this text\n"
    "\n"
    "Exit status: 0 when the file was written; 1 when the report has nothing to export (no\n"
    "points, no base stations or no vectors; a message says so and no file is written), or a\n"
    "file cannot be read or written (a message naming it goes to stderr); 2 on wrong usage.\n";

// Returns the exit code along with printing, so that a caller can report and leave in one return
// statement.
int UsageError(const std::string& message) {
  std::cerr << "kelvano export: " << message << "\n\nTry 'kelvano export --help'.\n";
  return 2;
}

// Why a report has no base station to export. A base is exported with the vectors of the
// points measured from it, and those need the points in a built-in system.
std::string NoBaseStationsReason(const TReportDocument& report) {
  // Called only when the list of bases is empty, and baseSeen tells a job without a base from one
  // whose bases were left out. The tests run in order and the final return is reached by
  // elimination: the datum is WGS 84 and the system was recognised, so what is lacking is a point
  // measured from a base.
  if (!report.baseSeen) return "the report has no base stations";
  const std::string cannot = "the report's base stations cannot be exported: ";
  if (!report.datumIsWgs84)
    return cannot + "the job's datum is not WGS 84, so its points have no vectors from them";
  if (report.recognizedSystem.Failed())
    return cannot + "the points are in no built-in coordinate system (no zone of the 2000 "
                    "system holds them), so they have no vectors from them";
  return cannot + "no reported point was measured from them";
}

int RunExport(const std::vector<std::string>& rawArgs) {
  // Must come before rawArgs[0] is read.
  if (rawArgs.empty()) return UsageError("expected coords, bases or vectors");
  const std::string what = rawArgs[0];
  if (what != "coords" && what != "bases" && what != "vectors")
    return UsageError("unknown export '" + what + "' (expected coords, bases or vectors)");

  // A copy without the list name, because the loop below erases --layout and its value from it.
  std::vector<std::string> args(rawArgs.begin() + 1, rawArgs.end());
  int layout = 1;
  // --layout may stand anywhere after the list name and may be repeated; the last one counts.
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--layout") continue;
    if (what != "coords") return UsageError("--layout applies to the coordinate export only");
    if (i + 1 >= args.size()) return UsageError("--layout needs a number from 1 to 5");
    // A reference into args, valid only until the erase below, so the digit has to be taken from
    // it first.
    const std::string& value = args[i + 1];
    // Exactly one character from 1 to 5 passes, so "12", "05" and an empty value are all refused.
    if (value.size() != 1 || value[0] < '1' || value[0] > '5')
      return UsageError("--layout " + value + ": expected a number from 1 to 5");
    // The digit's character code less that of '0' gives its value: '3' becomes 3.
    layout = value[0] - '0';
    args.erase(args.begin() + static_cast<std::ptrdiff_t>(i),
               args.begin() + static_cast<std::ptrdiff_t>(i) + 2);
    // After the erase the next argument sits at index i, and the loop's ++i would step over it. At
    // i = 0 the unsigned index wraps round and ++i brings it back to 0, which is well defined.
    --i;
  }

  TReportArgs reportArgs;
  // A filled optional is an exit code to return at once; an empty one means go on.
  if (std::optional<int> usage = ParseReportArgs(args, reportArgs, "export")) return *usage;
  // Can be tested only now, as ParseReportArgs fills in the output name.
  if (reportArgs.output.empty()) return UsageError("expected -o OUT");
  RefuseOutputOverInputs(reportArgs);

  // Only the report's points, bases and vectors are written: its lines go as they are made.
  TDroppedReportLines unread;
  const TReportDocument report = MakeCommandReport(ReadCommandInput(reportArgs), &unread);
  TellImportProblem("export", report);
  const std::string& out = reportArgs.output;
  if (what == "coords") {
    // Tested before exporting, so that a report without points leaves no empty file behind and
    // does not replace an existing one.
    if (report.points.empty()) {
      std::cerr << "kelvano export: " << reportArgs.file << ": the report has no points\n";
      return 1;
    }
    return TellExportResult("export", ExportCoordinates(out, report, layout));
  }
  if (what == "bases") {
    // An empty list here does not mean that the job had no base, hence the longer explanation.
    if (report.bases.empty()) {
      std::cerr << "kelvano export: " << reportArgs.file << ": " << NoBaseStationsReason(report)
                << "\n";
      return 1;
    }
    return TellExportResult("export", ExportBaseStations(out, report));
  }
  // No test of the name is needed: it was checked at the top, and coords and bases have both
  // returned by now.
  if (report.vectors.empty()) {
    std::cerr << "kelvano export: " << reportArgs.file << ": the report has no vectors\n";
    return 1;
  }
  return TellExportResult("export", ExportVectors(out, report));
}

const CommandRegistrar kExportCommand({
    "export",
    "export the coordinates, base stations or vectors of a raw file's report",
    kExportHelp,
    RunExport,
});

}  // namespace

}  // namespace kelvano::cli

// `kelvano kml FILE -o OUT.kml`: the points of a raw file's report as a KML file for Google
// Earth, as the desktop program writes it.
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/report_run.h"
#include "services/report_exports.h"

namespace kelvano::cli {

namespace {

// Generates the report of one raw file and hands its engine, converted by KmlInputOf, to
// ExportKML. RunKml has no options of its own: the shared report parser reads the whole argument
// list, and the missing -o is found afterwards. The checks run from cheap to costly, so wrong
// usage ends with 2 before a report is generated, and a failed import or export ends with 1.
const char* const kKmlHelp =
    "Usage: kelvano kml FILE -o OUT.kml [report options]\n"
    "\n"
    "Generates the survey report of the raw file FILE exactly as 'kelvano report' does and\n"
    "writes its base stations and reported points as a KML 2.2 file (UTF-8) for Google\n"
    "Earth: each set in a folder with its own icon, and the view on the last point.\n"
    "The points are placed through the coordinate system in force in the report (named in\n"
    "the raw file or recognised from the coordinates).\n"
    "\n"
    "Options:\n"
    "  -o OUT.kml       the file to write (replaced when it exists); required\n"
    "  --html, --text, --settings PATH, --template PATH, --template-number N,\n"
    "  --set NAME=VALUE, --antenna-table PATH, --catalog PATH,\n"
    "  --loc PATH\n"
    "                   as for 'kelvano report' (see 'kelvano report --help')\n"
    "  -h, --help       show this text\n"
    "\n"
    "Exit status: 0 when the file was written; 1 when the report has no coordinate system in\n"
    "force (a message says so and no file is written), or a file cannot be read or written\n"
    "(a message naming it goes to stderr); 2 on wrong usage.\n";

int RunKml(const std::vector<std::string>& rawArgs) {
  TReportArgs args;
  if (std::optional<int> usage = ParseReportArgs(rawArgs, args, "kml")) return *usage;
  if (args.output.empty()) {
    std::cerr << "kelvano kml: expected -o OUT.kml\n\nTry 'kelvano kml --help'.\n";
    return 2;
  }
  RefuseOutputOverInputs(args);
  // Only the report's points and bases are shown: its lines go as they are made.
  TDroppedReportLines unread;
  const TReportDocument report = MakeCommandReport(ReadCommandInput(args), &unread);
  if (TellImportProblem("kml", report)) return 1;
  return TellExportResult("kml", ExportKml(args.output, report));
}

const CommandRegistrar kKmlCommand({
    "kml",
    "write the points of a raw file's report as KML for Google Earth",
    kKmlHelp,
    RunKml,
});

}  // namespace

}  // namespace kelvano::cli

// The report generation shared by `kelvano report` and the commands that work on the report
// (exports, quality control, KML, cloud): the same arguments, the same options and the same
// route as batch and the desktop program: ReadRawInput, then MakeReport, then a renderer or an
// exporter working on the document.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/antenna_height_table.h"
#include "engine/raw_input.h"
#include "engine/report_options.h"
#include "engine/report_document.h"
#include "infra/export_result.h"

namespace kelvano::cli {

struct TReportArgs {
  std::string file;
  std::optional<bool> html;
  std::string templatePath;
  std::string templateNumber;
  std::vector<std::string> sets;
  std::string antennaTable;
  std::string catalog;  // --catalog PATH: the attached catalog coordinates file
  std::string locFile;  // --loc: the SurvCE ".loc" file when the companion files name none
  std::string output;  // -o OUT
  // report --pdf: the text-style report as a PDF of A4 pages, upright or (--landscape) on
  // their side.
  bool pdf = false;
  bool landscape = false;
  // report --batch: FILE is the first of the files and folders, these the others; -j N
  // threads (0: one per core).
  bool batch = false;
  std::vector<std::string> moreFiles;
  int threads = 0;
};

// Parses the report arguments; returns an exit code (2) after a usage message naming
// `command` on a usage error.
std::optional<int> ParseReportArgs(const std::vector<std::string>& args, TReportArgs& parsed,
                                   const std::string& command);

// Throws when -o names a file the report is made from (raw file and its companion files,
// template, antenna-height table, catalog, localisation file, settings file), or --settings
// names one of them.
void RefuseOutputOverInputs(const TReportArgs& args);

// The options of this report: stored ones, then the command line. Throws with a message.
TReportOptions ReportOptionsFor(const TReportArgs& args);

// The warning for a template without a body line ("$REPORT", "$RAPORT"; key
// diagnostic_key::kTemplateWithoutBody); none when it has one.
TDiagnostics TemplateWarning(const TReportArgs& args, const TReportOptions& options);
// Tells each diagnostic on stderr, one a line: "kelvano <command>: <text>", with "warning: "
// before the text of anything less than an error.
void TellDiagnostics(const std::string& command, const TDiagnostics& diagnostics);

// Tells on stderr what the reader said of the raw file (a job it could read only in part, a
// guessed text encoding). True when the read failed and the report holds no point: there is
// nothing to write.
bool TellImportProblem(const std::string& command, const TReportDocument& report);
// Whether the reader could not read the file to its end (an error with the key
// diagnostic_key::kIncompleteRead) and the report holds no point.
bool ImportFailed(const TDiagnostics& diagnostics, bool noPoints);
// The line TellImportProblem writes for the reader's `text` ("" for none): "kelvano
// <command>: <text>", with "warning: " before the text unless the import `failed`.
std::string ImportProblemMessage(const std::string& command, const std::string& text,
                                 bool failed);
// Tells on stderr what an export had to say ("kelvano <command>: <text>", "warning: " before
// the text of anything less than an error). The exit status: 0 when it was written, else 1.
int TellExportResult(const std::string& command, const TExportResult& result);

// The services of the command's reports: the antenna-height table given, the catalog and
// ".loc" files of the arguments (throws when a ".loc" file given does not exist), and
// "$DATAR" from SOURCE_DATE_EPOCH when that is set (the projection database and the clock
// otherwise).
TReportServices CommandReportServices(const TReportArgs& args,
                                      const TAntennaHeightTable* antennaHeights);

// What the command's reports of one raw file are made from: its options, its antenna-height
// table, the file read once and the services. MakeReport may run on it more than once
// (quality control's report without the failing points) without reading the file again.
struct TCommandInput {
  TReportOptions options;
  std::shared_ptr<const TAntennaHeightRows> antennaTable;  // services.antennaHeights
  TRawInput input;
  TReportServices services;
};

// Reads the options and the antenna-height table of `args`, then the raw file. Throws
// std::runtime_error naming the file on failure.
TCommandInput ReadCommandInput(const TReportArgs& args);

// The report of the input read (MakeReport), its body's lines handed to `bodySink` when one
// is given. Throws std::runtime_error naming the file.
TReportDocument MakeCommandReport(const TCommandInput& command,
                                  TReportLineSink* bodySink = nullptr);
// The report alone, as `report` and its batch write it: its body's lines handed to
// `bodySink` when one is given, without the quality rows and vectors (which only quality
// control and the exports read).
TReportDocument MakeCommandReportOnly(const TCommandInput& command, TReportLineSink* bodySink);

}  // namespace kelvano::cli

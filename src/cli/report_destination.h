// Where a command's report goes: to a file as the desktop program saves it, or to standard
// output in UTF-8.
#pragma once

#include <string>

#include "cli/report_run.h"
#include "engine/report_spool.h"
#include "engine/report_document.h"
#include "services/report_pdf.h"

namespace kelvano::cli {

// Writes the report to `output` (CR LF line ends; plain text in the ANSI code page,
// HTML in windows-1250), or prints it in UTF-8 (an HTML page then declaring utf-8) when
// `output` is empty. Returns the exit code: 0, or 1
// after a message naming `command` when standard output cannot be written. A file that
// cannot be written throws with a message naming it.
// `spool` holds the lines the report's body handed over, if any (report_spool.h).
int PrintOrSaveReport(const TReportDocument& report, const std::string& output,
                      const std::string& command, TReportSpool* spool = nullptr);

// Writes report lines to the file `output` as PrintOrSaveReport does (never half a file: a
// regular file is replaced through a temporary file). Throws naming the file on failure.
void SaveReport(const TReportLines& report, bool html, const std::string& output);
// The same for a whole report, its body's lines partly in `spool`.
void SaveReport(const TReportDocument& report, TReportSpool* spool, const std::string& output);

// The PDF of the report of `rawFile` under `args`: its name without folder and extension as
// the title, A4 upright or on its side.
TReportPdfOptions ReportPdfOptionsFor(const TReportArgs& args, const std::string& rawFile);

// Prints lines to standard output, each ended by a line feed. Returns 0, or 1 after the
// message "kelvano COMMAND: cannot write the WHAT" when standard output cannot be written.
int PrintLines(const StringList& lines, const std::string& command, const std::string& what);

}  // namespace kelvano::cli

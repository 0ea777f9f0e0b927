// `kelvano report FILE`: generates the survey report of a raw file with the stored options
// and templates, as the desktop program shows it, and prints or saves it.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/report_batch.h"
#include "cli/report_destination.h"
#include "cli/report_run.h"
#include "engine/report_document.h"
#include "engine/report_options.h"
#include "engine/report_templates.h"
#include "infra/date_time.h"
#include "infra/text_file.h"

namespace kelvano::cli {

namespace {

// This text is also data: OptionsInHelp scans it for RefuseValuesOfFlags in main and for the
// spelling hints of NearestOptionHint. An option counts as taking a value when its name is
// followed by exactly one blank and a capital letter, as in "--catalog PATH"; "--html" followed by
// a run of blanks counts as a flag. Writing a flag with one blank before a capitalised word would
// therefore let "--flag=value" through, and an option left out here can be neither suggested nor
// checked for a stray value.
const char* const kReportHelp =
    "Usage: kelvano report FILE [--html|--text] [--settings PATH]\n"
    "                      [--template PATH | --template-number N] [--set NAME=VALUE]...\n"
    "                      [--antenna-table PATH] [--catalog PATH] [--loc PATH]\n"
    "                      [-o OUT] [--pdf [--landscape] -o OUT.pdf]\n"
    "       kelvano report --batch DIR|FILE... -o OUTDIR [-j N] [--pdf [--landscape]]\n"
    "                      [options as above]\n"
    "\n"
    "Generates the survey report of the raw file FILE (SurvCE/TDS RW5 and its FieldGenius\n"
    "and SurvX variants, Landstar/SurvX CSV and TXT, X-Pad RAW, Egstar DAT, Trimble JobXML,\n"
    "LandXML; the format follows from the extension) with the options and report templates\n"
    "of the settings file, exactly as the desktop program shows it.\n"
    "\n"
    "The options are read from the settings file. As at the desktop program's first start,\n"
    "a settings file without a template number gets number 1 and, under the Polish interface,\n"
    "the three built-in templates.\n"
    "\n"
    "Options:\n"
    "  --html                 HTML report (the option RadioButtonHtmlMode)\n"
    "  --text                 plain-text report in fixed columns (RadioButtonTxtMode)\n"
    "  --settings PATH        use PATH as the settings file\n"
    "  --template-number N    use template N (1..100) of the template store (a number the\n"
    "                         store holds no template under is an error); default: the\n"
    "                         stored template number, else 1\n"
    "  --template PATH        use the text file PATH as the template\n"
    "  --set NAME=VALUE       set one option by its control name for this report (not\n"
    "                         stored), e.g. --set CheckBoxDate=1 --set SpinEditPrecXY=4;\n"
    "                         check boxes and radio buttons take 1/0 or true/false; may be\n"
    "                         repeated, later ones win\n"
    "  --antenna-table PATH   antenna-height corrections: one range a line,\n"
    "                         \"height,from,to\" (to may be left out for one point)\n"
    "  --catalog PATH         catalog coordinates, one point a line \"name x y h code\";\n"
    "                         the control list compares the measured points with them\n"
    "                         (a file that does not exist is an error)\n"
    "  --loc PATH             the SurvCE localisation file (.loc) for the localisation\n"
    "                         report when the companion files (.sys, .inf) name none;\n"
    "                         without it such a report is left out\n"
    "  -o OUT                 write the report to OUT as the program saves it: CR LF line\n"
    "                         ends, plain text in the ANSI code page, HTML in windows-1250;\n"
    "                         without -o the report goes to standard output in UTF-8 (an\n"
    "                         HTML page then declares utf-8). OUT may be a symbolic link\n"
    "                         (its target is written), a pipe or a device (/dev/stdout);\n"
    "                         it must not be one of the files the report is made from\n"
    "  --pdf                  write the text-style report to OUT as a PDF, paginated as\n"
    "                         the desktop program's print preview lays it out: A4, the\n"
    "                         report font at 6 points upright (8 points on its side), the\n"
    "                         text searchable, the raw file's name as the title and\n"
    "                         \"Strona N z M\" under each page; with --batch the reports\n"
    "                         are named \".pdf\"\n"
    "  --landscape            with --pdf: A4 on its side\n"
    "  -h, --help             show this text\n"
    "\n"
    "Batch reports (--batch): one report per raw file into the folder OUTDIR (made when\n"
    "missing), named like the raw file with \".txt\" or \".html\" in place of its extension,\n"
    "each exactly the report 'kelvano report FILE -o OUT' writes. A folder DIR gives its files\n"
    "with the extensions of the formats above (not those of its subfolders).\n"
    "  -j N                   make N reports side by side (default: one per processor core)\n"
    "A progress bar shows on stderr when that is a terminal. A file that fails is named with\n"
    "the reason and the others go on; a report is written whole or not at all. Nothing is\n"
    "made when two files would give one report name or a report would replace an input.\n"
    "The last line says how many files were reported and how many failed; the exit status\n"
    "is 1 when any failed.\n"
    "\n"
    "Template keywords: $REPORT/$RAPORT (the report body; a template without such a line\n"
    "gets a warning), $WYKAZ_WSP/$COORD_LIST (the coordinate list), $DATAR (today), $DATAP\n"
    "(the raw file's date), $PRZYR_PKT_KONTR (the control-point suffix), $EUPOS_INFO (the\n"
    "correction stream), $RT? (RTN or RTK).\n"
    "When the environment variable SOURCE_DATE_EPOCH is set, $DATAR is the (UTC) date of\n"
    "that many seconds since 1970, for reproducible reports.\n"
    "\n"
    "Exit status: 0 on success; 1 when a file cannot be read or written, or an option value\n"
    "is wrong (a message naming the file and line goes to stderr and nothing is written);\n"
    "2 on wrong usage. A job that could be read only in part is reported as far as it was\n"
    "read, with a warning on stderr; one that gave no point at all is an error, and so is a\n"
    "file from which no record can be read (an empty file, a file of another kind, a CSV\n"
    "whose header is not that of a Landstar or SurvX point export).\n";

// Makes one report, or hands over to the batch run, and returns the exit status. The order is:
// parse, refuse clashing paths, read, generate, report problems, and only then write. Steps that
// give no result to test stop the run by throwing; main catches that, prints the message after the
// command's name and exits with 1.
int RunReport(const std::vector<std::string>& rawArgs) {
  TReportArgs args;
  // A value here is an exit status that ends the run, and an empty optional means args is filled
  // and the work can go on.
  if (std::optional<int> usage = ParseReportArgs(rawArgs, args, "report")) return *usage;
  // The batch run has to branch off before the checks below, because there args.output names a
  // folder and not a report. RunReportBatch compares each report path with the inputs itself and
  // reads the shared tables once for all files.
  if (args.batch) return RunReportBatch(args);
  // Stands before the inputs are read, so a clash between the output and an input ends the command
  // before any work is done and while the input is still intact.
  RefuseOutputOverInputs(args);
  // Holds the options together with the input, so the template warning below speaks of the same
  // options the report was made with.
  const TCommandInput command = ReadCommandInput(args);
  // The body's lines wait in a spool file rather than in memory; a PDF is laid out from
  // all the lines at once.
  std::optional<TReportSpool> spool;
  // The spool stays empty for a PDF, and that emptiness is what the later calls test. It is
  // declared outside the generating call because the lines put in through its sink are needed
  // again when the report is printed or saved.
  if (!args.pdf) spool.emplace();
  // With a null sink the body stays in report.lines, which the PDF branch reads. With a spool the
  // body goes to the sink, so code added below must not expect to find it all in report.lines.
  const TReportDocument report =
      MakeCommandReportOnly(command, spool ? spool->Sink() : nullptr);
  // A template warning does not change the exit status. It is told here once for the single
  // report, while the batch run tells it once before its first file.
  TellDiagnostics("report", TemplateWarning(args, command.options));
  // Both ways of output come after this test, so a report given up here leaves an existing OUT as
  // it was. A file read only in part is meant to pass with a warning, as the help text promises.
  if (TellImportProblem("report", report)) return 1;
  if (args.pdf) {
    // The raw file's path goes along separately from args because the batch run uses the same
    // helper with a different input for each job. The export result is turned into both the
    // message and the exit status.
    return TellExportResult("report", SaveReportPdf(args.output, report.lines.ToStrings(),
                                                    ReportPdfOptionsFor(args, args.file)));
  }
  // PDF runs have returned by now, so the spool is always filled here and the report can be
  // completed from it. The same call serves both destinations: without -o the report goes to
  // standard output, otherwise to the named file.
  return PrintOrSaveReport(report, args.output, "report", spool ? &*spool : nullptr);
}

// The constructor runs during static initialisation, before main looks up a command, and adds the
// entry to the list in Commands(). The help pointer is a compile-time constant, so it is ready by
// then whatever order the files are initialised in. No other code names this object; its
// construction is the whole link between RunReport and the program.
const CommandRegistrar kReportCommand({
    "report",
    "generate the survey report of a raw file",
    kReportHelp,
    RunReport,
});

}  // namespace

}  // namespace kelvano::cli

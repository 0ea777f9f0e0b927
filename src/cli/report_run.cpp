/*
 * Turns a command's arguments into a report in steps: parse them, lay them over the stored
 * configuration, read the raw file with its antenna table and services, then call MakeReport.
 * Usage mistakes come back as exit code 2 after a message on stderr, while bad option values and
 * missing files throw. What a report needs is gathered in one TCommandInput, which the report
 * makers take as const, so one read can serve several reports. The other functions guard the
 * inputs against being overwritten and turn diagnostics into stderr lines and exit codes.
 */
#include "cli/report_run.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <stdexcept>

#include "cli/option_names.h"
#include "cli/output_file.h"
#include "engine/report_document.h"
#include "engine/report_templates.h"
#include "engine/template_keywords.h"
#include "import/import_result.h"
#include "infra/app_settings.h"
#include "infra/date_time.h"
#include "infra/ini_file.h"
#include "infra/text_file.h"

namespace kelvano::cli {

namespace {

int UsageError(const std::string& command, const std::string& message) {
  std::cerr << "kelvano " << command << ": " << message << "\n\nTry 'kelvano " << command
            << " --help'.\n";
  return 2;
}

// "$DATAR" from SOURCE_DATE_EPOCH when it is set to a number of seconds.
std::function<std::string()> FixedReportDate() {
  const char* epoch = std::getenv("SOURCE_DATE_EPOCH");
  // The null function returned here leaves `today` unset, and the report then takes its date from
  // the clock.
  if (!epoch || !*epoch) return nullptr;
  char* end = nullptr;
  const long long seconds = std::strtoll(epoch, &end, 10);
  // Text after the number rejects the whole value: "12x" is ignored, not read as 12.
  if (*end != '\0') return nullptr;
  const std::string text =
      FormatDateTime("dd-mm-yyyy", UnixSecondsToDateTime(static_cast<double>(seconds)));
  // The date is formatted once and captured, so repeated calls give the same text.
  return [text] { return text; };
}

// Throws when the settings file stores no template `number`, naming the ones it stores.
void RequireStoredTemplate(int number) {
  // A template that reads back empty counts as not stored; the list for the message below leaves
  // out such keys by the same test.
  if (!ReadStoredTemplate(number).empty()) return;
  StringList stored;
  TIniFile32(GetAppIniFileName()).ReadSection(kReportTemplatesSection, stored);
  std::string list;
  for (const std::string& key : stored) {
    if (ReadStoredTemplate(std::atoi(key.c_str())).empty()) continue;
    list += (list.empty() ? "" : ", ") + key;
  }
  const std::string n = std::to_string(number);
  throw std::runtime_error("--template-number " + n + ": the settings file \"" +
                           GetAppIniFileName() + "\" stores no template " + n +
                           (list.empty() ? " (it stores none)" : " (it stores " + list + ")"));
}

}  // namespace

// std::nullopt means go on. Checks that involve two options wait until the loop has ended, so they
// hold in whatever order the options were given; but --batch has to come before the second FILE,
// which is refused otherwise. An option given twice keeps its last value, except --set, which
// collects them in order.
std::optional<int> ParseReportArgs(const std::vector<std::string>& args, TReportArgs& parsed,
                                   const std::string& command) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument and moves `i` past it, so the loop does not read it again as an
    // option or FILE. A value that starts with "-" is taken too; false means that no argument is
    // left.
    auto value = [&](std::string& target) -> bool {
      if (i + 1 >= args.size()) return false;
      target = args[++i];
      return true;
    };
    if (a == "--batch" && command == "report") {
      parsed.batch = true;
    } else if (a == "-j" && command == "report") {
      std::string n;
      // The order matters: std::stoi runs only on one to three digits, so it can neither throw nor
      // overflow. "007" gives 7; "0" is refused, which keeps 0 free to mean that -j was not given.
      if (!value(n) || n.empty() || n.size() > 3 ||
          n.find_first_not_of("0123456789") != std::string::npos || std::stoi(n) < 1)
        return UsageError(command, "-j needs a number of threads from 1 to 999");
      parsed.threads = std::stoi(n);
    } else if (a == "--pdf" && command == "report") {
      parsed.pdf = true;
    } else if (a == "--landscape" && command == "report") {
      parsed.landscape = true;
    } else if (a == "--html") {
      // `html` stays unset when neither --html nor --text is given, and ReportOptionsFor then
      // leaves the stored mode in force.
      parsed.html = true;
    } else if (a == "--text") {
      parsed.html = false;
    } else if (a == "--template") {
      if (!value(parsed.templatePath)) return UsageError(command, "--template needs a file path");
    } else if (a == "--template-number") {
      if (!value(parsed.templateNumber))
        return UsageError(command, "--template-number needs a number");
    } else if (a == "--set") {
      std::string s;
      if (!value(s)) return UsageError(command, "--set needs NAME=VALUE");
      parsed.sets.push_back(s);
    } else if (a == "--antenna-table") {
      if (!value(parsed.antennaTable))
        return UsageError(command, "--antenna-table needs a file path");
    } else if (a == "--catalog") {
      if (!value(parsed.catalog)) return UsageError(command, "--catalog needs a file path");
    } else if (a == "--loc") {
      if (!value(parsed.locFile) || parsed.locFile.empty())
        return UsageError(command, "--loc needs a file path");
    } else if (a == "-o" || a == "--output") {
      if (!value(parsed.output) || parsed.output.empty())
        return UsageError(command, a + " needs a file path");
    } else if (a.size() > 1 && a[0] == '-') {
      // A lone "-" is not an option here and goes on as a FILE. The options reserved for `report`
      // also end up here when another command gets them.
      return UsageError(command,
                        "unknown option '" + a + "'" + NearestOptionHint(command, a, true));
    } else if (parsed.file.empty()) {
      parsed.file = a;
    } else if (parsed.batch) {
      parsed.moreFiles.push_back(a);
    } else {
      return UsageError(command, "expected one FILE, got '" + parsed.file + "' and '" + a + "'");
    }
  }
  if (parsed.file.empty()) return UsageError(command, "expected a FILE");
  if (parsed.pdf) {
    if (parsed.html.value_or(false))
      return UsageError(command, "--pdf writes the text-style report; leave out --html");
    if (parsed.output.empty())
      return UsageError(command, parsed.batch ? "--batch needs -o OUTDIR, the folder of the reports"
                                              : "--pdf needs -o OUT.pdf");
    // Set even when --text was not given, so that a stored HTML mode cannot reach the PDF.
    parsed.html = false;
  } else if (parsed.landscape) {
    return UsageError(command, "--landscape applies to --pdf only");
  }
  if (parsed.threads > 0 && !parsed.batch) return UsageError(command, "-j applies to --batch only");
  if (parsed.batch && parsed.output.empty())
    return UsageError(command, "--batch needs -o OUTDIR, the folder of the reports");
  if (!parsed.templatePath.empty() && !parsed.templateNumber.empty())
    return UsageError(command, "--template and --template-number exclude each other");
  return std::nullopt;
}

void RefuseOutputOverInputs(const TReportArgs& args) {
  std::vector<TReadFile> inputs{{"the raw file", args.file},
                                {"the template", args.templatePath},
                                {"the antenna-height table", args.antennaTable},
                                {"the catalog file", args.catalog},
                                {"the localisation file", args.locFile}};
  const std::vector<TReadFile> companions = CompanionFilesOf(args.file);
  inputs.insert(inputs.end(), companions.begin(), companions.end());
  // Has to run before the settings file joins `inputs`: an existing settings file would otherwise
  // match itself and every run would be refused.
  RefuseSettingsOverInput(inputs);
  inputs.push_back({"the settings file", GetAppIniFileName()});
  RefuseOutputOverInput(args.output, inputs);
}

// Each step can override the one before: stored configuration, --template-number, --html or
// --text, the --set values in their order, and last the lines of a --template file.
TReportOptions ReportOptionsFor(const TReportArgs& args) {
  TReportOptions options;
  LoadConfig(options);
  if (!args.templateNumber.empty()) {
    const TOptionSetResult set =
        SetOptionByName(options, "EditReportTemplate", args.templateNumber);
    if (!set) throw std::runtime_error("--template-number: " + set.text());
    // Checks the number as SetOptionByName stored it in the options, not the text of the argument.
    RequireStoredTemplate(options.templateNumber);
  }
  if (args.html) {
    const TOptionSetResult set =
        SetOptionByName(options, *args.html ? "RadioButtonHtmlMode" : "RadioButtonTxtMode", "1");
    if (!set) throw std::runtime_error(set.text());
  }
  for (const std::string& s : args.sets) {
    const std::size_t eq = s.find('=');
    if (eq == std::string::npos) throw std::runtime_error("--set " + s + ": expected NAME=VALUE");
    // Splits at the first "=" only, so the value may hold more of them: "A=b=c" sets A to "b=c",
    // and "A=" passes an empty value.
    const TOptionSetResult set = SetOptionByName(options, s.substr(0, eq), s.substr(eq + 1));
    if (!set) throw std::runtime_error("--set " + s + ": " + set.text());
  }
  if (!args.templatePath.empty()) options.templateLines = LoadTextLines(args.templatePath);
  return options;
}

TDiagnostics TemplateWarning(const TReportArgs& args, const TReportOptions& options) {
  // One line with a body keyword is enough; an empty template has none and gets the warning.
  for (const std::string& line : options.templateLines)
    if (FindBodyKeyword(line)) return {};
  const std::string which = args.templatePath.empty()
                                ? "template " + std::to_string(options.templateNumber)
                                : "the template \"" + args.templatePath + "\"";
  TDiagnostic d;
  d.severity = TSeverity::Warning;
  d.file = args.templatePath;
  d.key = std::string(diagnostic_key::kTemplateWithoutBody);
  d.text = which + " has no line \"$REPORT\" or \"$RAPORT\" that says where the report body goes";
  return {d};
}

void TellDiagnostics(const std::string& command, const TDiagnostics& diagnostics) {
  for (const TDiagnostic& d : diagnostics)
    std::cerr << "kelvano " << command << ": "
              << (d.severity == TSeverity::Error ? "" : "warning: ") << d.text << "\n";
}

bool TellImportProblem(const std::string& command, const TReportDocument& report) {
  // The message is written whether or not the import failed; `failed` only decides if it is called
  // a warning.
  const bool failed = ImportFailed(report.diagnostics, report.points.empty());
  const std::string message = ImportProblemMessage(command, report.warning(), failed);
  if (!message.empty()) std::cerr << message << "\n";
  return failed;
}

bool ImportFailed(const TDiagnostics& diagnostics, bool noPoints) {
  // Both conditions are needed: a file read in part that still gave points can be reported with a
  // warning, and a file read to its end without points is no failed import.
  return noPoints && HasDiagnostic(diagnostics, diagnostic_key::kIncompleteRead);
}

std::string ImportProblemMessage(const std::string& command, const std::string& text,
                                 bool failed) {
  if (text.empty()) return {};
  return "kelvano " + command + ": " + (failed ? "" : "warning: ") + text;
}

int TellExportResult(const std::string& command, const TExportResult& result) {
  TellDiagnostics(command, result.diagnostics);
  // Warnings told above do not change the exit status; success() alone decides it.
  return result.success() ? 0 : 1;
}

TCommandInput ReadCommandInput(const TReportArgs& args) {
  TCommandInput command;
  // Options come first, so a wrong one throws before the raw file is read.
  command.options = ReportOptionsFor(args);
  auto antennaTable = std::make_shared<TAntennaHeightRows>();
  if (!args.antennaTable.empty()) *antennaTable = LoadAntennaHeightTable(args.antennaTable);
  command.antennaTable = std::move(antennaTable);
  // The command ends with its reports: an RW5 file is read from a mapping, not copied.
  command.input = ReadRawInput(args.file, BuiltInRawFormats(), TRw5Holding::Mapped);
  // The services hold a plain pointer to the table, and command.antennaTable keeps it alive. As
  // the rows sit behind a shared pointer, their address stays the same when the command is moved
  // or copied.
  command.services = CommandReportServices(args, command.antennaTable.get());
  return command;
}

TReportDocument MakeCommandReport(const TCommandInput& command, TReportLineSink* bodySink) {
  TReportControl control;
  control.bodySink = bodySink;
  return MakeReport(command.input, command.options, command.services, control);
}

TReportDocument MakeCommandReportOnly(const TCommandInput& command, TReportLineSink* bodySink) {
  TReportControl control;
  control.bodySink = bodySink;
  control.keepExportRows = false;
  return MakeReport(command.input, command.options, command.services, control);
}

TReportServices CommandReportServices(const TReportArgs& args,
                                      const TAntennaHeightTable* antennaHeights) {
  TReportServices services;
  services.antennaHeights = antennaHeights;
  services.today = FixedReportDate();
  if (!args.catalog.empty()) {
    std::error_code ec;
    // The error code overload returns false instead of throwing, so a missing file, a folder and a
    // path that cannot be examined all end in the message below.
    if (!std::filesystem::is_regular_file(args.catalog, ec))
      throw std::runtime_error("\"" + args.catalog + "\": the catalog file does not exist");
  }
  services.catalogFilePath = args.catalog;
  // The command asks no one: the ".loc" file is the one given, or none.
  if (!args.locFile.empty()) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(args.locFile, ec))
      throw std::runtime_error(args.locFile + ": the localisation file does not exist");
    // Captures its own copy of the path, so the services do not depend on `args` staying alive,
    // and answers each question with that file, whatever it is asked.
    services.askLocFile = [file = args.locFile](const std::string&) { return file; };
  }
  return services;
}

}  // namespace kelvano::cli

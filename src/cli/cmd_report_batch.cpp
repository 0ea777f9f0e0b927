// `kelvano report --batch DIR|FILES... -o OUTDIR [-j N]`: one report per raw file, made side
// by side on N threads, each byte for byte the report `kelvano report FILE -o OUT` writes.
#include "cli/report_batch.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli/output_file.h"
#include "cli/report_destination.h"
#include "cli/report_run.h"
#include "engine/raw_input.h"
#include "engine/report_document.h"
#include "infra/app_settings.h"

namespace kelvano::cli {

namespace fs = std::filesystem;

// Makes one report per raw file on several threads. Folders are expanded to files by the
// extensions found in the format table's dialog filters, each file is paired with a report path,
// and all pairs are checked for clashes before a thread starts. The workers then share the
// options, the services and the job list read-only and draw jobs from one atomic counter. A job
// that fails is told and counted while the others go on; the calling thread works too, joins the
// rest and prints the totals.
std::set<std::string> SupportedRawExtensions(const TRawFormatTable& formats) {
  std::set<std::string> extensions;
  for (const TRawFormat& format : formats.Rows()) {
    // "Description|*.raw;*.rw5": the patterns follow the bar.
    const std::string filter = format.dialogFilter;
    std::size_t start = filter.find('|');
    while (start != std::string::npos) {
      const std::size_t end = filter.find(';', start + 1);
      const std::string pattern = filter.substr(start + 1, end - start - 1);
      if (pattern.size() > 2 && pattern.compare(0, 2, "*.") == 0)
        extensions.insert(UpperExtension(pattern));
      start = end;
    }
  }
  return extensions;
}

std::vector<std::string> BatchInputFiles(const std::vector<std::string>& filesAndFolders) {
  const std::set<std::string> extensions = SupportedRawExtensions(BuiltInRawFormats());
  std::vector<std::string> files;
  for (const std::string& given : filesAndFolders) {
    std::error_code ec;
    if (!fs::is_directory(given, ec)) {
      files.push_back(given);
      continue;
    }
    std::vector<std::string> inFolder;
    for (const fs::directory_entry& entry : fs::directory_iterator(given, ec)) {
      // Every entry with a supported extension but a folder: one that cannot be read (a link
      // whose target is gone, a pipe) then fails with its reason, as when named on its own.
      std::error_code typeError;
      if (!entry.is_directory(typeError) &&
          extensions.count(UpperExtension(entry.path().filename().string())))
        inFolder.push_back(entry.path().string());
    }
    if (ec) throw std::runtime_error("Cannot read the folder \"" + given + "\": " + ec.message());
    std::sort(inFolder.begin(), inFolder.end());
    files.insert(files.end(), inFolder.begin(), inFolder.end());
  }
  return files;
}

// Replaces the last extension alone: "job.1.rw5" gives "job.1.txt". Inputs "a.rw5" and "a.csv"
// thus share one name, which RefuseClashes catches.
std::string BatchReportName(const std::string& input, bool html) {
  return fs::path(input).filename().replace_extension(html ? ".html" : ".txt").string();
}

namespace {

// The progress bar on a terminal: "[#####     ] 3/10 name", redrawn in place. Messages about
// single files go through it so that they stand on lines of their own.
class TBatchProgress {
 public:
  // When stderr is not a terminal the bar is off, and Tell still writes its messages.
  explicit TBatchProgress(std::size_t total)
      : FTotal(total), FShown(::isatty(STDERR_FILENO) == 1) {}

  void Started(const std::string& file) {
    const std::lock_guard<std::mutex> hold(FLock);
    FCurrent = fs::path(file).filename().string();
    Draw();
  }
  void Finished() {
    const std::lock_guard<std::mutex> hold(FLock);
    ++FDone;
    Draw();
  }
  // Wiping the bar, writing and redrawing happen under one lock, so no other thread's bar lands
  // inside the message.
  void Tell(const std::string& message) {
    const std::lock_guard<std::mutex> hold(FLock);
    Clear();
    std::cerr << message << "\n";
    Draw();
  }
  void End() {
    const std::lock_guard<std::mutex> hold(FLock);
    Clear();
    FShown = false;
  }

 private:
  // Clear and Draw expect the caller to hold FLock; locking it again here would be wrong, as
  // std::mutex is not recursive. The sequence returns to the start of the line and erases it.
  void Clear() {
    if (FShown) std::cerr << "\r\033[K" << std::flush;
  }
  void Draw() {
    if (!FShown) return;
    constexpr std::size_t kWidth = 30;
    // Whole-number division: 3 of 10 files give 3 * 30 / 10 = 9 marks. A total of 0 would divide
    // by zero and counts as full.
    const std::size_t filled = FTotal ? FDone * kWidth / FTotal : kWidth;
    std::string name = FCurrent;
    // Keeps the end of a long name: three dots and the last 37 bytes make 40.
    if (name.size() > 40) name = "..." + name.substr(name.size() - 37);
    std::cerr << "\r\033[K[" << std::string(filled, '#') << std::string(kWidth - filled, ' ')
              << "] " << FDone << "/" << FTotal << " " << name << std::flush;
  }

  // Guards FDone, FCurrent and FShown, which the workers change through the public methods.
  std::mutex FLock;
  std::size_t FTotal;
  std::size_t FDone = 0;
  std::string FCurrent;
  bool FShown;
};

struct TBatchJob {
  std::string input;
  std::string output;
};

// Throws when two inputs would be written to one report, or a report would replace one of
// the files the reports are made from.
void RefuseClashes(const std::vector<TBatchJob>& jobs, const TReportArgs& args) {
  std::map<std::string, std::string> inputOf;
  for (const TBatchJob& job : jobs) {
    // emplace leaves an existing entry alone, so on a clash `it` still holds the first input and
    // the message can name both.
    const auto [it, added] = inputOf.emplace(job.output, job.input);
    if (!added)
      throw std::runtime_error("\"" + it->second + "\" and \"" + job.input +
                               "\" would both be reported to \"" + job.output + "\"");
  }
  // Each report is compared with the inputs of all jobs, not just its own: the report of "a.rw5"
  // could otherwise replace a raw file "a.txt" that another job reads.
  for (const TBatchJob& job : jobs) {
    for (const TBatchJob& other : jobs) {
      RefuseOutputOverInput(job.output, {{"the raw file", other.input}});
    }
    RefuseOutputOverInput(job.output, {{"the template", args.templatePath},
                                       {"the antenna-height table", args.antennaTable},
                                       {"the settings file", GetAppIniFileName()}});
  }
}

// The message of a failure, naming the file when the reason does not.
// The text of what was said of `input`, naming it: as it stands when one of the diagnostics is
// about the raw file itself (its text names the file), otherwise after the file's name.
std::string FailureText(const std::string& input, const TDiagnostics& diagnostics) {
  const std::string text = DiagnosticsText(diagnostics);
  if (text.empty()) return {};
  for (const TDiagnostic& d : diagnostics)
    if (d.file == input) return text;
  return input + ": " + text;
}

}  // namespace

int RunReportBatch(const TReportArgs& args) {
  std::vector<std::string> given{args.file};
  given.insert(given.end(), args.moreFiles.begin(), args.moreFiles.end());
  const std::vector<std::string> inputs = BatchInputFiles(given);
  if (inputs.empty()) {
    std::cerr << "kelvano report: no raw files to report\n";
    return 1;
  }

  std::vector<TReadFile> read{{"the template", args.templatePath},
                              {"the antenna-height table", args.antennaTable},
                              {"the catalog file", args.catalog},
                              {"the localisation file", args.locFile}};
  for (const std::string& input : inputs) read.push_back({"the raw file", input});
  RefuseSettingsOverInput(read);

  // Everything the reports share is read once, before any report starts.
  const TReportOptions options = ReportOptionsFor(args);
  TellDiagnostics("report", TemplateWarning(args, options));
  TAntennaHeightRows antennaTable;
  if (!args.antennaTable.empty()) antennaTable = LoadAntennaHeightTable(args.antennaTable);
  const TReportServices services = CommandReportServices(args, &antennaTable);

  std::error_code ec;
  if (fs::exists(args.output, ec) && !fs::is_directory(args.output, ec))
    throw std::runtime_error("-o " + args.output + ": this is not a folder");
  fs::create_directories(args.output, ec);
  if (ec) throw std::runtime_error("Cannot make the folder \"" + args.output + "\": " + ec.message());

  std::vector<TBatchJob> jobs;
  for (const std::string& input : inputs) {
    const std::string name = args.pdf
                                 ? fs::path(input).filename().replace_extension(".pdf").string()
                                 : BatchReportName(input, options.style.html);
    jobs.push_back({input, (fs::path(args.output) / name).string()});
  }
  RefuseClashes(jobs, args);

  TBatchProgress progress(jobs.size());
  std::atomic<std::size_t> next{0};
  std::atomic<std::size_t> failed{0};
  auto work = [&] {
    for (std::size_t i = next++; i < jobs.size(); i = next++) {
      const TBatchJob& job = jobs[i];
      progress.Started(job.input);
      try {
        // Each job's file is read from a mapping only while its report is made, and the
        // body's lines wait in a spool file (a PDF is laid out from all the lines at once).
        std::optional<TReportSpool> spool;
        TReportControl control;
        if (!args.pdf) control.bodySink = spool.emplace().Sink();
        control.keepExportRows = false;
        const TReportDocument report =
            MakeReport(ReadRawInput(job.input, BuiltInRawFormats(), TRw5Holding::Mapped), options,
                       services, control);
        const bool unread = ImportFailed(report.diagnostics, report.points.empty());
        const std::string problem = ImportProblemMessage(
            "report", FailureText(job.input, report.diagnostics), unread);
        if (!problem.empty()) progress.Tell(problem);
        if (unread) {
          ++failed;
        } else if (args.pdf) {
          const TExportResult pdf = SaveReportPdf(job.output, report.lines.ToStrings(),
                                                  ReportPdfOptionsFor(args, job.input));
          if (!pdf.success()) {
            ++failed;
            progress.Tell("kelvano report: " + FailureText(job.input, pdf.diagnostics));
          }
        } else {
          SaveReport(report, spool ? &*spool : nullptr, job.output);
        }
      } catch (const TDiagnosticError& e) {
        ++failed;
        progress.Tell("kelvano report: " + FailureText(job.input, {e.diagnostic()}));
      } catch (const std::exception& e) {
        ++failed;
        progress.Tell("kelvano report: " + FailureText(job.input, {ErrorDiagnostic({}, e.what())}));
      }
      progress.Finished();
    }
  };
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads =
      std::min<std::size_t>(jobs.size(), args.threads > 0 ? args.threads : cores);
  std::vector<std::thread> pool;
  for (std::size_t t = 1; t < threads; ++t) pool.emplace_back(work);
  work();
  for (std::thread& thread : pool) thread.join();
  progress.End();

  std::cout << "kelvano report: " << jobs.size() - failed << " reported, " << failed
            << " failed\n";
  return failed ? 1 : 0;
}

}  // namespace kelvano::cli

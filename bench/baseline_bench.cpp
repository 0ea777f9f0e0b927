// The report of large generated jobs (RW5 in text and HTML; Landstar CSV, JobXML, LandXML,
// X-Pad RAW and Egstar DAT of as many points) against the single-pass floor
// (single_pass_baseline.h),
// and the ratios the report's cost is held to. Each case reads its file, makes what it makes
// and writes it to a file, as `kelvano report FILE -o OUT` does; the counters give the peak
// heap memory of one run against the file's size (peak_per_file) and the heap allocations
// of one run per point (allocs_per_point). After the cases a table states each ratio against
// its target. Build in Release and run
//   build-release/bin/kelvano_bench_baseline --benchmark_repetitions=5
// (the ratios then come from the medians); whole-process figures: tools/measure_reports.sh.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/heap_count.h"
#include "bench/large_jobs.h"
#include "bench/single_pass_baseline.h"
#include "engine/raw_input.h"
#include "engine/report_document.h"
#include "engine/report_spool.h"
#include "engine/report_templates.h"
#include "infra/text_file.h"

namespace {

namespace fs = std::filesystem;

constexpr int kPoints = 100000;

enum class Kind { Rw5, Csv, JobXml, LandXml, XPadRaw, EgstarDat };

struct TJobKind {
  Kind kind;
  const char* extension;
  std::string (*make)(int points);
};

const TJobKind kJobKinds[] = {
    {Kind::Rw5, ".rw5", kelvano::bench::MakeRw5Job},
    {Kind::Csv, ".csv", kelvano::bench::MakeLandstarCsv},
    {Kind::JobXml, ".jxl", kelvano::bench::MakeJobXml},
    {Kind::LandXml, ".xml", kelvano::bench::MakeLandXml},
    {Kind::XPadRaw, ".raw", kelvano::bench::MakeXPadRaw},
    {Kind::EgstarDat, ".dat", kelvano::bench::MakeEgstarDat},
};

fs::path WorkFolder() {
  static const fs::path folder = [] {
    fs::path path = fs::temp_directory_path() / ("kelvano_bench_baseline_" +
                                                 std::to_string(::getpid()));
    fs::create_directories(path);
    return path;
  }();
  return folder;
}

// The job file of a kind, written once per run of the benchmark program.
const std::string& JobFile(Kind kind) {
  static std::map<Kind, std::string> files;
  std::string& path = files[kind];
  if (path.empty()) {
    const TJobKind& job = kJobKinds[static_cast<int>(kind)];
    path = (WorkFolder() / ("job_" + std::to_string(kPoints) + job.extension)).string();
    std::ofstream(path, std::ios::binary) << job.make(kPoints);
  }
  return path;
}

std::string OutputFile(const char* name) { return (WorkFolder() / name).string(); }

void SetCounters(benchmark::State& state, const std::string& path, std::size_t peakBytes,
                 std::size_t allocations) {
  const auto fileBytes = static_cast<double>(fs::file_size(path));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * kPoints);
  state.counters["peak_MB"] = static_cast<double>(peakBytes) / 1e6;
  state.counters["peak_per_file"] = static_cast<double>(peakBytes) / fileBytes;
  state.counters["allocs_per_point"] = static_cast<double>(allocations) / kPoints;
}

void BM_SinglePassBaseline(benchmark::State& state) {
  const std::string& path = JobFile(Kind::Rw5);
  const std::string output = OutputFile("baseline.txt");
  std::size_t peakBytes = 0, allocations = 0;
  for (auto _ : state) {
    heap_count::TRunCount count;
    count.Start();
    {
      const std::string job = kelvano::bench::ReadWholeFile(path);
      std::FILE* out = std::fopen(output.c_str(), "wb");
      if (!out) {
        state.SkipWithError("cannot create the output file");
        break;
      }
      const auto result = kelvano::bench::WriteSinglePassReport(job, out);
      std::fclose(out);
      if (!result.written) state.SkipWithError("cannot write the output file");
      benchmark::DoNotOptimize(result.points);
    }
    peakBytes = std::max(peakBytes, count.PeakBytes());
    allocations = count.Allocations();
  }
  SetCounters(state, path, peakBytes, allocations);
}

// Read, make and save as the command does with -o (built-in template 1, today fixed).
void BM_Report(benchmark::State& state, Kind kind, bool html) {
  const std::string& path = JobFile(kind);
  const std::string output = OutputFile(html ? "report.html" : "report.txt");
  kelvano::TReportOptions options;
  options.templateLines = kelvano::TemplateTextToLines(
      kelvano::DecodeTemplateText(kelvano::BuiltInReportTemplates()[0]));
  options.style.html = html;
  options.style.text = !html;
  kelvano::TReportServices services;
  services.today = [] { return std::string("07-06-2024"); };
  std::size_t peakBytes = 0, allocations = 0;
  for (auto _ : state) {
    heap_count::TRunCount count;
    count.Start();
    {
      // The file read from a mapping, the body's lines waiting in a spool file and no rows
      // for the exports, as the command does.
      const kelvano::TRawInput input = kelvano::ReadRawInput(
          path, kelvano::BuiltInRawFormats(), kelvano::TRw5Holding::Mapped);
      kelvano::TReportSpool spool;
      kelvano::TReportControl control;
      control.bodySink = spool.Sink();
      control.keepExportRows = false;
      const kelvano::TReportDocument report =
          kelvano::MakeReport(input, options, services, control);
      const kelvano::TTextEntryWalk walk =
          [&](const std::function<void(std::string_view)>& take) {
            return kelvano::ForEachReportEntry(report, &spool, take);
          };
      kelvano::SaveTextEntries(output, walk, kelvano::TextEncoding::Ansi,
                               html ? std::string("windows-1250") : kelvano::AnsiCodePage());
      benchmark::DoNotOptimize(report.lines.size());
    }
    peakBytes = std::max(peakBytes, count.PeakBytes());
    allocations = count.Allocations();
  }
  SetCounters(state, path, peakBytes, allocations);
}

// The case names the ratio table reads.
constexpr const char* kBaseline = "single_pass_baseline_rw5";
constexpr const char* kRw5Text = "report_rw5_text";
constexpr const char* kRw5Html = "report_rw5_html";
constexpr const char* kCsvText = "report_landstar_csv_text";
constexpr const char* kJobXmlText = "report_jobxml_text";
constexpr const char* kLandXmlText = "report_landxml_text";
constexpr const char* kXPadText = "report_xpad_raw_text";
constexpr const char* kEgstarText = "report_egstar_dat_text";

struct TCaseFigures {
  double cpu = 0;  // per iteration, in the case's time unit (all ms)
  double peakMB = 0, peakPerFile = 0, allocsPerPoint = 0;
};

// The console report, keeping each case's figures (the medians when repeated) for the ratios.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, TCaseFigures> figures;

  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || !(single || median)) continue;
      auto counter = [&run](const char* name) {
        const auto it = run.counters.find(name);
        return it == run.counters.end() ? 0.0 : it->second.value;
      };
      figures[run.run_name.function_name] = {run.GetAdjustedCPUTime(), counter("peak_MB"),
                                             counter("peak_per_file"),
                                             counter("allocs_per_point")};
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

void PrintRatios(const std::map<std::string, TCaseFigures>& figures) {
  auto has = [&figures](const char* name) { return figures.count(name) != 0; };
  // A negative target: a figure shown for comparison, held to no target of its own.
  auto line = [](const std::string& what, double value, double target) {
    if (target < 0)
      std::printf("%-62s %8.3f  (no target)\n", what.c_str(), value);
    else
      std::printf("%-62s %8.3f  target <= %-5.2f %s\n", what.c_str(), value, target,
                  value <= target ? "met" : "NOT MET");
  };
  std::printf("\nRatios (%d points; CPU per run, medians when repeated):\n", kPoints);
  auto cpuRatio = [&](const char* what, const char* a, const char* b, double target) {
    if (has(a) && has(b)) line(what, figures.at(a).cpu / figures.at(b).cpu, target);
  };
  cpuRatio("RW5 text report CPU / single-pass baseline CPU", kRw5Text, kBaseline, 1.3);
  cpuRatio("RW5 HTML report CPU / single-pass baseline CPU", kRw5Html, kBaseline, -1);
  cpuRatio("RW5 HTML report CPU / RW5 text report CPU", kRw5Html, kRw5Text, 1.15);
  cpuRatio("Landstar CSV report CPU / RW5 report CPU", kCsvText, kRw5Text, 1.5);
  cpuRatio("JobXML report CPU / RW5 report CPU", kJobXmlText, kRw5Text, 1.5);
  cpuRatio("LandXML report CPU / RW5 report CPU", kLandXmlText, kRw5Text, 1.5);
  cpuRatio("X-Pad RAW report CPU / RW5 report CPU", kXPadText, kRw5Text, 1.5);
  cpuRatio("Egstar DAT report CPU / RW5 report CPU", kEgstarText, kRw5Text, 1.5);
  // The file-size target holds for RW5, JobXML and LandXML; every format is held to the RW5
  // report's peak.
  const struct {
    const char* name;
    double peakPerFileTarget;
    double allocationsTarget;
  } memoryTargets[] = {{kBaseline, -1, -1},
                       {kRw5Text, 1.5, 2},
                       {kRw5Html, 1.5, 2},
                       {kCsvText, -1, -1},
                       {kJobXmlText, 1.5, -1},
                       {kLandXmlText, 1.5, -1},
                       {kXPadText, -1, -1},
                       {kEgstarText, -1, -1}};
  for (const auto& target : memoryTargets) {
    if (!has(target.name)) continue;
    const TCaseFigures& f = figures.at(target.name);
    line(std::string(target.name) + ": peak heap / file size", f.peakPerFile,
         target.peakPerFileTarget);
    line(std::string(target.name) + ": allocations per point", f.allocsPerPoint,
         target.allocationsTarget);
  }
  for (const char* name : {kCsvText, kJobXmlText, kLandXmlText, kXPadText, kEgstarText})
    if (has(name) && has(kRw5Text))
      line(std::string(name) + ": peak heap / RW5 report's peak",
           figures.at(name).peakMB / figures.at(kRw5Text).peakMB, 1.5);
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark(kBaseline, BM_SinglePassBaseline)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kRw5Text, BM_Report, Kind::Rw5, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kRw5Html, BM_Report, Kind::Rw5, true)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kCsvText, BM_Report, Kind::Csv, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kJobXmlText, BM_Report, Kind::JobXml, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kLandXmlText, BM_Report, Kind::LandXml, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kXPadText, BM_Report, Kind::XPadRaw, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(kEgstarText, BM_Report, Kind::EgstarDat, false)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  PrintRatios(reporter.figures);
  std::error_code ignored;
  fs::remove_all(WorkFolder(), ignored);
  return 0;
}

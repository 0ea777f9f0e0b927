// The report of large generated jobs (RW5, Landstar CSV, JobXML), read and made as the
// command does it, against a plain read-and-split of the same file. Counters: bytes_per_second
// (file bytes), items_per_second (points), and the peak heap memory of one read and report
// (peak_MB, and peak_per_file against the file's size). Build in Release and run
//   build/bin/kelvano_bench_report --benchmark_counters_tabular=true
// `kelvano_bench_report --write-jobs FOLDER N` writes the jobs of N points for other tools
// (e.g. to measure the command's peak memory with /usr/bin/time -v); `--write-job EXT FOLDER
// N` only the one of that extension (".jxl").
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <map>
#include <string>

#include "bench/heap_count.h"
#include "bench/large_jobs.h"
#include "engine/raw_input.h"
#include "engine/report_document.h"
#include "engine/report_templates.h"
#include "infra/text_file.h"

namespace {

namespace fs = std::filesystem;

enum class Kind { Rw5, Csv, JobXml, LandXml, XPadRaw, EgstarDat };

const char* Extension(Kind kind) {
  switch (kind) {
    case Kind::Rw5: return ".rw5";
    case Kind::Csv: return ".csv";
    case Kind::JobXml: return ".jxl";
    case Kind::LandXml: return ".xml";
    case Kind::XPadRaw: return ".raw";
    case Kind::EgstarDat: return ".dat";
  }
  return "";
}

std::string MakeJob(Kind kind, int points) {
  switch (kind) {
    case Kind::Rw5: return kelvano::bench::MakeRw5Job(points);
    case Kind::Csv: return kelvano::bench::MakeLandstarCsv(points);
    case Kind::JobXml: return kelvano::bench::MakeJobXml(points);
    case Kind::LandXml: return kelvano::bench::MakeLandXml(points);
    case Kind::XPadRaw: return kelvano::bench::MakeXPadRaw(points);
    case Kind::EgstarDat: return kelvano::bench::MakeEgstarDat(points);
  }
  return {};
}

// The job file of a kind and size, written once per run of the benchmark program.
const std::string& JobFile(Kind kind, int points) {
  static std::map<std::pair<int, int>, std::string> files;
  std::string& path = files[{static_cast<int>(kind), points}];
  if (path.empty()) {
    path = (fs::temp_directory_path() /
            ("kelvano_bench_" + std::to_string(points) + Extension(kind)))
               .string();
    std::ofstream(path, std::ios::binary) << MakeJob(kind, points);
  }
  return path;
}

kelvano::TReportOptions BenchOptions() {
  kelvano::TReportOptions options;
  options.templateLines = kelvano::TemplateTextToLines(
      kelvano::DecodeTemplateText(kelvano::BuiltInReportTemplates()[0]));
  return options;
}

void Report(benchmark::State& state, Kind kind) {
  const int points = static_cast<int>(state.range(0));
  const std::string& path = JobFile(kind, points);
  const kelvano::TReportOptions options = BenchOptions();
  kelvano::TReportServices services;
  services.today = [] { return std::string("07-06-2024"); };
  std::size_t lines = 0;
  std::size_t runPeak = 0;
  for (auto _ : state) {
    // The peak counted from what the heap holds before the run.
    const std::size_t before = heap_count::inUse.load();
    heap_count::peak = before;
    {
      const kelvano::TRawInput input = kelvano::ReadRawInput(path);
      const kelvano::TReportDocument report = kelvano::MakeReport(input, options, services);
      lines = report.lines.size();
      benchmark::DoNotOptimize(lines);
    }
    runPeak = std::max(runPeak, heap_count::peak.load() - before);
  }
  const auto fileBytes = static_cast<double>(fs::file_size(path));
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * points);
  state.counters["report_lines"] = static_cast<double>(lines);
  // The most heap memory one read and report held at once: in MB and against the file size.
  state.counters["peak_MB"] = static_cast<double>(runPeak) / 1e6;
  state.counters["peak_per_file"] = static_cast<double>(runPeak) / fileBytes;
}

void BM_ReadAndSplit(benchmark::State& state, Kind kind) {
  const std::string& path = JobFile(kind, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::vector<std::string> lines = kelvano::SplitLines(bytes);
    benchmark::DoNotOptimize(lines.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

// The program's own reading (ReadRawInput): for RW5 the file in one buffer and the places of
// its line ends, against the read-and-split into one string per line above.
void BM_ReadRawInput(benchmark::State& state, Kind kind) {
  const std::string& path = JobFile(kind, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    const kelvano::TRawInput input = kelvano::ReadRawInput(path);
    benchmark::DoNotOptimize(input.lines.size());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fs::file_size(path)));
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * state.range(0));
}

void BM_ReportRw5(benchmark::State& state) { Report(state, Kind::Rw5); }
void BM_ReportLandstarCsv(benchmark::State& state) { Report(state, Kind::Csv); }
void BM_ReportJobXml(benchmark::State& state) { Report(state, Kind::JobXml); }
void BM_ReadAndSplitRw5(benchmark::State& state) { BM_ReadAndSplit(state, Kind::Rw5); }
void BM_ReadAndSplitLandstarCsv(benchmark::State& state) { BM_ReadAndSplit(state, Kind::Csv); }
void BM_ReadAndSplitJobXml(benchmark::State& state) { BM_ReadAndSplit(state, Kind::JobXml); }
void BM_ReadRawInputRw5(benchmark::State& state) { BM_ReadRawInput(state, Kind::Rw5); }

BENCHMARK(BM_ReadAndSplitRw5)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRawInputRw5)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportRw5)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndSplitLandstarCsv)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportLandstarCsv)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndSplitJobXml)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportJobXml)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// Writes the job of `points` points of each kind into `folder`, printing each file's path.
// False when a file cannot be written.
bool WriteJobs(const fs::path& folder, int points, std::initializer_list<Kind> kinds) {
  for (Kind kind : kinds) {
    const fs::path path = folder / ("job_" + std::to_string(points) + Extension(kind));
    std::ofstream out(path, std::ios::binary);
    out << MakeJob(kind, points);
    if (!out.flush()) {
      std::fprintf(stderr, "cannot write %s\n", path.string().c_str());
      return false;
    }
    std::printf("%s\n", path.string().c_str());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--write-jobs") {
    return WriteJobs(argv[2], std::atoi(argv[3]),
                     {Kind::Rw5, Kind::Csv, Kind::JobXml, Kind::LandXml, Kind::XPadRaw,
                      Kind::EgstarDat})
               ? 0
               : 1;
  }
  // `--write-job .jxl FOLDER N`: one job only (a JobXML of a gigabyte is 1 450 000 points).
  if (argc == 5 && std::string(argv[1]) == "--write-job") {
    for (Kind kind : {Kind::Rw5, Kind::Csv, Kind::JobXml, Kind::LandXml, Kind::XPadRaw,
                      Kind::EgstarDat})
      if (std::string(argv[2]) == Extension(kind))
        return WriteJobs(argv[3], std::atoi(argv[4]), {kind}) ? 0 : 1;
    std::fprintf(stderr, "unknown job extension %s\n", argv[2]);
    return 2;
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

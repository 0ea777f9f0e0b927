// Runs the report engine on the small RW5 files of the measured-points tests.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/gps_raw_report.h"

namespace kelvano::test {

inline std::string PointsFixture(const std::string& name) {
  return (std::filesystem::path(__FILE__).parent_path() / "data" / "points" / name).string();
}

// A run that holds the raw input it reports, so that the lines outlive it.
class TRunOfFile : public TGpsRawReport {
 public:
  explicit TRunOfFile(const std::string& path) : FInput(ReadRawInput(path)) { UseInput(FInput); }

 private:
  TRawInput FInput;
};

// Reads `path` and generates its report in plain text with the default options, after
// `setup` has had its say.
inline std::unique_ptr<TGpsRawReport> RunReport(
    const std::string& path, const std::function<void(TGpsRawReport&)>& setup = {}) {
  auto engine = std::make_unique<TRunOfFile>(path);
  if (setup) setup(*engine);
  engine->GenerateReport();
  return engine;
}

// The report lines split into blank-separated cells.
inline StringList Cells(const std::string& line) { return SplitFields(line, 0); }

// The first report line whose first cell is `name`; empty when none.
inline std::string RowOf(const TGpsRawReport& engine, const std::string& name) {
  for (const std::string& line : engine.ReportSL()) {
    const StringList cells = Cells(line);
    if (!cells.empty() && cells[0] == name) return line;
  }
  return {};
}

}  // namespace kelvano::test

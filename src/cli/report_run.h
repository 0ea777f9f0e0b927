// The report generation shared by `kelvano report` and the commands that work on the report
// (exports): the same arguments, the same options, the same refresh as the desktop program.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/antenna_height_table.h"
#include "engine/gps_raw_report.h"
#include "engine/report_options.h"
#include "engine/report_view.h"

namespace kelvano::cli {

struct TReportArgs {
  std::string file;
  std::optional<bool> html;
  std::string templatePath;
  std::string templateNumber;
  std::vector<std::string> sets;
  std::string antennaTable;
  std::string output;  // -o OUT
};

// Parses the report arguments; returns an exit code (2) after a usage message naming
// `command` on a usage error.
std::optional<int> ParseReportArgs(const std::vector<std::string>& args, TReportArgs& parsed,
                                   const std::string& command);

// Throws when -o names a file the report is made from (raw file, template, antenna-height
// table, settings file).
void RefuseOutputOverInputs(const TReportArgs& args);

// The options of this report: stored ones, then the command line. Throws with a message.
TReportOptions ReportOptionsFor(const TReportArgs& args);

// Tells on stderr what the reader said of the raw file (a job it could read only in part, a
// guessed text encoding). True when the read failed and the report holds no point: there is
// nothing to write.
bool TellImportProblem(const std::string& command, const TGpsRawReport& engine);

// An engine with the report of `args.file` generated as the desktop program's refresh does.
class TCommandReport {
 public:
  // Reads the options and the antenna-height table, opens the file and refreshes the report.
  // Throws std::runtime_error naming the file on failure.
  explicit TCommandReport(const TReportArgs& args);
  ~TCommandReport();
  TCommandReport(const TCommandReport&) = delete;
  TCommandReport& operator=(const TCommandReport&) = delete;

  TGpsRawReport& Engine() { return FEngine; }

 private:
  TReportOptions FOptions;
  TAntennaHeightRows FAntennaTable;
  std::unique_ptr<TReportView> FView;
  TGpsRawReport FEngine;
};

}  // namespace kelvano::cli

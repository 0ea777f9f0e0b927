// Making a report as a value: a read raw file, one set of options and the shared services
// in; the report lines and its side lists out. Any number of reports may be made at the
// same time in different threads. This is the one route to a report: the command (every
// sub-command), batch and the desktop program read the file once with ReadRawInput and make
// each report of it with MakeReport; renderers and exporters work on the document.
//
//   const TRawInput input = ReadRawInput("job.rw5");        // lines, format, diagnostics
//   TReportOptions options;
//   LoadConfig(options);                                   // or set the fields by hand
//   const TReportDocument report = MakeReport(input, options);
//   for (const std::string_view line : report.lines) ...
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/antenna_height_table.h"
#include "engine/gps_raw_report.h"
#include "engine/kml_export.h"
#include "engine/raw_input.h"
#include "engine/report_line_sink.h"
#include "engine/report_lines.h"
#include "engine/report_options.h"
#include "engine/report_rows.h"
#include "engine/system_recognition.h"

namespace kelvano {

// What the reports share. Everything here is only read while reports run.
struct TReportServices {
  // The antenna-height correction ranges; none = no ranges.
  const TAntennaHeightTable* antennaHeights = nullptr;
  // The EPSG code text of a system name; the program's projection database when empty.
  std::function<std::string(const std::string& systemName)> epsgCodeOf;
  // The system whose box holds N, E ("" when none); the program's database when empty.
  std::function<std::string(double n, double e)> systemNameAt;
  // Today's date "dd-mm-yyyy" for "$DATAR"; the clock's when empty.
  std::function<std::string()> today;
  // The catalog coordinates file attached to the report (PointsFilePath); none when empty.
  std::string catalogFilePath;
  // Asks for the SurvCE ".loc" file the localisation report needs when none is found (the
  // file-type filter given); returns the path or "" for none. Empty: no question, no file.
  std::function<std::string(const std::string& filter)> askLocFile;
  // Quality control's thresholds for this one run: points failing them are left out (off
  // by default).
  TExclusionThresholds exclusion;
};

// How a caller follows and stops a report run.
struct TReportControl {
  // Lines of the raw file done and in all, every few thousand lines (in the run's thread).
  std::function<void(std::size_t done, std::size_t total)> progress;
  // When it becomes true, MakeReport stops soon with TReportCancelled.
  const std::atomic<bool>* cancel = nullptr;
  // When set, the lines of the report's body go there as they are settled, in order, and
  // the document keeps only the lines around them (TReportDocument::sunkAt): a large report
  // is then never held whole. A silent body run's lines never go there.
  TReportLineSink* bodySink = nullptr;
  // How many lines the run holds before it hands the settled ones over.
  std::size_t bodySinkStep = 4096;
  // Whether the document gets its quality rows and base-to-point vectors, which quality
  // control, the exports and the desktop program read; a caller that only writes the report
  // does without them (a large job's lists cost more than its report lines).
  bool keepExportRows = true;
};

// A finished report.
struct TReportDocument {
  std::string rawFilePath;
  bool html = false;
  TReportLines lines;                    // the report, one entry per line (the HTML head is one)
  std::vector<tsppoint> points;          // the reported points in report order
  std::vector<TBaseRow> bases;           // base stations that served reported vectors
  std::vector<TVectorRow> vectors;       // base-to-point vectors
  std::vector<TQualityRow> quality;      // one row per reported GNSS point
  std::vector<TKmlPoint> catalogPoints;  // the attached catalog's points, as the KML shows them
  TSystemRecognition recognizedSystem;   // the coordinate system the run recognised, if any
  // Why the bases may serve no vector: the raw file had a base at all, and its datum.
  bool baseSeen = false;
  bool datumIsWgs84 = true;
  TDiagnostics diagnostics;              // from reading the raw file and making the report
  std::string warning() const { return DiagnosticsText(diagnostics); }
  int rplineoffset = 0;                  // lines template expansion put ahead of the point rows
  // The lines handed to TReportControl::bodySink, `sunkLines` of them, stand before
  // lines[sunkAt] (none without a sink): the whole report is lines[0, sunkAt), those lines,
  // then lines[sunkAt, end).
  std::size_t sunkAt = 0;
  std::size_t sunkLines = 0;
  int precXY = kDefaultPlaneDecimals, precH = kDefaultHeightDecimals,
      precBL = kDefaultLatLonDecimals;
};

// Makes the report of `input` with `options` (template in options.templateLines).
// The lines of `input` are read in place, not copied, and never changed: the same input
// may be reported again (other options, quality control's exclusion) without reading the
// file a second time. Throws TReportCancelled when cancelled, TDiagnosticError naming
// the file when the report cannot be made.
TReportDocument MakeReport(const TRawInput& input, const TReportOptions& options,
                           const TReportServices& services = {},
                           const TReportControl& control = {});

}  // namespace kelvano

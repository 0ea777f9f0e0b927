/*
 * Makes one report from an input already read: a fresh run is set up, generates its lines and side
 * lists, and then gives them up to the document. Since each call has its own run, no results carry
 * over from one report to the next. Failures leave as diagnostics that name the raw file, a cancel
 * as itself.
 */
#include "engine/report_document.h"

#include "engine/quality_kml_sources.h"

namespace kelvano {

namespace {

// Sets a run up for `input`, `options`, `services` and `control`.
void PrepareReportRun(TGpsRawReport& run, const TRawInput& input, const TReportOptions& options,
                      const TReportServices& services, const TReportControl& control) {
  run.UseInput(input);
  run.ApplyOptions(options);
  // The table, the cancel flag and the body sink are held by pointer, so the caller must keep them
  // alive until the run ends.
  run.AntennaHeightTable = services.antennaHeights;
  run.EpsgCodeOf = services.epsgCodeOf;
  run.SystemNameAt = services.systemNameAt;
  run.TodayText = services.today;
  run.PointsFilePath = services.catalogFilePath;
  run.AskLocFile = services.askLocFile;
  run.Exclusion = services.exclusion;
  run.Progress = control.progress;
  run.Cancel = control.cancel;
  run.BodySink = control.bodySink;
  run.BodySinkStep = control.bodySinkStep;
  run.KeepExportRows = control.keepExportRows;
}

}  // namespace

// Moves the results of a finished run into a document.
TReportDocument TGpsRawReport::TakeDocument() {
  TReportDocument doc;
  doc.rawFilePath = RawFilePath;
  doc.html = Options.style.html;
  // The lists are moved out, so a run can give its document only once, after GenerateReport has
  // finished.
  doc.lines = std::move(FReportSL);
  doc.points = std::move(FPoints);
  doc.bases = std::move(FBaseRows);
  doc.vectors = std::move(FVectorRows);
  doc.quality = std::move(FQualityRows);
  doc.catalogPoints = KmlCatalogPointsOf(*this);
  doc.recognizedSystem = FRecognizedCS;
  doc.baseSeen = FBases.BaseSeen;
  doc.datumIsWgs84 = FJob.datumIsWgs84;
  doc.diagnostics = FDiagnostics;
  doc.rplineoffset = FPointRowLineOffset;
  doc.sunkLines = FSink.taken;
  // Lines removed and lines taken differ, as dropped underlines never reach the sink: 100 removed
  // with 2 dropped make sunkLines 98. With nothing removed the place means nothing and stays 0.
  doc.sunkAt = FSink.removed > 0 ? FSink.documentAt : 0;
  doc.precXY = FNumbers.planeDecimals;
  doc.precH = FNumbers.heightDecimals;
  doc.precBL = FNumbers.latLonDecimals;
  return doc;
}

TReportDocument MakeReport(const TRawInput& input, const TReportOptions& options,
                           const TReportServices& services, const TReportControl& control) {
  TGpsRawReport run;
  PrepareReportRun(run, input, options, services, control);
  try {
    run.GenerateReport();
  } catch (const TReportCancelled&) {
    throw;
  } catch (const TDiagnosticError& e) {
    // What the run found at a line of the raw file: about the file, with its line and value.
    TDiagnostic d = e.diagnostic();
    // A diagnostic without a file keeps its key, line and value and gains the path; one that
    // already names a file is wrapped as a failure of this report.
    if (d.file.empty()) {
      d.file = input.path;
      d.text = input.path + ": " + d.text;
    } else {
      d = FileErrorDiagnostic(input.path, 0, diagnostic_key::kReportFailed, e.what());
    }
    throw TDiagnosticError(std::move(d));
  } catch (const std::exception& e) {
    throw TDiagnosticError(
        FileErrorDiagnostic(input.path, 0, diagnostic_key::kReportFailed, e.what()));
  }
  // Reached only after a complete run: a failed one returns no partial document, though its sink
  // may already have received lines.
  return run.TakeDocument();
}

}  // namespace kelvano

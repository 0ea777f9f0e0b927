#include "engine/report_document.h"

#include "engine/quality_kml_sources.h"

namespace kelvano {

namespace {

// Sets a run up for `input`, `options`, `services` and `control`.
void PrepareReportRun(TGpsRawReport& run, const TRawInput& input, const TReportOptions& options,
                      const TReportServices& services, const TReportControl& control) {
  run.UseInput(input);
  run.ApplyOptions(options);
  run.AntennaHeightTable = services.antennaHeights;
  run.EpsgCodeOf = services.epsgCodeOf;
  run.SystemNameAt = services.systemNameAt;
  run.TodayText = services.today;
  run.PointsFilePath = services.catalogFilePath;
  run.AskLocFile = services.askLocFile;
  run.Exclusion = services.exclusion;
  run.Progress = control.progress;
  run.Cancel = control.cancel;
}

// Moves the results of a finished run into a document.
TReportDocument TakeReportDocument(TGpsRawReport& run) {
  TReportDocument doc;
  doc.rawFilePath = run.RawFilePath;
  doc.html = run.Options.style.html;
  doc.lines = std::move(run.ReportSL);
  doc.points = std::move(run.sppointlist);
  doc.bases = std::move(run.BaseRows);
  doc.vectors = std::move(run.VectorRows);
  doc.quality = std::move(run.QualityRows);
  doc.catalogPoints = KmlCatalogPointsOf(run);
  doc.recognizedSystem = run.RecognizedCS();
  doc.baseSeen = run.Bases().BaseSeen;
  doc.datumIsWgs84 = run.Job().datumIsWgs84;
  doc.diagnostics = run.ImportDiagnostics;
  doc.rplineoffset = run.rplineoffset;
  doc.precXY = run.Numbers.planeDecimals;
  doc.precH = run.Numbers.heightDecimals;
  doc.precBL = run.Numbers.latLonDecimals;
  return doc;
}

}  // namespace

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
  return TakeReportDocument(run);
}

}  // namespace kelvano

#include "engine/report_document.h"

#include "engine/quality_kml_sources.h"

namespace kelvano {

void PrepareReportRun(TGpsRawReport& run, const TReportOptions& options,
                      const TReportServices& services) {
  run.ApplyOptions(options);
  run.AntennaHeightTable = services.antennaHeights;
  run.EpsgCodeOf = services.epsgCodeOf;
  run.SystemNameAt = services.systemNameAt;
  run.TodayText = services.today;
  run.PointsFilePath = services.catalogFilePath;
  run.AskLocFile = services.askLocFile;
  run.Exclusion = services.exclusion;
}

TReportDocument TakeReportDocument(TGpsRawReport& run) {
  TReportDocument doc;
  doc.rawFilePath = run.RawFilePath;
  doc.html = run.HtmlMode;
  doc.lines = std::move(run.ReportSL);
  doc.points = std::move(run.sppointlist);
  doc.bases = std::move(run.BaseRows);
  doc.vectors = std::move(run.VectorRows);
  doc.quality = std::move(run.QualityRows);
  doc.catalogPoints = KmlCatalogPointsOf(run);
  doc.recognizedSystem = run.RecognizedCS;
  doc.warning = run.ImportWarning;
  doc.rplineoffset = run.rplineoffset;
  doc.precXY = run.PrecXY;
  doc.precH = run.PrecH;
  doc.precBL = run.PrecBL;
  return doc;
}

TReportDocument MakeReport(const TRawInput& input, const TReportOptions& options,
                           const TReportServices& services, const TReportControl& control) {
  TGpsRawReport run;
  run.RawFilePath = input.path;
  run.Source = input.source;
  run.SourceConverted = input.converted;
  run.ImportWarning = input.warning;
  run.BodyLines = &input.lines;
  PrepareReportRun(run, options, services);
  run.Progress = control.progress;
  run.Cancel = control.cancel;
  try {
    run.GenerateReport();
  } catch (const TReportCancelled&) {
    throw;
  } catch (const std::exception& e) {
    throw std::runtime_error(input.path + ": " + e.what());
  }
  return TakeReportDocument(run);
}

}  // namespace kelvano

/*
 * Adapts a finished report to the exporters: each function takes the parts it needs from the
 * TReportDocument, converts them where the exporter wants another form, and calls it, often an
 * overload of the same name told apart by its arguments. Results and errors pass through
 * unchanged.
 */
#include "services/report_exports.h"

#include "engine/kml_export.h"
#include "engine/quality_kml_sources.h"
#include "engine/report_rows.h"
#include "services/base_station_export.h"
#include "services/coordinate_export.h"
#include "services/vector_export.h"

namespace kelvano {

TExportResult ExportCoordinates(const std::string& path, const TReportDocument& report,
                                int layout) {
  return ExportCoordinates(path, report.points, layout, report.precXY, report.precH);
}

TExportResult ExportBaseStations(const std::string& path, const TReportDocument& report) {
  return ExportBaseStations(path, BaseLines(report.bases));
}

TExportResult ExportVectors(const std::string& path, const TReportDocument& report) {
  return ExportVectors(path, VectorLines(report.vectors));
}

TExportResult ExportKml(const std::string& path, const TReportDocument& report) {
  return ExportKML(KmlInputOf(report), path);
}

std::vector<TReportedPoint> ReportedPointsOf(const TReportDocument& report) {
  std::vector<TReportedPoint> points;
  points.reserve(report.points.size());
  // Copies number, code and coordinates unrounded; the decimals travel separately, as
  // SendPointsToCloud shows.
  for (const tsppoint& point : report.points)
    points.push_back({point.nr, point.kod, point.x, point.y, point.h});
  return points;
}

bool SendPointsToCloud(TCloudExchange& exchange, const TReportDocument& report) {
  return SendPointsToCloud(exchange, ReportedPointsOf(report), report.precXY, report.precH);
}

}  // namespace kelvano

#include "services/report_exports.h"

#include "engine/kml_export.h"
#include "engine/quality_kml_sources.h"
#include "engine/report_rows.h"
#include "services/base_station_export.h"
#include "services/coordinate_export.h"
#include "services/vector_export.h"

namespace kelvano {

void ExportCoordinates(const std::string& path, const TReportDocument& report, int layout) {
  ExportCoordinates(path, report.points, layout, report.precXY, report.precH);
}

void ExportBaseStations(const std::string& path, const TReportDocument& report) {
  ExportBaseStations(path, BaseLines(report.bases));
}

void ExportVectors(const std::string& path, const TReportDocument& report) {
  ExportVectors(path, VectorLines(report.vectors));
}

bool ExportKml(const std::string& path, const TReportDocument& report) {
  return ExportKML(KmlInputOf(report), path);
}

std::vector<TReportedPoint> ReportedPointsOf(const TReportDocument& report) {
  std::vector<TReportedPoint> points;
  points.reserve(report.points.size());
  for (const tsppoint& point : report.points)
    points.push_back({point.nr, point.kod, point.x, point.y, point.h});
  return points;
}

bool SendPointsToCloud(TCloudExchange& exchange, const TReportDocument& report) {
  return SendPointsToCloud(exchange, ReportedPointsOf(report), report.precXY, report.precH);
}

}  // namespace kelvano

// The exports of a finished report (engine/report_document.h): its coordinates, base
// stations, Winkalk vectors, KML and the points the hand-offs and the cloud upload take. The
// command and the desktop program export a report through these; each file export says in
// its result what it wrote, or why it wrote nothing (an error naming the file).
#pragma once

#include <string>
#include <vector>

#include "engine/report_document.h"
#include "infra/export_result.h"
#include "services/cloud_exchange.h"
#include "services/reported_point.h"

namespace kelvano {

// The reported points in layout 1..5 (any other number means 1), with the report's decimals.
TExportResult ExportCoordinates(const std::string& path, const TReportDocument& report,
                                int layout);
// The base stations that served reported vectors.
TExportResult ExportBaseStations(const std::string& path, const TReportDocument& report);
// The base-to-point vectors for Winkalk.
TExportResult ExportVectors(const std::string& path, const TReportDocument& report);
// The base stations, reported points and catalog points as KML; nothing is written, with an
// error of the key diagnostic_key::kNothingToExport, when the report has no coordinate
// system in force.
TExportResult ExportKml(const std::string& path, const TReportDocument& report);

// The reported points in report order, as the hand-offs and the cloud upload take them.
std::vector<TReportedPoint> ReportedPointsOf(const TReportDocument& report);
// Uploads the reported points with the report's decimals (SendPointsToCloud); true when the
// service took them.
bool SendPointsToCloud(TCloudExchange& exchange, const TReportDocument& report);

}  // namespace kelvano

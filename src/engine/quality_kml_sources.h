// What quality control and the KML export take from a report, and the report made again
// without the points that fail quality control. Everything these features read of a report
// goes through this file.
#pragma once

#include "engine/gps_raw_report.h"
#include "engine/kml_export.h"
#include "engine/quality_control.h"
#include "engine/report_document.h"

namespace kelvano {

// The quality list of a finished report.
TQualityList QualityListOf(const TReportDocument& report);
// The quality list of a finished report's quality rows.
TQualityList QualityListOf(const std::vector<TQualityRow>& rows, int rplineoffset);

// The base stations and reported points as the KML export shows them.
std::vector<TKmlPoint> KmlBasesOf(const std::vector<TBaseRow>& bases);
std::vector<TKmlPoint> KmlPointsOf(const std::vector<tsppoint>& reported);
// The catalog points of a run, as the KML export shows them (kept in the document).
std::vector<TKmlPoint> KmlCatalogPointsOf(const TGpsRawReport& run);

// The points and the coordinate system of a finished report.
TKmlInput KmlInputOf(const TReportDocument& report);

// The report of the input already read, made again with the points failing `criteria` left
// out of the report, the point list and the quality list. The file is not read again (it may
// be gone or changed since); the exclusion holds for this report only.
TReportDocument ReportWithoutFailingPoints(const TRawInput& input, const TReportOptions& options,
                                           TReportServices services,
                                           const TQualityCriteria& criteria,
                                           const TReportControl& control = {});

}  // namespace kelvano

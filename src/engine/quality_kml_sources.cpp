/*
 * Converts the records of a report into the inputs of quality control and the KML export, and can
 * run the report again without failing points. The quality and KML conversions build new lists and
 * leave the report unchanged. KmlInputOf takes its catalog points from the document, whereas
 * KmlCatalogPointsOf extracts them from the run itself.
 */
#include "engine/quality_kml_sources.h"

#include "infra/text_utils.h"

namespace kelvano {

TQualityList QualityListOf(const std::vector<TQualityRow>& rows, int rplineoffset) {
  TQualityList list;
  list.rows.reserve(rows.size());
  // The values are given in the member order of TQualityCheckRow; several share a type, so a
  // swapped pair would still compile. QualityValue keeps empty texts missing, as in
  // ReadQualityLine.
  for (const TQualityRow& row : rows)
    list.rows.push_back({row.pointName, QualityValue(row.pdop), QualityValue(row.rms2d),
                         QualityValue(row.rms1d), QualityValue(row.satellites),
                         static_cast<int>(row.reportLine)});
  // QualityControlFindNext adds this offset to a row's number to find where its point stands in
  // the report.
  list.rplineoffset = rplineoffset;
  return list;
}

TQualityList QualityListOf(const TReportDocument& report) {
  return QualityListOf(report.quality, report.rplineoffset);
}

TKmlInput KmlInputOf(const TReportDocument& report) {
  TKmlInput input;
  input.rawFilePath = report.rawFilePath;
  input.recognizedSystem = report.recognizedSystem.Name();
  input.bases = KmlBasesOf(report.bases);
  input.reportedPoints = KmlPointsOf(report.points);
  input.catalogPoints = report.catalogPoints;
  return input;
}

std::vector<TKmlPoint> KmlBasesOf(const std::vector<TBaseRow>& bases) {
  std::vector<TKmlPoint> points;
  points.reserve(bases.size());
  // Northing comes before easting. Every base gives a point, even when its coordinate texts hold
  // no number.
  for (const TBaseRow& base : bases)
    points.push_back({base.name, StrToFloatLenient(base.northing), StrToFloatLenient(base.easting)});
  return points;
}

std::vector<TKmlPoint> KmlPointsOf(const std::vector<tsppoint>& reported) {
  std::vector<TKmlPoint> points;
  points.reserve(reported.size());
  for (const tsppoint& point : reported) points.push_back({point.nr, point.x, point.y});
  return points;
}

std::vector<TKmlPoint> KmlCatalogPointsOf(const TGpsRawReport& run) {
  std::vector<TKmlPoint> points;
  // A point without both plane coordinates has no place on the map.
  for (const TGeoPointGNSS& point : run.StoredPointsTable().PointList) {
    // The test asks whether the coordinates are present, not whether they differ from zero, so a
    // point at 0 is kept.
    if (point.x && point.y) points.push_back({point.name, *point.x, *point.y});
  }
  return points;
}

TReportDocument ReportWithoutFailingPoints(const TRawInput& input, const TReportOptions& options,
                                           TReportServices services,
                                           const TQualityCriteria& criteria,
                                           const TReportControl& control) {
  // `services` is a copy, so replacing its exclusion does not reach the caller's object or later
  // reports.
  services.exclusion = ExclusionThresholdsOf(criteria);
  return MakeReport(input, options, services, control);
}

}  // namespace kelvano

#include "engine/quality_kml_sources.h"

#include "infra/text_utils.h"

namespace kelvano {

TQualityList QualityListOf(const std::vector<TQualityRow>& rows, int rplineoffset) {
  TQualityList list;
  list.rows.reserve(rows.size());
  for (const TQualityRow& row : rows)
    list.rows.push_back({row.pointName, QualityValue(row.pdop), QualityValue(row.rms2d),
                         QualityValue(row.rms1d), QualityValue(row.satellites),
                         static_cast<int>(row.reportLine)});
  list.rplineoffset = rplineoffset;
  return list;
}

TQualityList QualityListOf(const TGpsRawReport& engine) {
  return QualityListOf(engine.QualityRows, engine.rplineoffset);
}

TKmlInput KmlInputOf(const TGpsRawReport& engine) {
  TKmlInput input;
  input.rawFilePath = engine.RawFilePath;
  input.recognizedSystem = engine.RecognizedCS;
  input.bases = KmlBasesOf(engine.BaseRows);
  input.reportedPoints = KmlPointsOf(engine.sppointlist);
  input.catalogPoints = KmlCatalogPointsOf(engine);
  return input;
}

std::vector<TKmlPoint> KmlBasesOf(const std::vector<TBaseRow>& bases) {
  std::vector<TKmlPoint> points;
  points.reserve(bases.size());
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

std::vector<TKmlPoint> KmlCatalogPointsOf(const TGpsRawReport& engine) {
  std::vector<TKmlPoint> points;
  for (const TGeoPointGNSS& point : engine.StoredPointsTable.PointList)
    points.push_back({point.name, point.x, point.y});
  return points;
}

void RegenerateWithoutFailingPoints(TGpsRawReport& engine, const TQualityCriteria& criteria) {
  struct TResetAfterRun {
    TGpsRawReport& engine;
    ~TResetAfterRun() { engine.Exclusion = TExclusionThresholds{}; }
  } reset{engine};
  engine.Exclusion = ExclusionThresholdsOf(criteria);
  engine.ReopenRawFile();
}

}  // namespace kelvano

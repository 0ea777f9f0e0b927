/*
 * Copies the side lists of a report run into the inputs of quality control and the KML export,
 * leaving the engine unchanged, and reruns the engine with exclusion thresholds.
 */
#include "engine/quality_kml_sources.h"

#include "infra/text_utils.h"

namespace kelvano {

TQualityList QualityListOf(const TGpsRawReport& engine) {
  TQualityList list;
  list.rows.reserve(engine.QualityRows.size());
  for (const TQualityRow& row : engine.QualityRows)
    list.rows.push_back({row.pointName, QualityValue(row.pdop), QualityValue(row.rms2d),
                         QualityValue(row.rms1d), QualityValue(row.satellites),
                         static_cast<int>(row.reportLine)});
  // StreamInfoLines raises this offset while keywords are expanded, so read it only after
  // GenerateReport has finished.
  list.rplineoffset = engine.rplineoffset;
  return list;
}

TKmlInput KmlInputOf(const TGpsRawReport& engine) {
  TKmlInput input;
  input.rawFilePath = engine.RawFilePath;
  input.recognizedSystem = engine.RecognizedCS;
  for (const TBaseRow& base : engine.BaseRows)
    input.bases.push_back(
        {base.name, StrToFloatLenient(base.northing), StrToFloatLenient(base.easting)});
  for (const tsppoint& point : engine.sppointlist)
    input.reportedPoints.push_back({point.nr, point.x, point.y});
  for (const TGeoPointGNSS& point : engine.StoredPointsTable.PointList)
    input.catalogPoints.push_back({point.name, point.x, point.y});
  return input;
}

void RegenerateWithoutFailingPoints(TGpsRawReport& engine, const TQualityCriteria& criteria) {
  // The destructor runs on normal exit and when ReopenRawFile throws, so the thresholds cannot
  // leak into a later run.
  struct TResetAfterRun {
    TGpsRawReport& engine;
    ~TResetAfterRun() { engine.Exclusion = TExclusionThresholds{}; }
  } reset{engine};
  // Must come before ReopenRawFile, whose run applies them.
  engine.Exclusion = ExclusionThresholdsOf(criteria);
  engine.ReopenRawFile();
}

}  // namespace kelvano

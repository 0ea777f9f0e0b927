#include "engine/quality_kml_sources.h"

#include "infra/text_utils.h"

namespace kelvano {

TQualityList QualityListOf(const TGpsRawReport& engine) {
  TQualityList list;
  list.rows.reserve(engine.MemoQuality.size());
  for (const std::string& line : engine.MemoQuality) list.rows.push_back(ReadQualityLine(line));
  list.rplineoffset = engine.rplineoffset;
  return list;
}

TKmlInput KmlInputOf(const TGpsRawReport& engine) {
  TKmlInput input;
  input.rawFilePath = engine.RawFilePath;
  input.recognizedSystem = engine.RecognizedCS;
  // Base lines: name, northing, easting.
  for (const std::string& line : engine.MemoWinkalkBP)
    input.bases.push_back({GetField(line, 0, 1), StrToFloatLenient(GetField(line, 0, 2)),
                           StrToFloatLenient(GetField(line, 0, 3))});
  for (const tsppoint& point : engine.sppointlist)
    input.reportedPoints.push_back({point.nr, point.x, point.y});
  // Catalog points join here once the report holds its catalog table.
  return input;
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

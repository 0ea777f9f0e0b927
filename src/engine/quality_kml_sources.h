// What quality control and the KML export take from the report engine, and the report run
// that leaves failing points out. Everything these features read of a report goes through
// this file.
#pragma once

#include "engine/gps_raw_report.h"
#include "engine/kml_export.h"
#include "engine/quality_control.h"

namespace kelvano {

// The quality list of the engine's last report run.
TQualityList QualityListOf(const TGpsRawReport& engine);
// The quality list of a finished report's quality rows.
TQualityList QualityListOf(const std::vector<TQualityRow>& rows, int rplineoffset);

// The base stations and reported points as the KML export shows them.
std::vector<TKmlPoint> KmlBasesOf(const std::vector<TBaseRow>& bases);
std::vector<TKmlPoint> KmlPointsOf(const std::vector<tsppoint>& reported);
// The catalog points of the engine's last report run, as the KML export shows them.
std::vector<TKmlPoint> KmlCatalogPointsOf(const TGpsRawReport& engine);

// The points and the coordinate system of the engine's last report run.
TKmlInput KmlInputOf(const TGpsRawReport& engine);

// Reads the raw file again with the points failing `criteria` left out of the report, the
// point list and the quality list. The exclusion holds for this one run only: the thresholds
// are off again afterwards, also when the run fails.
void RegenerateWithoutFailingPoints(TGpsRawReport& engine, const TQualityCriteria& criteria);

}  // namespace kelvano

#include "import/meas_data_import_trimble_jxl.h"

#include <cmath>
#include <cstring>
#include <unordered_map>

#include "geodesy/grid_conversions.h"
#include "import/xml_import_support.h"
#include "infra/gps_time.h"
#include "infra/text_utils.h"

namespace kelvano {

namespace {

std::uint8_t PointKind(const std::string& method, const std::string& surveyMethod) {
  if (method == "FromBase" || method == "DirectReading" || method == "Resection" ||
      method == "AngleOffset") {
    return kMeasBase;
  }
  if (method == "GpsCalibrationPoint") return kMeasHidden;
  // Keyed-in coordinates carry the mark in "SurveyMethod" or, in some jobs, only in "Method";
  // either way they are no GNSS measurement and must not be reported as one.
  if (surveyMethod == "KeyedIn" || method == "KeyedIn") return kMeasStored;
  return kMeasRover;
}

void RequireFinite(const TGeodetic& g, const std::string& pointName) {
  if (!std::isfinite(static_cast<double>(g.B)) || !std::isfinite(static_cast<double>(g.L)) ||
      !std::isfinite(static_cast<double>(g.H))) {
    throw TImportError("point \"" + pointName + "\": geocentric position out of range");
  }
}

class JobXmlReader {
 public:
  JobXmlReader(const TXmlFile& file, TMeasData& data) : file_(file), data_(data) {
    // The geocentric conversions work on the 1992 system's ellipsoid (GRS80).
    systems_.SetInputSystem("1992", false);
    systems_.SetOutputSystem("1992", false);
  }

  void Run() {
    pugi::xml_node root = file_.doc.document_element();
    const std::string stamp = root.attribute("TimeStamp").value();
    if (!stamp.empty()) jobTime_ = ReadIsoTime(stamp, "job time stamp");
    data_.JBNM = root.attribute("jobName").value();

    pugi::xml_node fieldBook, reductions;
    for (pugi::xml_node child : root.children()) {
      if (std::strcmp(child.name(), "FieldBook") == 0) fieldBook = child;
      if (std::strcmp(child.name(), "Reductions") == 0) reductions = child;
    }

    for (pugi::xml_node record : fieldBook.children()) {
      if (!file_.IsWhole(record)) continue;  // cut off by a truncated file
      const char* name = record.name();
      if (std::strcmp(name, "PointRecord") == 0) {
        ReadPointRecord(record);
      } else if (std::strcmp(name, "CoordinateSystemRecord") == 0) {
        data_.CSNM = ChildText(record, "ZoneName");
      } else if (std::strcmp(name, "AntennaRecord") == 0) {
        ReadAntennaRecord(record);
      }
    }

    // The first point of each name, as a search of the list from its start finds it.
    std::unordered_map<std::string, PMeasPoint> firstByName;
    firstByName.reserve(data_.MeasPointList.size());
    for (const auto& point : data_.MeasPointList) firstByName.try_emplace(point->name, point.get());
    for (pugi::xml_node point : reductions.children("Point")) {
      if (!file_.IsWhole(point)) continue;
      const std::string name = ChildText(point, "Name");
      const auto found = firstByName.find(name);
      PMeasPoint p = found == firstByName.end() ? nullptr : found->second;
      pugi::xml_node grid = point.child("Grid");
      // A base keeps the grid of its own record (the reductions may leave its height empty).
      if (p == nullptr || !grid || p->ownGridKnown) continue;
      const std::string what = "reduced point \"" + name + "\": ";
      p->x = ReadNumber(ChildText(grid, "North"), what + "North");
      p->y = ReadNumber(ChildText(grid, "East"), what + "East");
      p->h = ReadNumber(ChildText(grid, "Elevation"), what + "Elevation");
    }

    data_.CorrectRecords();
    data_.JBDT = data_.GetFirstDate();
    if (data_.JBDT == 0) data_.JBDT = jobTime_;
  }

 private:
  void ReadPointRecord(pugi::xml_node record) {
    if (ChildText(record, "Deleted") == "true") return;

    auto p = std::make_unique<TMeasPoint>();
    p->name = ChildText(record, "Name");
    p->code = ChildText(record, "Code");
    const std::string what = "point \"" + p->name + "\": ";
    const std::string stamp = record.attribute("TimeStamp").value();
    if (!stamp.empty()) p->time = ReadIsoTime(stamp, what + "time stamp");

    const std::string surveyMethod = ChildText(record, "SurveyMethod");
    p->sourceType = PointKind(ChildText(record, "Method"), surveyMethod);

    if (p->sourceType == kMeasRover || p->sourceType == kMeasHidden) {
      p->fixName = surveyMethod;
      if (pugi::xml_node qc = record.child("QualityControl1")) {
        p->SAT = ReadWholeNumber(ChildText(qc, "NumberOfSatellites"));
        p->EP = ReadWholeNumber(ChildText(qc, "NumberOfPositionsUsed"));
        p->PDOP = ReadNumber(ChildText(qc, "PDOP"), what + "PDOP");
        if (pugi::xml_node start = qc.child("StartTime")) {
          const int week = ReadWholeNumber(ChildText(start, "GPSWeek"));
          const double seconds = ReadNumber(ChildText(start, "Seconds"), what + "GPS seconds");
          p->time = UtcToLocal(GpsWeekSecondsToUtc(week, seconds));
        }
      }
      p->baseName = ChildText(record, "RTK_Base");
      p->hAnt = antennaHeight_;
    }

    if (pugi::xml_node wgs = record.child("WGS84")) {
      p->lat = ReadNumber(ChildText(wgs, "Latitude"), what + "Latitude");
      p->lon = ReadNumber(ChildText(wgs, "Longitude"), what + "Longitude");
      p->eh = ReadNumber(ChildText(wgs, "Height"), what + "Height");
      if (p->sourceType == kMeasBase) lastBase_ = systems_.GeodeticToCartesian(p->lat, p->lon, p->eh);
      // Network (VRS) references are stored as keyed-in points by the field software.
      if (p->name.rfind("VRS", 0) == 0 && p->sourceType == kMeasStored) p->sourceType = kMeasBase;
    } else if (pugi::xml_node ecef = record.child("ECEF")) {
      SetGeodetic(*p, ReadNumber(ChildText(ecef, "X"), what + "X"),
                  ReadNumber(ChildText(ecef, "Y"), what + "Y"),
                  ReadNumber(ChildText(ecef, "Z"), what + "Z"));
    } else if (pugi::xml_node deltas = record.child("ECEFDeltas")) {
      SetGeodetic(*p, lastBase_.X + ReadNumber(ChildText(deltas, "DeltaX"), what + "DeltaX"),
                  lastBase_.Y + ReadNumber(ChildText(deltas, "DeltaY"), what + "DeltaY"),
                  lastBase_.Z + ReadNumber(ChildText(deltas, "DeltaZ"), what + "DeltaZ"));
    }

    // A base record holds its own grid coordinates; the reductions may name the base too.
    if (pugi::xml_node grid = record.child("ComputedGrid"); grid && p->sourceType == kMeasBase) {
      const std::string north = ChildText(grid, "North"), east = ChildText(grid, "East"),
                        elevation = ChildText(grid, "Elevation");
      if (!Trim(north).empty() && !Trim(east).empty() && !Trim(elevation).empty()) {
        p->x = ReadNumber(north, what + "North");
        p->y = ReadNumber(east, what + "East");
        p->h = ReadNumber(elevation, what + "Elevation");
        p->ownGridKnown = true;
      }
    }

    if (pugi::xml_node precision = record.child("Precision")) {
      p->mp = static_cast<float>(ReadNumber(ChildText(precision, "Horizontal"), what + "Horizontal"));
      p->mh = static_cast<float>(ReadNumber(ChildText(precision, "Vertical"), what + "Vertical"));
    }

    if (!pendingOffsetLine_.empty()) {
      p->AdditionalRaw = pendingOffsetLine_;
      pendingOffsetLine_.clear();
    }
    data_.Append(std::move(p));
  }

  void SetGeodetic(TMeasPoint& p, long double x, long double y, long double z) {
    const TGeodetic g = systems_.CartesianToGeodetic(x, y, z);
    RequireFinite(g, p.name);
    p.lat = static_cast<double>(g.B);
    p.lon = static_cast<double>(g.L);
    p.eh = static_cast<double>(g.H);
  }

  void ReadAntennaRecord(pugi::xml_node record) {
    antennaHeight_ = ReadNumber(ChildText(record, "MeasuredHeight"), "antenna MeasuredHeight");
    if (offsetMade_) return;
    // Only the first set-up's offset between the measured and the reduced height is kept.
    const double reduced = ReadNumber(ChildText(record, "ReducedHeight"), "antenna ReducedHeight");
    pendingOffsetLine_ = "EQ,DCROVER,VO" + FormatFixed(4, reduced - antennaHeight_);
    offsetMade_ = true;
  }

  const TXmlFile& file_;
  TMeasData& data_;
  TCoordinateSystems systems_;
  double antennaHeight_ = 0;
  bool offsetMade_ = false;
  std::string pendingOffsetLine_;
  TCartesian lastBase_;
  TDateTime jobTime_ = 0;
};

}  // namespace

TImportResult ImportJobXml(const std::string& filePath, TMeasData& data) {
  return RunXmlImport(filePath, data, nullptr,
                      [&](const TXmlFile& file) { JobXmlReader(file, data).Run(); });
}

}  // namespace kelvano

#include "import/meas_data_import_trimble_jxl.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "geodesy/grid_conversions.h"
#include "import/xml_import_support.h"
#include "infra/gps_time.h"
#include "infra/text_utils.h"

namespace kelvano {

namespace {

std::uint8_t PointKind(std::string_view method, std::string_view surveyMethod) {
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
    throw TImportError(diagnostic_key::kBadValue, "point \"" + pointName + "\": geocentric position out of range");
  }
}

// The field book's records are read as they close; the reductions, which apply after the
// whole field book, are kept until the end of the file.
class JobXmlReader : public TXmlRecordHandler {
 public:
  explicit JobXmlReader(TMeasData& data) : data_(data) {
    // The geocentric conversions work on the 1992 system's ellipsoid (GRS80).
    systems_.SetInputSystem("1992", false);
    systems_.SetOutputSystem("1992", false);
  }

  bool Opened(int depth, const TXmlNode& element) override {
    if (depth == 0) {
      const std::string stamp(element.Attribute("TimeStamp"));
      if (!stamp.empty()) jobTime_ = ReadIsoTime(stamp, "job time stamp");
      data_.JBNM = element.Attribute("jobName");
      return false;
    }
    if (depth == 1) {
      section_ = element.name == "FieldBook"    ? Section::kFieldBook
                 : element.name == "Reductions" ? Section::kReductions
                                                : Section::kOther;
      // Of several field books or reductions sections, the last one counts.
      if (section_ == Section::kFieldBook) StartFieldBook();
      if (section_ == Section::kReductions) reducedPoints_.clear();
      return false;
    }
    if (depth != 2) return false;
    if (section_ == Section::kFieldBook) {
      return element.name == "PointRecord" || element.name == "CoordinateSystemRecord" ||
             element.name == "AntennaRecord";
    }
    return section_ == Section::kReductions && element.name == "Point";
  }

  void Record(int, TXmlNode&& record) override {
    if (section_ == Section::kReductions) {
      KeepReducedPoint(record);
    } else if (record.name == "PointRecord") {
      ReadPointRecord(record);
    } else if (record.name == "CoordinateSystemRecord") {
      data_.CSNM = ChildText(record, "ZoneName");
    } else if (record.name == "AntennaRecord") {
      ReadAntennaRecord(record);
    }
  }

  void Finish() {
    if (!reducedPoints_.empty()) ApplyReductions();
    data_.CorrectRecords();
    data_.JBDT = data_.GetFirstDate();
    if (data_.JBDT == 0) data_.JBDT = jobTime_;
  }

 private:
  void ApplyReductions() {
    // The first point of each name, as a search of the list from its start finds it.
    TMeasPointNameIndex firstByName;
    firstByName.Reserve(data_.MeasPointList.size());
    for (const auto& point : data_.MeasPointList) firstByName.AddIfNew(point.get());
    for (const ReducedPoint& reduced : reducedPoints_) {
      PMeasPoint p = firstByName.Find(reduced.name);
      // A base keeps the grid of its own record (the reductions may leave its height empty).
      if (p == nullptr || !reduced.hasGrid || p->ownGridKnown) continue;
      const std::string& what = What("reduced point \"", reduced.name);
      p->x = ReadNumber(reduced.north, what, "North");
      p->y = ReadNumber(reduced.east, what, "East");
      p->h = ReadNumber(reduced.elevation, what, "Elevation");
    }
  }

  enum class Section { kOther, kFieldBook, kReductions };

  // A point of the reductions: its name and its grid, as the file gives them.
  // Short texts of 16 bytes: one is kept for each point until the end.
  struct ReducedPoint {
    TShortText name;
    bool hasGrid = false;
    TShortText north, east, elevation;
  };

  void StartFieldBook() {
    data_.MeasPointList.clear();
    data_.CSNM.clear();
    antennaHeight_ = 0;
    offsetMade_ = false;
    pendingOffsetLine_.clear();
    lastBase_ = TCartesian();
  }

  void KeepReducedPoint(const TXmlNode& point) {
    // Usually one for each point, after the points: room for as many at once, so that the
    // list does not grow (held twice while it moves) at the largest moment of the reading.
    if (reducedPoints_.empty()) reducedPoints_.reserve(data_.MeasPointList.size());
    ReducedPoint& reduced = reducedPoints_.emplace_back();
    reduced.name = ChildTextView(point, "Name");
    if (const TXmlNode* grid = point.Child("Grid")) {
      reduced.hasGrid = true;
      reduced.north = ChildTextView(*grid, "North");
      reduced.east = ChildTextView(*grid, "East");
      reduced.elevation = ChildTextView(*grid, "Elevation");
    }
  }

  void ReadPointRecord(const TXmlNode& record) {
    if (ChildTextView(record, "Deleted") == "true") return;

    auto p = std::make_unique<TMeasPoint>();
    p->name = ChildText(record, "Name");
    p->code = ChildText(record, "Code");
    const std::string& what = What("point \"", p->name);
    const std::string_view stamp = record.Attribute("TimeStamp");
    if (!stamp.empty()) p->time = ReadIsoTime(stamp, what, "time stamp");

    const std::string_view surveyMethod = ChildTextView(record, "SurveyMethod");
    p->sourceType = PointKind(ChildTextView(record, "Method"), surveyMethod);

    if (p->sourceType == kMeasRover || p->sourceType == kMeasHidden) {
      p->fixName = surveyMethod;
      if (const TXmlNode* qc = record.Child("QualityControl1")) {
        p->SAT = ReadWholeNumber(ChildTextView(*qc, "NumberOfSatellites"));
        p->EP = ReadWholeNumber(ChildTextView(*qc, "NumberOfPositionsUsed"));
        p->PDOP = ReadNumber(ChildTextView(*qc, "PDOP"), what, "PDOP");
        if (const TXmlNode* start = qc->Child("StartTime")) {
          const int week = ReadWholeNumber(ChildTextView(*start, "GPSWeek"));
          const double seconds = ReadNumber(ChildTextView(*start, "Seconds"), what, "GPS seconds");
          p->time = UtcToLocal(GpsWeekSecondsToUtc(week, seconds));
        }
      }
      p->baseName = ChildTextView(record, "RTK_Base");
      p->hAnt = antennaHeight_;
    }

    if (const TXmlNode* wgs = record.Child("WGS84")) {
      p->lat = ReadNumber(ChildTextView(*wgs, "Latitude"), what, "Latitude");
      p->lon = ReadNumber(ChildTextView(*wgs, "Longitude"), what, "Longitude");
      p->eh = ReadNumber(ChildTextView(*wgs, "Height"), what, "Height");
      if (p->sourceType == kMeasBase) lastBase_ = systems_.GeodeticToCartesian(p->lat, p->lon, p->eh);
      // Network (VRS) references are stored as keyed-in points by the field software.
      if (p->name.view().starts_with("VRS") && p->sourceType == kMeasStored) p->sourceType = kMeasBase;
    } else if (const TXmlNode* ecef = record.Child("ECEF")) {
      SetGeodetic(*p, ReadNumber(ChildTextView(*ecef, "X"), what, "X"),
                  ReadNumber(ChildTextView(*ecef, "Y"), what, "Y"),
                  ReadNumber(ChildTextView(*ecef, "Z"), what, "Z"));
    } else if (const TXmlNode* deltas = record.Child("ECEFDeltas")) {
      SetGeodetic(*p, lastBase_.X + ReadNumber(ChildTextView(*deltas, "DeltaX"), what, "DeltaX"),
                  lastBase_.Y + ReadNumber(ChildTextView(*deltas, "DeltaY"), what, "DeltaY"),
                  lastBase_.Z + ReadNumber(ChildTextView(*deltas, "DeltaZ"), what, "DeltaZ"));
    }

    // A base record holds its own grid coordinates; the reductions may name the base too.
    if (const TXmlNode* grid = record.Child("ComputedGrid"); grid && p->sourceType == kMeasBase) {
      const std::string_view north = ChildTextView(*grid, "North"),
                             east = ChildTextView(*grid, "East"),
                             elevation = ChildTextView(*grid, "Elevation");
      if (!TrimView(north).empty() && !TrimView(east).empty() && !TrimView(elevation).empty()) {
        p->x = ReadNumber(north, what, "North");
        p->y = ReadNumber(east, what, "East");
        p->h = ReadNumber(elevation, what, "Elevation");
        p->ownGridKnown = true;
      }
    }

    if (const TXmlNode* precision = record.Child("Precision")) {
      p->mp = static_cast<float>(ReadNumber(ChildTextView(*precision, "Horizontal"), what, "Horizontal"));
      p->mh = static_cast<float>(ReadNumber(ChildTextView(*precision, "Vertical"), what, "Vertical"));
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

  void ReadAntennaRecord(const TXmlNode& record) {
    antennaHeight_ = ReadNumber(ChildTextView(record, "MeasuredHeight"), "antenna MeasuredHeight");
    if (offsetMade_) return;
    // Only the first set-up's offset between the measured and the reduced height is kept.
    const double reduced = ReadNumber(ChildTextView(record, "ReducedHeight"), "antenna ReducedHeight");
    pendingOffsetLine_ = "EQ,DCROVER,VO" + FormatFixed(4, reduced - antennaHeight_);
    offsetMade_ = true;
  }

  TMeasData& data_;
  Section section_ = Section::kOther;
  std::vector<ReducedPoint> reducedPoints_;
  TCoordinateSystems systems_;
  double antennaHeight_ = 0;
  bool offsetMade_ = false;
  std::string pendingOffsetLine_;
  TCartesian lastBase_;
  TDateTime jobTime_ = 0;

  TRecordMessageStart What;
};

}  // namespace

TImportResult ImportJobXml(const std::string& filePath, TMeasData& data, TXmlFileReading reading) {
  JobXmlReader reader(data);
  return RunXmlImport(filePath, data, reader, [&] { reader.Finish(); }, reading);
}

}  // namespace kelvano

#include "import/meas_data_import_land_xml.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <vector>

#include "import/xml_import_support.h"
#include "infra/text_utils.h"

namespace kelvano {

namespace {

// The file name without its folder, cut before the first occurrence of its extension.
std::string FileNameWithoutExtension(const std::string& path) {
  const std::filesystem::path p(path);
  std::string name = p.filename().string();
  const std::string ext = p.extension().string();
  // Only the last extension is taken off: "job.v2.xml" gives "job.v2".
  if (!ext.empty()) name = name.substr(0, name.find(ext));
  return name;
}

// The grandchild `second` of `node` under its first child `first`; nullptr when missing.
const TXmlNode* Descendant(const TXmlNode* node, const char* first, const char* second) {
  const TXmlNode* child = node == nullptr ? nullptr : node->Child(first);
  return child == nullptr ? nullptr : child->Child(second);
}

// The parts of a point's coordinates, as splitting the text at each space and line break
// gives them (an empty part between two breaks, none after the last): the first three in
// `parts`, their number returned.
std::size_t CoordinateParts(std::string_view text, std::string_view (&parts)[3]) {
  if (text.find('\r') != std::string_view::npos) {
    const StringList split = SplitToList(text, " ", false);
    for (std::size_t i = 0; i < 3 && i < split.size(); ++i) parts[i] = split[i];
    return split.size();
  }
  std::size_t count = 0;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != ' ' && text[i] != '\n') continue;
    if (count < 3) parts[count] = text.substr(start, i - start);
    ++count;
    start = i + 1;
  }
  if (start < text.size()) {
    if (count < 3) parts[count] = text.substr(start);
    ++count;
  }
  return count;
}

std::uint8_t KindOfRole(std::string_view role) {
  if (role == "measured") return kMeasRover;
  if (role == "control point") return kMeasStored;
  return kMeasHidden;
}

// The coordinate points are read as they close; the set-ups and the vendor's section, which
// apply after all of them, are kept until the end of the file.
class LandXmlReader : public TXmlRecordHandler {
 public:
  LandXmlReader(const std::string& path, TMeasData& data) : path_(path), data_(data) {}

  bool Opened(int depth, const TXmlNode& element) override {
    if (depth == 0) {
      const std::string stamp = std::string(element.Attribute("date")) + "T" +
                                std::string(element.Attribute("time"));
      try {
        jobTime_ = ReadIsoTime(stamp, "job date and time");
      } catch (const TImportError&) {
        jobTime_ = 0;  // a file without a usable job date still has its points
      }
      data_.JBNM = FileNameWithoutExtension(path_);
      return false;
    }
    if (depth == 1) {
      section_ = element.name == "CgPoints"           ? Section::kCgPoints
                 : element.name == "Survey"           ? Section::kSurvey
                 : element.name == "HexagonLandXML"   ? Section::kVendor
                 : element.name == "CoordinateSystem" ? Section::kCoordinateSystem
                                                      : Section::kOther;
      if (section_ == Section::kCoordinateSystem) data_.CSNM = element.Attribute("name");
      if (section_ == Section::kVendor) {
        // Of several vendor sections, the last one counts.
        vendorPoints_.clear();
        vendorSetups_.clear();
      }
      return false;
    }
    if (depth == 2) {
      if (section_ == Section::kCgPoints) return element.name == "CgPoint";
      if (section_ == Section::kSurvey) return element.name == "GPSSetup";
      if (section_ != Section::kVendor) return false;
      vendorSurvey_ = element.name == "Survey";
      return element.name == "Point";
    }
    return depth == 3 && section_ == Section::kVendor && vendorSurvey_ &&
           element.name == "GPSSetup";
  }

  void Record(int depth, TXmlNode&& record) override {
    if (section_ == Section::kCgPoints) {
      ReadCgPoint(record);
    } else if (section_ == Section::kSurvey) {
      KeepSurveySetup(record);
    } else if (depth == 2) {
      KeepVendorPoint(record);
    } else {
      KeepVendorSetup(record);
    }
  }

  void Finish() {
    finished_ = true;
    IndexPointsByName();
    for (const SurveySetup& setup : surveySetups_) ApplySurveySetup(setup);
    for (const VendorPoint& point : vendorPoints_) ApplyVendorPoint(point);

    std::reverse(data_.MeasPointList.begin(), data_.MeasPointList.end());
    IndexPointsByName();
    for (const VendorSetup& setup : vendorSetups_) ApplyVendorSetup(setup);

    // "12@3": the field software marks repeated measurements after an "@".
    for (const auto& p : data_.MeasPointList) {
      const std::size_t at = p->name.view().find('@', 1);
      if (at != std::string_view::npos) p->name = TShortText(p->name.view().substr(0, at));
    }

    data_.JBDT = data_.GetFirstDate();
    if (data_.JBDT == 0) data_.JBDT = jobTime_;
  }

 private:
  // The first point of each name in list order, as a walk of the list would find it; made
  // again when the order changes (the list itself does not grow while it is used).
  void IndexPointsByName() {
    firstByName_.Clear();
    firstByName_.Reserve(data_.MeasPointList.size());
    for (const auto& p : data_.MeasPointList) firstByName_.AddIfNew(p.get());
  }
  PMeasPoint PointNamed(std::string_view name) const { return firstByName_.Find(name); }

  void ReadCgPoint(const TXmlNode& cg) {
    auto p = std::make_unique<TMeasPoint>();
    p->fixName = "Auto";
    p->name = cg.Attribute("name");
    const std::string& what = What("point \"", p->name);
    const std::string_view stamp = cg.Attribute("timeStamp");
    if (!stamp.empty()) p->time = ReadIsoTime(stamp, what, "timeStamp");
    p->sourceType = KindOfRole(cg.Attribute("role"));

    const std::string_view text = NodeTextView(&cg);
    if (!text.empty()) {
      std::string_view parts[3];
      const std::size_t count = CoordinateParts(text, parts);
      if (count < 2) throw TImportError(diagnostic_key::kBadValue, what + "coordinates \"" + std::string(text) + "\" have a single part");
      p->x = ReadNumber(parts[0], what, "northing");
      p->y = ReadNumber(parts[1], what, "easting");
      if (count > 2) p->h = ReadNumber(parts[2], what, "height");
    }
    // The index follows the reading, for the set-ups applied at once.
    firstByName_.AddIfNew(data_.Append(std::move(p)));
  }

  // A number of a kept record: its value, or the failure that reading it gives, raised
  // only when the record is applied (in the order a reading of the whole file has). A value
  // read is always finite, so a failure is kept in the same eight bytes as a NaN whose
  // payload is 1 + its index in failures_ (the kept records come one per point).
  struct LaterNumber {
    double value = 0;
  };
  static constexpr std::uint64_t kFailureMark = 0x7FF8000000000000ull;
  static constexpr std::uint64_t kFailurePayload = 0x0007FFFFFFFFFFFFull;
  LaterNumber Later(std::string_view text, std::string_view whatStart, std::string_view whatEnd) {
    LaterNumber number;
    try {
      number.value = ReadNumber(text, whatStart, whatEnd);
    } catch (const TImportError& e) {
      failures_.emplace_back(e.what());
      const std::uint64_t bits = kFailureMark | static_cast<std::uint64_t>(failures_.size());
      std::memcpy(&number.value, &bits, sizeof bits);
    }
    return number;
  }
  static bool Fails(const LaterNumber& number) { return std::isnan(number.value); }
  double Take(const LaterNumber& number) const {
    if (std::isnan(number.value)) {
      std::uint64_t bits = 0;
      std::memcpy(&bits, &number.value, sizeof bits);
      throw TImportError(diagnostic_key::kBadValue, failures_[(bits & kFailurePayload) - 1]);
    }
    return number.value;
  }

  // One of each is kept for a point until the end: names in 16-byte texts, the flags beside
  // each other.
  struct SurveySetup {
    TShortText name;
    LaterNumber antennaHeight;
    LaterNumber rms, xx, yy, zz;
    bool hasQuality = false;
  };
  struct VendorPoint {
    TShortText name;
    int kind = -1;  // the kind its class names, -1: none
    bool hasGeodetic = false;
    bool hasGrid = false;
    LaterNumber lat, lon, eh;
    LaterNumber x, y, h;
  };
  struct VendorSetup {
    TShortText name;
    TShortText base;
    LaterNumber pdop;
    int satellites = 0;
    int positions = 0;
    bool hasQuality = false;
    bool hasSatellites = false;
    bool hasRtk = false;
  };

  // The records kept for later usually come one per point, after the points: room for as
  // many at once, so that the list does not grow (held twice while it moves) at the largest
  // moment of the reading.
  template <class Records>
  void ReserveForEachPoint(Records& records) const {
    if (records.empty()) records.reserve(data_.MeasPointList.size());
  }

  void KeepSurveySetup(const TXmlNode& setup) {
    const TXmlNode* position = setup.Child("GPSPosition");
    if (position == nullptr) return;  // a set-up without a position names no point
    SurveySetup kept;
    kept.name = position->Attribute("pntRef");
    const std::string& what = What("set-up of \"", kept.name);
    kept.antennaHeight = Later(setup.Attribute("antennaHeight"), what, "antennaHeight");
    if (const TXmlNode* qc = position->Child("GPSQCInfoLevel2")) {
      kept.hasQuality = true;
      kept.rms = Later(qc->Attribute("RMS"), what, "RMS");
      kept.xx = Later(qc->Attribute("covarianceXX"), what, "covarianceXX");
      kept.yy = Later(qc->Attribute("covarianceYY"), what, "covarianceYY");
      kept.zz = Later(qc->Attribute("covarianceZZ"), what, "covarianceZZ");
    }
    if (!setupsKept_ && ApplySurveySetupNow(kept)) return;
    // From the first one kept on, all are: the end applies them in file order.
    setupsKept_ = true;
    ReserveForEachPoint(surveySetups_);
    surveySetups_.push_back(std::move(kept));
  }

  // A set-up whose point is read already and which applies without a failure changes only
  // that point's antenna height and precision, which nothing else sets: applied at once,
  // it gives what applying it at the end gives, and it is not kept. Else false.
  bool ApplySurveySetupNow(const SurveySetup& setup) {
    if (PointNamed(setup.name) == nullptr || Fails(setup.antennaHeight)) return false;
    if (setup.hasQuality) {
      if (Fails(setup.rms) || Fails(setup.xx) || Fails(setup.yy) || Fails(setup.zz)) return false;
      const double rms = setup.rms.value, xx = setup.xx.value, yy = setup.yy.value,
                   zz = setup.zz.value;
      if (rms < 0 || xx + yy < 0 || zz < 0) return false;
    }
    ApplySurveySetup(setup);
    setupsApplied_ = true;
    return true;
  }

 public:
  // After a reading that stopped before its end (Finish not called): the set-ups applied
  // at once are taken back, as a reading that keeps them all until the end never applies
  // them then.
  void TakeBackSetUpsIfUnfinished() {
    if (finished_ || !setupsApplied_) return;
    for (const auto& p : data_.MeasPointList) {
      p->hAnt = 0;
      p->mp = 0;
      p->mh = 0;
    }
  }

 private:

  void ApplySurveySetup(const SurveySetup& setup) {
    PMeasPoint p = PointNamed(setup.name);
    if (p == nullptr) return;
    p->hAnt = Take(setup.antennaHeight);
    if (setup.hasQuality) {
      const double rms = Take(setup.rms);
      const double xx = Take(setup.xx);
      const double yy = Take(setup.yy);
      const double zz = Take(setup.zz);
      if (rms < 0 || xx + yy < 0 || zz < 0) {
        throw TImportError(diagnostic_key::kBadValue, "set-up of \"" + setup.name + "\": negative variance");
      }
      const double s0 = std::sqrt(rms);
      p->mp = static_cast<float>(std::sqrt(xx + yy) * s0);
      p->mh = static_cast<float>(std::sqrt(zz) * s0);
    }
  }

  void KeepVendorPoint(const TXmlNode& point) {
    ReserveForEachPoint(vendorPoints_);
    VendorPoint& kept = vendorPoints_.emplace_back();
    kept.name = point.Attribute("uniqueID");
    const std::string& what = What("point \"", kept.name);
    const std::string_view cls = point.Attribute("class");
    if (cls == "measured") kept.kind = kMeasRover;
    else if (cls == "reference") kept.kind = kMeasBase;
    else if (cls == "control") kept.kind = kMeasStored;

    const TXmlNode* coordinates = point.Child("Coordinates");
    if (const TXmlNode* geo = Descendant(coordinates, "WGS84", "Geodetic")) {
      kept.hasGeodetic = true;
      kept.lat = Later(geo->Attribute("lat"), what, "lat");
      kept.lon = Later(geo->Attribute("lon"), what, "lon");
      kept.eh = Later(geo->Attribute("hghtE"), what, "hghtE");
    }
    if (const TXmlNode* grid = Descendant(coordinates, "Local", "Grid")) {
      kept.hasGrid = true;
      kept.x = Later(grid->Attribute("n"), what, "n");
      kept.y = Later(grid->Attribute("e"), what, "e");
      kept.h = Later(grid->Attribute("hghtE"), what, "grid hghtE");
    }
  }

  void ApplyVendorPoint(const VendorPoint& point) {
    PMeasPoint p = PointNamed(point.name);
    if (p == nullptr) return;
    if (point.kind >= 0) p->sourceType = static_cast<std::uint8_t>(point.kind);
    if (point.hasGeodetic) {
      p->lat = Take(point.lat);
      p->lon = Take(point.lon);
      p->eh = Take(point.eh);
    }
    if (point.hasGrid) {
      p->x = Take(point.x);
      p->y = Take(point.y);
      p->h = Take(point.h);
    }
  }

  void KeepVendorSetup(const TXmlNode& setup) {
    const TXmlNode* position = setup.Child("GPSPosition");
    if (position == nullptr) return;
    ReserveForEachPoint(vendorSetups_);
    VendorSetup& kept = vendorSetups_.emplace_back();
    kept.name = position->Attribute("targetPntRef");
    const std::string& what = What("vendor set-up of \"", kept.name);
    if (const TXmlNode* quality = position->Child("GPSQuality")) {
      kept.hasQuality = true;
      kept.pdop = Later(quality->Attribute("PDOP"), what, "PDOP");
    }
    if (const TXmlNode* sats = position->Child("SatelliteInfo")) {
      kept.hasSatellites = true;
      kept.satellites = ReadWholeNumber(sats->Attribute("GPSSatUsed"));
    }
    if (const TXmlNode* rtk = position->Child("RTKInfo")) {
      kept.hasRtk = true;
      kept.base = rtk->Attribute("referenceRef");
      kept.positions = ReadWholeNumber(rtk->Attribute("numRTKPositionUsed"));
    }
  }

  void ApplyVendorSetup(const VendorSetup& setup) {
    PMeasPoint p = PointNamed(setup.name);
    if (p == nullptr) return;
    if (setup.hasQuality) p->PDOP = Take(setup.pdop);
    if (setup.hasSatellites) p->SAT = setup.satellites;
    if (setup.hasRtk) {
      p->baseName = setup.base.view();
      if (!setup.base.empty()) p->fixName = "Fix";
      p->EP = setup.positions;
    }
  }

  const std::string& path_;
  TMeasData& data_;
  // The child of the root element last opened, and whether the element two levels down last
  // opened in the vendor's section is its survey.
  enum class Section { kOther, kCgPoints, kSurvey, kVendor, kCoordinateSystem };
  Section section_ = Section::kOther;
  bool vendorSurvey_ = false;
  bool setupsKept_ = false;     // a set-up was kept for the end: all later ones are too
  bool setupsApplied_ = false;  // a set-up was applied at once
  bool finished_ = false;
  std::vector<SurveySetup> surveySetups_;
  std::vector<VendorPoint> vendorPoints_;
  std::vector<VendorSetup> vendorSetups_;
  std::vector<std::string> failures_;  // of the kept records' numbers
  TDateTime jobTime_ = 0;
  TMeasPointNameIndex firstByName_;

  TRecordMessageStart What;
};

}  // namespace

TImportResult ImportLandXml(const std::string& filePath, TMeasData& data, TXmlFileReading reading) {
  LandXmlReader reader(filePath, data);
  TImportResult result =
      RunXmlImport(filePath, data, reader, [&] { reader.Finish(); }, reading);
  reader.TakeBackSetUpsIfUnfinished();
  return result;
}

}  // namespace kelvano

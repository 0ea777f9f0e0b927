#include "import/meas_data_import_land_xml.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <unordered_map>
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
  if (!ext.empty()) name = name.substr(0, name.find(ext));
  return name;
}

// The grandchild `second` of `node` under its first child `first`; nullptr when missing.
const TXmlNode* Descendant(const TXmlNode* node, const char* first, const char* second) {
  const TXmlNode* child = node == nullptr ? nullptr : node->Child(first);
  return child == nullptr ? nullptr : child->Child(second);
}

std::uint8_t KindOfRole(const std::string& role) {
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
      section_ = element.name;
      if (section_ == "CoordinateSystem") data_.CSNM = element.Attribute("name");
      if (section_ == "HexagonLandXML") {
        // Of several vendor sections, the last one counts.
        vendorPoints_.clear();
        vendorSetups_.clear();
      }
      return false;
    }
    if (depth == 2) {
      vendorPart_ = element.name;
      if (section_ == "CgPoints") return element.name == "CgPoint";
      if (section_ == "Survey") return element.name == "GPSSetup";
      return section_ == "HexagonLandXML" && element.name == "Point";
    }
    return depth == 3 && section_ == "HexagonLandXML" && vendorPart_ == "Survey" &&
           element.name == "GPSSetup";
  }

  void Record(int depth, TXmlNode&& record) override {
    if (section_ == "CgPoints") {
      ReadCgPoint(record);
    } else if (section_ == "Survey") {
      surveySetups_.push_back(std::move(record));
    } else if (depth == 2) {
      vendorPoints_.push_back(std::move(record));
    } else {
      vendorSetups_.push_back(std::move(record));
    }
  }

  void Finish() {
    IndexPointsByName();
    for (const TXmlNode& setup : surveySetups_) ReadSurveySetup(setup);
    for (const TXmlNode& point : vendorPoints_) ReadVendorPoint(point);

    std::reverse(data_.MeasPointList.begin(), data_.MeasPointList.end());
    IndexPointsByName();
    for (const TXmlNode& setup : vendorSetups_) ReadVendorSetup(setup);

    // "12@3": the field software marks repeated measurements after an "@".
    for (const auto& p : data_.MeasPointList) {
      const std::size_t at = p->name.find('@', 1);
      if (at != std::string::npos) p->name.erase(at);
    }

    data_.JBDT = data_.GetFirstDate();
    if (data_.JBDT == 0) data_.JBDT = jobTime_;
  }

 private:
  // The first point of each name in list order, as a walk of the list would find it; made
  // again when the order changes (the list itself does not grow while it is used).
  void IndexPointsByName() {
    firstByName_.clear();
    for (const auto& p : data_.MeasPointList) firstByName_.emplace(p->name, p.get());
  }
  PMeasPoint PointNamed(const std::string& name) const {
    const auto found = firstByName_.find(name);
    return found == firstByName_.end() ? nullptr : found->second;
  }

  void ReadCgPoint(const TXmlNode& cg) {
    auto p = std::make_unique<TMeasPoint>();
    p->fixName = "Auto";
    p->name = std::string(cg.Attribute("name"));
    const std::string what = "point \"" + p->name + "\": ";
    const std::string stamp = std::string(cg.Attribute("timeStamp"));
    if (!stamp.empty()) p->time = ReadIsoTime(stamp, what + "timeStamp");
    p->sourceType = KindOfRole(std::string(cg.Attribute("role")));

    const std::string text = NodeText(&cg);
    if (!text.empty()) {
      const StringList parts = SplitToList(text, " ", false);
      if (parts.size() < 2) throw TImportError(what + "coordinates \"" + text + "\" have a single part");
      p->x = ReadNumber(parts[0], what + "northing");
      p->y = ReadNumber(parts[1], what + "easting");
      if (parts.size() > 2) p->h = ReadNumber(parts[2], what + "height");
    }
    data_.Append(std::move(p));
  }

  void ReadSurveySetup(const TXmlNode& setup) {
    const TXmlNode* position = setup.Child("GPSPosition");
    if (position == nullptr) return;  // a set-up without a position names no point
    const std::string name = std::string(position->Attribute("pntRef"));
    PMeasPoint p = PointNamed(name);
    if (p == nullptr) return;
    const std::string what = "set-up of \"" + name + "\": ";
    p->hAnt = ReadNumber(std::string(setup.Attribute("antennaHeight")), what + "antennaHeight");
    if (const TXmlNode* qc = position->Child("GPSQCInfoLevel2")) {
      const double rms = ReadNumber(std::string(qc->Attribute("RMS")), what + "RMS");
      const double xx = ReadNumber(std::string(qc->Attribute("covarianceXX")), what + "covarianceXX");
      const double yy = ReadNumber(std::string(qc->Attribute("covarianceYY")), what + "covarianceYY");
      const double zz = ReadNumber(std::string(qc->Attribute("covarianceZZ")), what + "covarianceZZ");
      if (rms < 0 || xx + yy < 0 || zz < 0) throw TImportError(what + "negative variance");
      const double s0 = std::sqrt(rms);
      p->mp = static_cast<float>(std::sqrt(xx + yy) * s0);
      p->mh = static_cast<float>(std::sqrt(zz) * s0);
    }
  }

  void ReadVendorPoint(const TXmlNode& point) {
    const std::string name = std::string(point.Attribute("uniqueID"));
    PMeasPoint p = PointNamed(name);
    if (p == nullptr) return;
    const std::string what = "point \"" + name + "\": ";
    const std::string cls = std::string(point.Attribute("class"));
    if (cls == "measured") p->sourceType = kMeasRover;
    else if (cls == "reference") p->sourceType = kMeasBase;
    else if (cls == "control") p->sourceType = kMeasStored;

    const TXmlNode* coordinates = point.Child("Coordinates");
    if (const TXmlNode* geo = Descendant(coordinates, "WGS84", "Geodetic")) {
      p->lat = ReadNumber(std::string(geo->Attribute("lat")), what + "lat");
      p->lon = ReadNumber(std::string(geo->Attribute("lon")), what + "lon");
      p->eh = ReadNumber(std::string(geo->Attribute("hghtE")), what + "hghtE");
    }
    if (const TXmlNode* grid = Descendant(coordinates, "Local", "Grid")) {
      p->x = ReadNumber(std::string(grid->Attribute("n")), what + "n");
      p->y = ReadNumber(std::string(grid->Attribute("e")), what + "e");
      p->h = ReadNumber(std::string(grid->Attribute("hghtE")), what + "grid hghtE");
    }
  }

  void ReadVendorSetup(const TXmlNode& setup) {
    const TXmlNode* position = setup.Child("GPSPosition");
    if (position == nullptr) return;
    const std::string name = std::string(position->Attribute("targetPntRef"));
    PMeasPoint p = PointNamed(name);
    if (p == nullptr) return;
    const std::string what = "vendor set-up of \"" + name + "\": ";
    if (const TXmlNode* quality = position->Child("GPSQuality")) {
      p->PDOP = ReadNumber(std::string(quality->Attribute("PDOP")), what + "PDOP");
    }
    if (const TXmlNode* sats = position->Child("SatelliteInfo")) {
      p->SAT = ReadWholeNumber(std::string(sats->Attribute("GPSSatUsed")));
    }
    if (const TXmlNode* rtk = position->Child("RTKInfo")) {
      const std::string base = std::string(rtk->Attribute("referenceRef"));
      p->baseName = base;
      if (!base.empty()) p->fixName = "Fix";
      p->EP = ReadWholeNumber(std::string(rtk->Attribute("numRTKPositionUsed")));
    }
  }

  const std::string& path_;
  TMeasData& data_;
  std::string section_;     // the child of the root element last opened
  std::string vendorPart_;  // the element two levels down last opened
  std::vector<TXmlNode> surveySetups_, vendorPoints_, vendorSetups_;
  TDateTime jobTime_ = 0;
  std::unordered_map<std::string, PMeasPoint> firstByName_;
};

}  // namespace

TImportResult ImportLandXml(const std::string& filePath, TMeasData& data) {
  LandXmlReader reader(filePath, data);
  return RunXmlImport(filePath, data, reader, [&] { reader.Finish(); });
}

}  // namespace kelvano

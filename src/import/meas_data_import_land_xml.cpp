/*
 * Builds the point list in passes over the XML tree. The first pass creates the points; the survey
 * section then adds antenna heights and precisions, the vendor points add positions and kinds, and
 * the vendor set-ups add solution data after the list is reversed. The later passes create
 * nothing: they look points up by name in an index that has to match the current list order.
 * Repeat marks are cut from the names last, because those look-ups need the full names.
 */
#include "import/meas_data_import_land_xml.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <unordered_map>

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

// A first choice that ReadVendorPoint may replace. A missing or unknown role gives a hidden point,
// which WriteRW5Lines leaves out.
std::uint8_t KindOfRole(const std::string& role) {
  if (role == "measured") return kMeasRover;
  if (role == "control point") return kMeasStored;
  return kMeasHidden;
}

bool Is(pugi::xml_node node, const char* name) { return std::strcmp(node.name(), name) == 0; }

class LandXmlReader {
 public:
  LandXmlReader(const TXmlFile& file, const std::string& path, TMeasData& data)
      : file_(file), path_(path), data_(data) {}

  void Run() {
    pugi::xml_node root = file_.doc.document_element();
    const std::string stamp = std::string(root.attribute("date").value()) + "T" +
                              root.attribute("time").value();
    try {
      jobTime_ = ReadIsoTime(stamp, "job date and time");
    } catch (const TImportError&) {
      jobTime_ = 0;  // a file without a usable job date still has its points
    }
    data_.JBNM = FileNameWithoutExtension(path_);

    // Stays an empty node when the file has no vendor section; pugixml then yields no children, so
    // the vendor loops below do nothing.
    pugi::xml_node vendor;
    for (pugi::xml_node child : root.children()) {
      if (Is(child, "CoordinateSystem")) {
        data_.CSNM = child.attribute("name").value();
      } else if (Is(child, "CgPoints")) {
        for (pugi::xml_node cg : child.children("CgPoint")) {
          if (file_.IsWhole(cg)) ReadCgPoint(cg);
        }
      } else if (Is(child, "HexagonLandXML")) {
        vendor = child;
      }
    }

    // Needs all the points in the list first: a name missing from the index makes the passes below
    // skip its data.
    IndexPointsByName();
    for (pugi::xml_node survey : root.children("Survey")) {
      for (pugi::xml_node setup : survey.children("GPSSetup")) {
        if (file_.IsWhole(setup)) ReadSurveySetup(setup);
      }
    }

    for (pugi::xml_node point : vendor.children("Point")) {
      if (file_.IsWhole(point)) ReadVendorPoint(point);
    }

    // Only the owning pointers change places, so the points keep their addresses. What changes is
    // which of two equal names comes first, hence the new index: vendor positions went to the
    // first such point in the file, and vendor set-ups now go to the last.
    std::reverse(data_.MeasPointList.begin(), data_.MeasPointList.end());
    IndexPointsByName();

    for (pugi::xml_node survey : vendor.children("Survey")) {
      for (pugi::xml_node setup : survey.children("GPSSetup")) {
        if (file_.IsWhole(setup)) ReadVendorSetup(setup);
      }
    }

    // "12@3": the field software marks repeated measurements after an "@".
    for (const auto& p : data_.MeasPointList) {
      // The search starts at the second character, so a name that begins with "@" is not emptied.
      const std::size_t at = p->name.find('@', 1);
      if (at != std::string::npos) p->name.erase(at);
    }

    // The list is reversed by now, so this is the time of the last dated point in the file.
    data_.JBDT = data_.GetFirstDate();
    if (data_.JBDT == 0) data_.JBDT = jobTime_;
  }

 private:
  // The first point of each name in list order, as a walk of the list would find it; made
  // again when the order changes (the list itself does not grow while it is used).
  void IndexPointsByName() {
    firstByName_.clear();
    // emplace leaves an existing entry alone, which is why the first point of a name wins.
    for (const auto& p : data_.MeasPointList) firstByName_.emplace(p->name, p.get());
  }
  PMeasPoint PointNamed(const std::string& name) const {
    const auto found = firstByName_.find(name);
    return found == firstByName_.end() ? nullptr : found->second;
  }

  void ReadCgPoint(pugi::xml_node cg) {
    auto p = std::make_unique<TMeasPoint>();
    // Holds until ReadVendorSetup finds a reference station for the point.
    p->fixName = "Auto";
    p->name = cg.attribute("name").value();
    const std::string what = "point \"" + p->name + "\": ";
    const std::string stamp = cg.attribute("timeStamp").value();
    // A point without a stamp keeps time 0, but a stamp that does not convert ends the import.
    if (!stamp.empty()) p->time = ReadIsoTime(stamp, what + "timeStamp");
    p->sourceType = KindOfRole(cg.attribute("role").value());

    const std::string text = NodeText(cg);
    if (!text.empty()) {
      const StringList parts = SplitToList(text, " ", false);
      // A single part is an error, while no text at all is accepted and leaves the coordinates at
      // 0. The height is optional.
      if (parts.size() < 2) throw TImportError(what + "coordinates \"" + text + "\" have a single part");
      p->x = ReadNumber(parts[0], what + "northing");
      p->y = ReadNumber(parts[1], what + "easting");
      if (parts.size() > 2) p->h = ReadNumber(parts[2], what + "height");
    }
    data_.Append(std::move(p));
  }

  void ReadSurveySetup(pugi::xml_node setup) {
    pugi::xml_node position = setup.child("GPSPosition");
    if (!position) return;  // a set-up without a position names no point
    const std::string name = position.attribute("pntRef").value();
    PMeasPoint p = PointNamed(name);
    // A set-up for a name outside the list is skipped without an error.
    if (p == nullptr) return;
    const std::string what = "set-up of \"" + name + "\": ";
    p->hAnt = ReadNumber(setup.attribute("antennaHeight").value(), what + "antennaHeight");
    if (pugi::xml_node qc = position.child("GPSQCInfoLevel2")) {
      const double rms = ReadNumber(qc.attribute("RMS").value(), what + "RMS");
      const double xx = ReadNumber(qc.attribute("covarianceXX").value(), what + "covarianceXX");
      const double yy = ReadNumber(qc.attribute("covarianceYY").value(), what + "covarianceYY");
      const double zz = ReadNumber(qc.attribute("covarianceZZ").value(), what + "covarianceZZ");
      // The square roots below would give NaN for negative values. The two horizontal terms are
      // tested as a sum because only their sum goes under a root.
      if (rms < 0 || xx + yy < 0 || zz < 0) throw TImportError(what + "negative variance");
      const double s0 = std::sqrt(rms);
      // Example: RMS 0.25 gives s0 = 0.5; with xx = yy = 0.0002 the horizontal precision is 0.02 *
      // 0.5 = 0.01 m.
      p->mp = static_cast<float>(std::sqrt(xx + yy) * s0);
      p->mh = static_cast<float>(std::sqrt(zz) * s0);
    }
  }

  void ReadVendorPoint(pugi::xml_node point) {
    const std::string name = point.attribute("uniqueID").value();
    PMeasPoint p = PointNamed(name);
    if (p == nullptr) return;
    const std::string what = "point \"" + name + "\": ";
    const std::string cls = point.attribute("class").value();
    // Any other class keeps the kind that the point's role gave it.
    if (cls == "measured") p->sourceType = kMeasRover;
    else if (cls == "reference") p->sourceType = kMeasBase;
    else if (cls == "control") p->sourceType = kMeasStored;

    pugi::xml_node coordinates = point.child("Coordinates");
    // A missing element anywhere in this chain gives an empty node, so the test fails and the
    // earlier values stay.
    if (pugi::xml_node geo = coordinates.child("WGS84").child("Geodetic")) {
      p->lat = ReadNumber(geo.attribute("lat").value(), what + "lat");
      p->lon = ReadNumber(geo.attribute("lon").value(), what + "lon");
      p->eh = ReadNumber(geo.attribute("hghtE").value(), what + "hghtE");
    }
    // Replaces the coordinates from the point list when the vendor section has its own.
    if (pugi::xml_node grid = coordinates.child("Local").child("Grid")) {
      p->x = ReadNumber(grid.attribute("n").value(), what + "n");
      p->y = ReadNumber(grid.attribute("e").value(), what + "e");
      p->h = ReadNumber(grid.attribute("hghtE").value(), what + "grid hghtE");
    }
  }

  void ReadVendorSetup(pugi::xml_node setup) {
    pugi::xml_node position = setup.child("GPSPosition");
    if (!position) return;
    const std::string name = position.attribute("targetPntRef").value();
    PMeasPoint p = PointNamed(name);
    if (p == nullptr) return;
    const std::string what = "vendor set-up of \"" + name + "\": ";
    if (pugi::xml_node quality = position.child("GPSQuality")) {
      p->PDOP = ReadNumber(quality.attribute("PDOP").value(), what + "PDOP");
    }
    if (pugi::xml_node sats = position.child("SatelliteInfo")) {
      p->SAT = ReadWholeNumber(sats.attribute("GPSSatUsed").value());
    }
    if (pugi::xml_node rtk = position.child("RTKInfo")) {
      const std::string base = rtk.attribute("referenceRef").value();
      p->baseName = base;
      // A named reference turns "Auto" into "Fix", which WriteRW5Lines writes as solution 10. The
      // base name comes from the file, so this reader does without CorrectRecords.
      if (!base.empty()) p->fixName = "Fix";
      p->EP = ReadWholeNumber(rtk.attribute("numRTKPositionUsed").value());
    }
  }

  const TXmlFile& file_;
  const std::string& path_;
  TMeasData& data_;
  TDateTime jobTime_ = 0;
  // Borrowed pointers, valid as long as the list owns the points.
  std::unordered_map<std::string, PMeasPoint> firstByName_;
};

}  // namespace

TImportResult ImportLandXml(const std::string& filePath, TMeasData& data) {
  // Failures leave Run as exceptions, and RunXmlImport turns them into the result.
  return RunXmlImport(filePath, data, nullptr, [&](const TXmlFile& file) {
    LandXmlReader(file, filePath, data).Run();
  });
}

}  // namespace kelvano

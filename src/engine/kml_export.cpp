#include "engine/kml_export.h"

#include "engine/html_text.h"
#include "geodesy/grid_conversions.h"
#include "infra/language.h"
#include "infra/text_file.h"
#include "infra/text_utils.h"

namespace kelvano {

namespace {

const char* const kIconFolder = "http://maps.google.com/mapfiles/kml/pal4/";

// The ids are tied to the "#..." style URLs that KmlDocumentLines passes to AddFolder; an id
// changed in one place must change in the other.
struct TKmlStyle {
  const char* id;    // the style map; its normal and highlight styles add "_n" and "_h"
  const char* icon;  // file in the icon palette
};

const TKmlStyle kStyles[] = {
    {"punkt", "icon57.png"},
    {"baza", "icon49.png"},
    {"katalogowy", "icon48.png"},
};

// Text from the report placed into an element: escaped, and without the control characters
// that an XML document cannot hold.
std::string XmlText(std::string_view text) {
  std::string kept;
  kept.reserve(text.size());
  // The cast matters where char is signed: the UTF-8 bytes of a letter such as "ó" would be
  // negative and get dropped. Line breaks are dropped too, so the text stays on one line.
  for (char c : text)
    if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') kept += c;
  return HtmlEscape(kept);
}

// The raw file's name without folder and extension.
std::string DocumentName(const std::string& rawFilePath) {
  // The folder goes first, so that a dot in its name is not taken for the extension. Just the last
  // dot counts: "C:\jobs\site.v2.rw5" gives "site.v2".
  const std::size_t slash = rawFilePath.find_last_of("/\\");
  std::string name = slash == std::string::npos ? rawFilePath : rawFilePath.substr(slash + 1);
  const std::size_t dot = name.find_last_of('.');
  if (dot != std::string::npos) name.erase(dot);
  return name;
}

void AddStyle(std::vector<std::string>& lines, const std::string& id, const std::string& icon,
              bool highlight) {
  lines.push_back("    <Style id=\"" + id + "\">");
  lines.push_back("      <IconStyle>");
  // The normal style leaves the scale at KML's default of 1, so the icon grows when highlighted.
  if (highlight) lines.push_back("        <scale>1.2</scale>");
  lines.push_back("        <Icon>");
  lines.push_back("          <href>" + std::string(kIconFolder) + icon + "</href>");
  lines.push_back("        </Icon>");
  lines.push_back("      </IconStyle>");
  lines.push_back("    </Style>");
}

void AddStyleMap(std::vector<std::string>& lines, const std::string& id) {
  lines.push_back("    <StyleMap id=\"" + id + "\">");
  for (const char* key : {"normal", "highlight"}) {
    // Must equal the suffixes KmlDocumentLines gives to AddStyle, or the map points at no style:
    // "punkt" refers to "#punkt_n" and "#punkt_h".
    const std::string suffix = key[0] == 'n' ? "_n" : "_h";
    lines.push_back("      <Pair>");
    lines.push_back("        <key>" + std::string(key) + "</key>");
    lines.push_back("        <styleUrl>#" + id + suffix + "</styleUrl>");
    lines.push_back("      </Pair>");
  }
  lines.push_back("    </StyleMap>");
}

// Writes the folders of placemarks, remembering the last position written.
class TPlacemarkWriter {
 public:
  // Keeps references, so both objects must outlive the writer, and the systems must be set up
  // before the first folder.
  TPlacemarkWriter(std::vector<std::string>& lines, TCoordinateSystems& systems)
      : FLines(lines), FSystems(systems) {}

  void AddFolder(const std::string& folderName, const std::vector<TKmlPoint>& points,
                 const std::string& style) {
    // An empty list writes no folder and leaves the last position as it was.
    if (points.empty()) return;
    FLines.push_back("    <Folder>");
    FLines.push_back("      <name>" + XmlText(folderName) + "</name>");
    for (const TKmlPoint& point : points) AddPlacemark(point, style);
    FLines.push_back("    </Folder>");
  }

  const std::string& LastLongitude() const { return FLongitude; }
  const std::string& LastLatitude() const { return FLatitude; }

 private:
  void AddPlacemark(const TKmlPoint& point, const std::string& style) {
    // Called for the geographic position it leaves in FSystems; the grid result is not used. The
    // position has to be read before the next conversion replaces it.
    FSystems.GridToGrid(point.northing, point.easting);
    FLongitude = FormatFixed(6, FSystems.LastLongitude);
    FLatitude = FormatFixed(6, FSystems.LastLatitude);
    FLines.push_back("      <Placemark>");
    FLines.push_back("        <name>" + XmlText(point.name) + "</name>");
    FLines.push_back("        <styleUrl>" + style + "</styleUrl>");
    FLines.push_back("        <Point>");
    // KML wants longitude first, though the conversion takes northing first.
    FLines.push_back("          <coordinates>" + FLongitude + "," + FLatitude + "</coordinates>");
    FLines.push_back("        </Point>");
    FLines.push_back("      </Placemark>");
  }

  std::vector<std::string>& FLines;
  TCoordinateSystems& FSystems;
  std::string FLongitude, FLatitude;
};

}  // namespace

std::optional<std::vector<std::string>> KmlDocumentLines(const TKmlInput& input) {
  TCoordinateSystems systems;
  if (!systems.SetInputSystem(input.recognizedSystem, true) ||
      !systems.SetOutputSystem("1992", false))
    return std::nullopt;

  std::vector<std::string> lines = {
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>",
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\"",
      "\txmlns:gx=\"http://www.google.com/kml/ext/2.2\">",
      "  <Document>",
      "    <name>" + XmlText(DocumentName(input.rawFilePath)) + " - Kelvano</name>",
  };
  for (const TKmlStyle& style : kStyles) {
    const std::string id = style.id;
    AddStyle(lines, id + "_n", style.icon, false);
    AddStyle(lines, id + "_h", style.icon, true);
    AddStyleMap(lines, id);
  }

  // The folder order decides the view: it centres on the last catalog point, without any on the
  // last measured point, and failing that on the last base.
  TPlacemarkWriter placemarks(lines, systems);
  placemarks.AddFolder(Tr("msgBaseStations", "Stacje bazowe"), input.bases, "#baza");
  placemarks.AddFolder(Tr("msgMeasuredPoints", "Punkty pomierzone"), input.reportedPoints,
                       "#punkt");
  placemarks.AddFolder(Tr("msgSrcCoord", "Punkty katalogowe"), input.catalogPoints,
                       "#katalogowy");

  lines.push_back("    <LookAt>");
  lines.push_back("      <longitude>" + placemarks.LastLongitude() + "</longitude>");
  lines.push_back("      <latitude>" + placemarks.LastLatitude() + "</latitude>");
  lines.push_back("      <range>1300.000000</range>");
  lines.push_back("    </LookAt>");
  lines.push_back("  </Document>");
  lines.push_back("</kml>");
  return lines;
}

TExportResult ExportKML(const TKmlInput& input, const std::string& kmlPath) {
  const std::optional<std::vector<std::string>> lines = KmlDocumentLines(input);
  if (!lines)
    return NothingToExport(input.rawFilePath,
                           input.rawFilePath +
                               ": the report has no coordinate system in force; no KML written");
  return WriteExport(kmlPath, [&] { SaveTextLines(kmlPath, *lines, TextEncoding::Utf8); });
}

}  // namespace kelvano

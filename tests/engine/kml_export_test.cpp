// The KML export: the file's exact layout, a document an XML parser reads, placemarks where
// the points lie, and no file without a coordinate system.
#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/kml_export.h"
#include "support/temp_dir_test.h"

namespace kelvano::test {
namespace {

namespace fs = std::filesystem;

// Gives each test an output path inside the fixture's temporary directory, where a test can also
// check that no file was created.
class KmlExport : public TempDirTest {
 protected:
  void SetUp() override {
    // The base class has to run first, because the path is built from the directory it prepares.
    TempDirTest::SetUp();
    path = (dir / "out.kml").string();
  }

  std::string WrittenText() const {
    // Binary mode keeps the line endings as they are on disk; text mode on Windows would turn CR
    // LF into LF and hide a wrong ending.
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }

  std::string path;
};

// Points of zone "2000/6" near its central meridian (18° E).
TKmlInput ZoneSixInput() {
  TKmlInput input;
  input.rawFilePath = "/field/2024/Żuławy job.rw5";
  input.recognizedSystem = "2000/6";
  input.bases = {{"BASE", 5984000.0, 6499000.0}};
  // Coordinates are given north first, then east. In this zone 6500000 is the easting of the
  // central meridian, so the first point lies exactly on 18° E. The names hold XML special
  // characters and Polish letters to test escaping and encoding.
  input.reportedPoints = {{"A&B <1>", 5985000.0, 6500000.0}, {"Źródło", 5985100.0, 6500100.0}};
  return input;
}

TEST_F(KmlExport, ParsedBackWithItsPointsNearEighteenDegreesEast) {
  ASSERT_TRUE(ExportKML(ZoneSixInput(), path).success());
  pugi::xml_document document;
  const pugi::xml_parse_result parsed = document.load_file(path.c_str());
  ASSERT_TRUE(parsed) << parsed.description();
  const pugi::xml_node kml = document.child("kml");
  EXPECT_STREQ(kml.attribute("xmlns").value(), "http://www.opengis.net/kml/2.2");
  EXPECT_STREQ(kml.attribute("xmlns:gx").value(), "http://www.google.com/kml/ext/2.2");
  const pugi::xml_node doc = kml.child("Document");
  // The title is the raw file's name without folder and extension.
  EXPECT_STREQ(doc.child_value("name"), "Żuławy job - Kelvano");

  std::vector<std::string> folders, names;
  for (const pugi::xml_node folder : doc.children("Folder")) {
    folders.push_back(folder.child_value("name"));
    for (const pugi::xml_node placemark : folder.children("Placemark")) {
      names.push_back(placemark.child_value("name"));
      const std::string coordinates = placemark.child("Point").child_value("coordinates");
      const double lon = std::stod(coordinates.substr(0, coordinates.find(',')));
      const double lat = std::stod(coordinates.substr(coordinates.find(',') + 1));
      // With longitude expected near 18 and latitude near 54, swapped axes would fail both checks.
      EXPECT_NEAR(lon, 18.0, 0.05) << names.back();
      EXPECT_NEAR(lat, 54.0, 0.05) << names.back();
    }
  }
  // There is no folder for catalogue points because the input has none; a group without points is
  // left out.
  EXPECT_EQ(folders, (std::vector<std::string>{"Stacje bazowe", "Punkty pomierzone"}));
  EXPECT_EQ(names, (std::vector<std::string>{"BASE", "A&B <1>", "Źródło"}));
  // The view is on the last point written.
  const pugi::xml_node lookAt = doc.child("LookAt");
  // The last point lies 100 m east of the meridian, and a degree of longitude at this latitude is
  // about 65500 m, so the offset is about 0.0015°. The tolerance of 0.0005 is tight enough to tell
  // it from the first point at 18.0.
  EXPECT_NEAR(std::stod(lookAt.child_value("longitude")), 18.0 + 100 / 65500.0, 0.0005);
}

TEST_F(KmlExport, FileLaidOutLineByLineInUtf8WithCrLf) {
  TKmlInput input;
  // The backslash path must be split into folder and name on other platforms as well, giving
  // "a&b".
  input.rawFilePath = "C:\\Pomiary\\a&b.raw";
  input.recognizedSystem = "2000/6";
  input.reportedPoints = {{"<1>", 5985000.0, 6500000.0}};
  ASSERT_TRUE(ExportKML(input, path).success());
  const std::string text = WrittenText();
  const std::string icons = "http://maps.google.com/mapfiles/kml/pal4/";
  std::string expected =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\"\r\n"
      "\txmlns:gx=\"http://www.google.com/kml/ext/2.2\">\r\n"
      "  <Document>\r\n"
      "    <name>a&amp;b - Kelvano</name>\r\n";
  // The styles of all three kinds are written in this order even though the input has only
  // measured points.
  for (const auto& [id, icon] : {std::pair{"punkt", "icon57.png"}, std::pair{"baza", "icon49.png"},
                                 std::pair{"katalogowy", "icon48.png"}}) {
    for (const char* kind : {"_n", "_h"}) {
      expected += "    <Style id=\"" + std::string(id) + kind + "\">\r\n      <IconStyle>\r\n";
      // Only the highlighted variant is enlarged; the normal one has no scale element.
      if (kind[1] == 'h') expected += "        <scale>1.2</scale>\r\n";
      expected += "        <Icon>\r\n          <href>" + icons + icon +
                  "</href>\r\n        </Icon>\r\n      </IconStyle>\r\n    </Style>\r\n";
    }
    expected += "    <StyleMap id=\"" + std::string(id) +
                "\">\r\n"
                "      <Pair>\r\n        <key>normal</key>\r\n        <styleUrl>#" +
                id +
                "_n</styleUrl>\r\n      </Pair>\r\n"
                "      <Pair>\r\n        <key>highlight</key>\r\n        <styleUrl>#" +
                id + "_h</styleUrl>\r\n      </Pair>\r\n    </StyleMap>\r\n";
  }
  // 13 is the length of the opening tag. If the tag is missing, npos + 13 wraps round to 12, so
  // the next check compares with the same wrapped sum instead of plain npos.
  const std::size_t at = text.find("<coordinates>") + 13;
  ASSERT_NE(at, std::string::npos + 13);
  const std::string lonLat = text.substr(at, text.find("</coordinates>") - at);
  ASSERT_EQ(lonLat.substr(0, 10), "18.000000,");
  // The latitude was copied from the output into the expected text, so the comparison above cannot
  // judge its format. Nine characters are two digits, the point and six decimals, which also rules
  // out a trailing altitude.
  const std::string lat = lonLat.substr(10);
  expected +=
      "    <Folder>\r\n"
      "      <name>Punkty pomierzone</name>\r\n"
      "      <Placemark>\r\n"
      "        <name>&lt;1&gt;</name>\r\n"
      "        <styleUrl>#punkt</styleUrl>\r\n"
      "        <Point>\r\n"
      "          <coordinates>18.000000," + lat + "</coordinates>\r\n"
      "        </Point>\r\n"
      "      </Placemark>\r\n"
      "    </Folder>\r\n"
      "    <LookAt>\r\n"
      "      <longitude>18.000000</longitude>\r\n"
      "      <latitude>" + lat + "</latitude>\r\n"
      "      <range>1300.000000</range>\r\n"
      "    </LookAt>\r\n"
      "  </Document>\r\n"
      "</kml>\r\n";
  EXPECT_EQ(text, expected);
  EXPECT_EQ(lat.size(), 9u);  // six decimals
}

TEST_F(KmlExport, ViewOnTheLastCatalogPointWhenThereAreAny) {
  TKmlInput input = ZoneSixInput();
  // The point lies 10 km east of the meridian, so its longitude differs from those of the base and
  // the measured points.
  input.catalogPoints = {{"K1", 5990000.0, 6510000.0}};
  const auto lines = KmlDocumentLines(input);
  ASSERT_TRUE(lines);
  const auto lookAt = std::find(lines->begin(), lines->end(), "    <LookAt>");
  ASSERT_NE(lookAt, lines->end());
  // The catalog folder comes last and the view follows its point.
  const std::string catalogCoordinates = *(lookAt - 4);
  // Counting back from the view, the closing tags of folder, placemark and point take three lines,
  // the coordinates are the fourth and the folder name the ninth. This holds only for a folder
  // with a single point.
  EXPECT_EQ(*(lookAt - 9), "      <name>Punkty katalogowe</name>");
  // Six blanks and the 11 characters of the tag make 17; the nine after them are the longitude
  // with six decimals.
  const std::string lon = lookAt[1].substr(17, 9);
  EXPECT_NE(catalogCoordinates.find("<coordinates>" + lon + ","), std::string::npos)
      << catalogCoordinates << " / " << lookAt[1];
}

TEST_F(KmlExport, WithoutPointsOnlyTheStylesAndAnEmptyView) {
  TKmlInput input;
  input.recognizedSystem = "2000/6";
  const auto lines = KmlDocumentLines(input);
  ASSERT_TRUE(lines);
  EXPECT_EQ(std::count(lines->begin(), lines->end(), "    <Folder>"), 0);
  const auto lookAt = std::find(lines->begin(), lines->end(), "    <LookAt>");
  ASSERT_NE(lookAt, lines->end());
  // The elements stay but hold no number, since zeros would point the view at a real place.
  EXPECT_EQ(lookAt[1], "      <longitude></longitude>");
  EXPECT_EQ(lookAt[2], "      <latitude></latitude>");
}

TEST_F(KmlExport, NoFileWithoutARecognisedSystem) {
  for (const char* system : {"", "*", "no such system"}) {
    TKmlInput input = ZoneSixInput();
    input.recognizedSystem = system;
    const TExportResult result = ExportKML(input, path);
    EXPECT_FALSE(result.success()) << system;
    EXPECT_TRUE(HasDiagnostic(result.diagnostics, diagnostic_key::kNothingToExport)) << system;
    EXPECT_EQ(result.text(), input.rawFilePath +
                                 ": the report has no coordinate system in force; no KML written");
    // The system has to be checked before the output is opened, or a failed export would leave an
    // empty file behind.
    EXPECT_FALSE(fs::exists(path)) << system;
  }
}

TEST_F(KmlExport, ControlCharactersOfANameAreLeftOut) {
  TKmlInput input = ZoneSixInput();
  // The literal is split because a hex escape takes in every hex digit that follows: "\x011" would
  // be one character. XML 1.0 does not allow these control characters even when escaped, so they
  // must be dropped for the file to load.
  input.reportedPoints[0].name = std::string("P\x01" "1\x1f");
  ASSERT_TRUE(ExportKML(input, path).success());
  pugi::xml_document document;
  ASSERT_TRUE(document.load_file(path.c_str()));
  EXPECT_NE(WrittenText().find("<name>P1</name>"), std::string::npos);
}

}  // namespace
}  // namespace kelvano::test

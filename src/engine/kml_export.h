// The KML export for Google Earth: the base stations, the reported points and the catalog
// points of a report, each set in a folder with its own icon, and a view on the last point
// written. The file is UTF-8 with CR LF line ends.
#pragma once

#include <optional>
#include <string>
#include <vector>
#include "infra/export_result.h"

namespace kelvano {

struct TKmlPoint {
  std::string name;
  double northing = 0;  // metres, in the report's coordinate system
  double easting = 0;
};

// What the export reads of a report.
struct TKmlInput {
  std::string rawFilePath;       // gives the document's name
  std::string recognizedSystem;  // the name of the system in force; empty when none is
  std::vector<TKmlPoint> bases;
  std::vector<TKmlPoint> reportedPoints;
  std::vector<TKmlPoint> catalogPoints;
};

// The lines of the KML document; none when the report's coordinate system cannot be set up.
std::optional<std::vector<std::string>> KmlDocumentLines(const TKmlInput& input);

// Writes the KML document to `kmlPath`. A report without a coordinate system in force writes
// nothing and gives an error with the key diagnostic_key::kNothingToExport ("<raw file>: the
// report has no coordinate system in force; no KML written"); a file that cannot be written
// gives an error naming it.
TExportResult ExportKML(const TKmlInput& input, const std::string& kmlPath);

}  // namespace kelvano

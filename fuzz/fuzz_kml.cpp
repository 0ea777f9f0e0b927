// Fuzz target: the KML document of any points under any coordinate system name.
// Input: lines; the first is the system ("" none, "*" not recognised, or a name of the fuzz
// projection database such as "2000/7"), each further line "kind name northing easting" with
// kind b (base), p (reported) or c (catalog).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/kml_export.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  fuzz::UseFuzzProjectionDatabase();
  std::istringstream in{std::string(fuzz::AsText(data, size))};
  TKmlInput input;
  input.rawFilePath = "job.rw5";
  std::getline(in, input.recognizedSystem);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string kind, northing, easting;
    TKmlPoint point;
    fields >> kind >> point.name >> northing >> easting;
    point.northing = std::strtod(northing.c_str(), nullptr);
    point.easting = std::strtod(easting.c_str(), nullptr);
    if (kind == "b") input.bases.push_back(point);
    else if (kind == "c") input.catalogPoints.push_back(point);
    else input.reportedPoints.push_back(point);
  }
  (void)KmlDocumentLines(input);
  return 0;
}

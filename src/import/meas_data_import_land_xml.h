// Reads a LandXML survey file, with the GNSS vendor section "HexagonLandXML", into the
// measurement list.
#pragma once

#include <string>

#include "import/import_result.h"
#include "import/meas_data.h"
#include "import/xml_record_reader.h"

namespace kelvano {

// Fills the empty `data` from the point list, the survey section and the vendor section.
// The points end up in reverse file order. Never throws: the first failure ends the
// import, the points read before it stay in `data`, and the result says the file was not
// read completely (with the file name and the failure).
TImportResult ImportLandXml(const std::string& filePath, TMeasData& data,
                           TXmlFileReading reading = TXmlFileReading::Blocks);

}  // namespace kelvano

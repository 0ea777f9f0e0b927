// Reads a Trimble JobXML job file (.jxl) into the measurement list.
#pragma once

#include <string>

#include "import/import_result.h"
#include "import/meas_data.h"
#include "import/xml_record_reader.h"

namespace kelvano {

// Fills the empty `data` from the field book and the reductions section of the job.
// Never throws: the first failure ends the import, the points read before it stay in
// `data`, and the result says the file was not read completely (with the file name and
// the failure). Selects the 1992 system as input and output system for the geocentric
// conversions.
TImportResult ImportJobXml(const std::string& filePath, TMeasData& data,
                           TXmlFileReading reading = TXmlFileReading::Blocks);

}  // namespace kelvano

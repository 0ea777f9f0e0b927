// Reader of the DAT point file of the Egstar field software: a header line, "Rem BaseStation"
// lines and point lines of 45 fields.
#pragma once

#include <string>

#include "import/meas_data.h"
#include "import/text_import_support.h"

namespace kelvano {

// Fills the empty `data`: bases numbered "1001", "1002", ..., measured and stored points,
// the recognised coordinate system. Sets the input system of the geodesy slots when one is
// recognised. Throws TTextImportError naming the file, the line and the value when the file
// cannot be read or a date and time or an angle does not convert.
void ImportEgstarDat(const std::string& filePath, TMeasData& data);

}  // namespace kelvano

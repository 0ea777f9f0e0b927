// Reader of the point export of the Landstar and SurvX field software (CSV or TXT with a
// header line, English or Polish column names).
#pragma once

#include <string>

#include "import/meas_data.h"
#include "import/text_import_support.h"

namespace kelvano {

// Fills the empty `data` with one measured point per data line, base stations from base
// columns or from base vectors, and the recognised coordinate system. Sets the input and
// output systems of the geodesy slots ("1992", or the recognised one).
// Throws TTextImportError naming the file (and the line and value) when the file cannot be
// read or a date-time or angle does not convert; `data` is then incomplete.
void ImportLandstarCsv(const std::string& filePath, TMeasData& data);
// The same for a file the user opens: a header that names no point name and no position
// (grid X and Y, or latitude and longitude) is not a point export, and throws
// TTextImportError naming the file, line 1 and the header.
void ImportLandstarPointExport(const std::string& filePath, TMeasData& data);

}  // namespace kelvano

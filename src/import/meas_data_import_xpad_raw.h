// Reader of the RAW export of the X-Pad field software (records JOB, LCS, GED, PNT, GPS, QTY).
#pragma once

#include <string>

#include "import/meas_data.h"
#include "import/text_import_support.h"
#include "infra/date_time.h"

namespace kelvano {

// Fills the empty `data` with the file's points; GPS and QTY records complete the measured
// point they name. Throws TTextImportError naming the file, the line and the value when the
// file cannot be read or a date ("DT") or time of day ("US") is not valid.
void ImportXPadRaw(const std::string& filePath, TMeasData& data);


}  // namespace kelvano

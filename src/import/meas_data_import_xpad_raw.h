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

// A UTC date-time in the computer's local time, with the offset in force now (not at the
// moment of the measurement); a negative result is moved forward by whole days.
TDateTime UtcToLocal(TDateTime utc);

// The same with a given offset of local time from UTC, in minutes (+120 two hours ahead).
TDateTime UtcToLocal(TDateTime utc, int localMinusUtcMinutes);

// The computer's current offset of local time from UTC, in minutes.
int CurrentUtcOffsetMinutes();

}  // namespace kelvano

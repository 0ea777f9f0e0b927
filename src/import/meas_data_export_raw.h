// Writes a TMeasData as the RW5 lines that the report engine reads.
#pragma once

#include <optional>

#include "import/meas_data.h"
#include "infra/text_lines.h"
#include "infra/text_utils.h"

namespace kelvano {

// Replaces the content of lines with the RW5 records of data: three header lines,
// then per point its date change, stored-point record or base block and epoch records.
// The only change made to data: a base without a time takes the time of the first
// rover that writes its base block.
void WriteRW5Lines(TMeasData& data, TTextLines& lines);
// The same lines written to a temporary file and read from its mapping (infra/line_spool.h),
// so they are not held in memory while they are read in order; none when that cannot be
// done here (the caller then writes them with WriteRW5Lines). Changes data as that does.
std::optional<TTextLines> WriteRW5LinesSpooled(TMeasData& data);

// Date text "MM-dd-yyyy" and time text "hh:nn:ss" as the writer uses them.
std::string Rw5DateText(TDateTime t);
std::string Rw5TimeText(TDateTime t);

}  // namespace kelvano

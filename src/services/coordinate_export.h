// The coordinate export: the reported points as a text file in one of five layouts.
#pragma once

#include <string>
#include <vector>

#include "engine/gps_raw_report.h"
#include "infra/export_result.h"
#include "infra/text_utils.h"

namespace kelvano {

// Layouts: 1 "nr x y h", 2 "nr x y h kod", 3 "nr x y h mp mh", 4 "nr x y h mp mh kod" (one blank
// between fields), 5 as 4 with tabs. Any other number selects layout 1.
inline constexpr int kCoordinateLayoutCount = 5;

// One line per point in list order; x, y with precXY decimals, h with precH, mp with
// precXY + 1, mh with precH + 1.
StringList CoordinateExportLines(const std::vector<tsppoint>& points, int layout, int precXY,
                                 int precH);
// Writes the lines to `path` in the ANSI code page with CR LF; a file that cannot be written
// gives an error naming it.
TExportResult ExportCoordinates(const std::string& path, const std::vector<tsppoint>& points, int layout,
                       int precXY, int precH);

}  // namespace kelvano

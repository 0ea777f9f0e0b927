// The base-station export: the base lines of the last report ("name x y"), as they stand.
#pragma once

#include <string>

#include "infra/export_result.h"
#include "infra/text_utils.h"

namespace kelvano {

// Writes MemoWinkalkBP to `path` (ANSI code page, CR LF); a file that cannot be
// written gives an error naming it.
TExportResult ExportBaseStations(const std::string& path, const StringList& baseLines);

}  // namespace kelvano

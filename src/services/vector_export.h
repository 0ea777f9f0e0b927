// The vector export for the adjustment program Winkalk: the vector lines of the last report
// ("base point dx dy mN mE"), as they stand.
#pragma once

#include <string>

#include "infra/export_result.h"
#include "infra/text_utils.h"

namespace kelvano {

// Writes MemoWinkalk to `path` (ANSI code page, CR LF); a file that cannot be
// written gives an error naming it.
TExportResult ExportVectors(const std::string& path, const StringList& vectorLines);

}  // namespace kelvano

// The vector export for the adjustment program Winkalk: the vector lines of the last report
// ("base point dx dy mN mE"), as they stand.
#pragma once

#include <string>

#include "infra/text_utils.h"

namespace kelvano {

// Writes MemoWinkalk to `path` (ANSI code page, CR LF); throws std::runtime_error naming the
// file when it cannot be written.
void ExportVectors(const std::string& path, const StringList& vectorLines);

}  // namespace kelvano

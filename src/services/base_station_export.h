// The base-station export: the base lines of the last report ("name x y"), as they stand.
#pragma once

#include <string>

#include "infra/text_utils.h"

namespace kelvano {

// Writes MemoWinkalkBP to `path` (ANSI code page, CR LF); throws std::runtime_error naming the
// file when it cannot be written.
void ExportBaseStations(const std::string& path, const StringList& baseLines);

}  // namespace kelvano

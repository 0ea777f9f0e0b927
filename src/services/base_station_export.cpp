/*
 * Passes the base lines on unchanged to be saved as ANSI text.
 */
#include "services/base_station_export.h"

#include "infra/text_file.h"

namespace kelvano {

void ExportBaseStations(const std::string& path, const StringList& baseLines) {
  SaveTextLines(path, baseLines, TextEncoding::Ansi);
}

}  // namespace kelvano

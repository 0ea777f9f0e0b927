#include "services/base_station_export.h"

#include "infra/text_file.h"

namespace kelvano {

TExportResult ExportBaseStations(const std::string& path, const StringList& baseLines) {
  return WriteExport(path, [&] { SaveTextLines(path, baseLines, TextEncoding::Ansi); });
}

}  // namespace kelvano

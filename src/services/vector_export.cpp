#include "services/vector_export.h"

#include "infra/text_file.h"

namespace kelvano {

TExportResult ExportVectors(const std::string& path, const StringList& vectorLines) {
  return WriteExport(path, [&] { SaveTextLines(path, vectorLines, TextEncoding::Ansi); });
}

}  // namespace kelvano

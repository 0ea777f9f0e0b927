/*
 * Saves the given vector lines unchanged as an ANSI text file.
 */
#include "services/vector_export.h"

#include "infra/text_file.h"

namespace kelvano {

void ExportVectors(const std::string& path, const StringList& vectorLines) {
  SaveTextLines(path, vectorLines, TextEncoding::Ansi);
}

}  // namespace kelvano

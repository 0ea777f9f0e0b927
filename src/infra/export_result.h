// What an export did: the files it wrote and what it has to say. An export that fails
// writes nothing (or leaves the previous file as it was) and says why in an error.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "infra/diagnostic.h"

namespace kelvano {

struct [[nodiscard]] TExportResult {
  std::vector<std::string> writtenFiles;  // in the order written
  TDiagnostics diagnostics;               // errors, and warnings of a written export
  // True when the export was written whole: no error.
  bool success() const { return !HasError(diagnostics); }
  // The texts of the diagnostics, one a line ("" for none).
  std::string text() const { return DiagnosticsText(diagnostics); }
};

// Runs `write` for `path`: the file is listed as written when it returns; any exception it
// throws becomes an error naming the file (key diagnostic_key::kNotWritten, its text the
// exception's, which names the file already).
TExportResult WriteExport(const std::string& path, const std::function<void()>& write);

// An export that writes nothing: one error (key diagnostic_key::kNothingToExport).
TExportResult NothingToExport(const std::string& file, std::string text);

}  // namespace kelvano

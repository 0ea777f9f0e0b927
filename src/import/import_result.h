// What an importer tells its caller besides the points it filled in.
#pragma once

#include <string>

#include "infra/diagnostic.h"

namespace kelvano {

struct TImportResult {
  // A file that could not be read to its end gives an error with the key
  // diagnostic_key::kIncompleteRead ("<path>: the file could not be read completely: <why>;
  // <n> points read before it"): the data holds only what came before the failure, and the
  // user must be told so. A complete read may give a notice (for example a guessed text
  // encoding).
  TDiagnostics diagnostics;

  // False when the file could not be read to its end.
  bool complete() const { return !HasDiagnostic(diagnostics, diagnostic_key::kIncompleteRead); }
  // What the user must hear, one a line; empty when there is nothing to tell.
  std::string message() const { return DiagnosticsText(diagnostics); }
};

}  // namespace kelvano

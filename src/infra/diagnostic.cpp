/*
 * Builds error diagnostics, carries one through an exception and gathers them in lists. The
 * builders put the place into the text as well as into the fields, so the text can be shown by
 * itself. Lists grow through AddDiagnostic, which compares texts, while the tests on a list look
 * at key or severity.
 */
#include "infra/diagnostic.h"

#include <algorithm>

namespace kelvano {

TDiagnostic ErrorDiagnostic(std::string_view key, std::string text) {
  TDiagnostic d;
  d.severity = TSeverity::Error;
  d.key = std::string(key);
  d.text = std::move(text);
  return d;
}

TDiagnostic FileErrorDiagnostic(const std::string& file, long long line, std::string_view key,
                                const std::string& what, std::string value) {
  TDiagnostic d;
  d.severity = TSeverity::Error;
  d.file = file;
  d.line = line;
  d.value = std::move(value);
  d.key = std::string(key);
  d.text = line > 0 ? file + ": line " + std::to_string(line) + ": " + what : file + ": " + what;
  return d;
}

// Unlike FileErrorDiagnostic it writes the line number into the text even when it is 0.
TDiagnostic LineErrorDiagnostic(long long line, std::string_view key, const std::string& what,
                                std::string value) {
  TDiagnostic d = ErrorDiagnostic(key, "line " + std::to_string(line) + ": " + what);
  d.line = line;
  d.value = std::move(value);
  return d;
}

// The base class is initialised before the member, so the text is copied for what() before the
// diagnostic is moved away.
TDiagnosticError::TDiagnosticError(TDiagnostic diagnostic)
    : std::runtime_error(diagnostic.text), FDiagnostic(std::move(diagnostic)) {}

TDiagnosticError::TDiagnosticError(std::string_view key, std::string text)
    : TDiagnosticError(ErrorDiagnostic(key, std::move(text))) {}

bool HasDiagnostic(const TDiagnostics& diagnostics, std::string_view key) {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [key](const TDiagnostic& d) { return d.key == key; });
}

bool HasError(const TDiagnostics& diagnostics) {
  return std::any_of(diagnostics.begin(), diagnostics.end(),
                     [](const TDiagnostic& d) { return d.severity == TSeverity::Error; });
}

// A diagnostic without text is dropped. So is one whose text is already there, even if its key or
// severity differs: the first one stays.
void AddDiagnostic(TDiagnostics& diagnostics, TDiagnostic diagnostic) {
  if (diagnostic.text.empty()) return;
  for (const TDiagnostic& d : diagnostics)
    if (d.text == diagnostic.text) return;
  diagnostics.push_back(std::move(diagnostic));
}

void AddDiagnostics(TDiagnostics& diagnostics, const TDiagnostics& more) {
  for (const TDiagnostic& d : more) AddDiagnostic(diagnostics, d);
}

std::string DiagnosticsText(const TDiagnostics& diagnostics) {
  std::string text;
  for (const TDiagnostic& d : diagnostics) {
    if (d.text.empty()) continue;
    if (!text.empty()) text += '\n';
    text += d.text;
  }
  return text;
}

}  // namespace kelvano

#include "infra/export_result.h"

#include <exception>

namespace kelvano {

TExportResult WriteExport(const std::string& path, const std::function<void()>& write) {
  TExportResult result;
  try {
    write();
    result.writtenFiles.push_back(path);
  } catch (const TDiagnosticError& e) {
    TDiagnostic d = e.diagnostic();
    if (d.file.empty()) d.file = path;
    result.diagnostics.push_back(std::move(d));
  } catch (const std::exception& e) {
    TDiagnostic d = ErrorDiagnostic(diagnostic_key::kNotWritten, e.what());
    d.file = path;
    result.diagnostics.push_back(std::move(d));
  }
  return result;
}

TExportResult NothingToExport(const std::string& file, std::string text) {
  TExportResult result;
  TDiagnostic d = ErrorDiagnostic(diagnostic_key::kNothingToExport, std::move(text));
  d.file = file;
  result.diagnostics.push_back(std::move(d));
  return result;
}

}  // namespace kelvano

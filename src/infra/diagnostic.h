// What a reader, the report engine or an exporter has to tell the user, as one value: how
// bad it is, where it is (file, line, the value at fault), what happened (a message key a
// caller may test) and the text the user reads. Callers decide by severity and key, never by
// searching the text: a file name may hold any words.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kelvano {

enum class TSeverity {
  Notice,   // worth knowing, nothing is wrong with the result (a guessed text encoding)
  Warning,  // the result stands, but something in the input was left out or read as missing
  Error,    // the work failed, or its result holds only what came before the failure
};

struct TDiagnostic {
  TSeverity severity = TSeverity::Warning;
  std::string file;    // the file it is about; empty when none
  long long line = 0;  // its line (or record) in that file, from 1; 0 when none
  std::string value;   // the value at fault as the file holds it; empty when none
  std::string key;     // what happened: one of the keys below, or a language file's message key
  std::string text;    // what the user reads, whole (it names the file itself)
};

using TDiagnostics = std::vector<TDiagnostic>;

// The keys of what happened. Where the text comes from the language file, the key is that
// message's key.
namespace diagnostic_key {
// A file that could not be read to its end: only what came before the failure was read.
inline constexpr std::string_view kIncompleteRead = "incompleteRead";
// A file that cannot be opened or read at all.
inline constexpr std::string_view kFileNotRead = "fileNotRead";
// A value or record a reader cannot take (not a number, not a date, a broken structure).
inline constexpr std::string_view kBadValue = "badValue";
// A note of a complete read (for example a guessed text encoding).
inline constexpr std::string_view kReadNotice = "readNotice";
// A raw file without anything to report (no record, no point).
inline constexpr std::string_view kNothingToReport = "nothingToReport";
// A format this build has no reader for.
inline constexpr std::string_view kUnsupportedFormat = "unsupportedFormat";
// The report could not be made from the lines read.
inline constexpr std::string_view kReportFailed = "reportFailed";
// A value no measurement can have, read as missing (language file keys).
inline constexpr std::string_view kImplausibleValue = "msgImplausibleValue";
inline constexpr std::string_view kImplausibleRecord = "msgImplausibleRecord";
inline constexpr std::string_view kImplausibleMore = "msgImplausibleMore";
// The catalog file beside the raw file could not be read (in part or at all).
inline constexpr std::string_view kCatalogNotRead = "catalogNotRead";
// A report template without the line that says where the report body goes.
inline constexpr std::string_view kTemplateWithoutBody = "templateWithoutBody";
// An export that could not be written.
inline constexpr std::string_view kNotWritten = "notWritten";
// An export that has nothing to write (no points, no coordinate system in force).
inline constexpr std::string_view kNothingToExport = "nothingToExport";
// An option name no control has.
inline constexpr std::string_view kUnknownOption = "unknownOption";
// An option value of the wrong form for its control.
inline constexpr std::string_view kBadOptionValue = "badOptionValue";
// A request to one of the maker's services that failed (network, refused, error status).
inline constexpr std::string_view kRequestFailed = "requestFailed";
}  // namespace diagnostic_key

// An error about no file in particular (the caller adds where it was).
TDiagnostic ErrorDiagnostic(std::string_view key, std::string text);
// An error about `file` (at `line` when not 0); the text is "<file>: <what>" or
// "<file>: line <line>: <what>".
TDiagnostic FileErrorDiagnostic(const std::string& file, long long line, std::string_view key,
                                const std::string& what, std::string value = {});

// An error at `line` of the file being read, before the reader knows its name: "line <line>:
// <what>", file empty (whoever knows the file sets it and puts its name before the text).
TDiagnostic LineErrorDiagnostic(long long line, std::string_view key, const std::string& what,
                                std::string value = {});

// The diagnostic of a failure that has to unwind (a reader stopped by a damaged file, a file
// that cannot be read). what() is the diagnostic's text.
class TDiagnosticError : public std::runtime_error {
 public:
  explicit TDiagnosticError(TDiagnostic diagnostic);
  // An error about no file in particular.
  TDiagnosticError(std::string_view key, std::string text);
  const TDiagnostic& diagnostic() const noexcept { return FDiagnostic; }

 private:
  TDiagnostic FDiagnostic;
};

// Whether any of them has the key.
bool HasDiagnostic(const TDiagnostics& diagnostics, std::string_view key);
// Whether any of them is an error.
bool HasError(const TDiagnostics& diagnostics);
// Adds `diagnostic` unless one with the same text is there already (a report made again
// over the same files says each thing once).
void AddDiagnostic(TDiagnostics& diagnostics, TDiagnostic diagnostic);
void AddDiagnostics(TDiagnostics& diagnostics, const TDiagnostics& more);
// The texts, one a line, as the user reads them ("" for none).
std::string DiagnosticsText(const TDiagnostics& diagnostics);

}  // namespace kelvano

#include "engine/raw_input.h"

#include <new>
#include <stdexcept>

#include "engine/gps_raw_report.h"
#include "infra/text_file.h"

namespace kelvano {

namespace {

// Reads the lines of an RW5 file; every failure names the file.
TTextLines LoadRw5Lines(const std::string& path) {
  try {
    return TTextLines::FromText(LoadText(path));
  } catch (const std::bad_alloc&) {
    throw TDiagnosticError(FileErrorDiagnostic(path, 0, diagnostic_key::kFileNotRead,
                                               "the file is too large to be read into memory"));
  } catch (const TDiagnosticError& e) {
    if (e.diagnostic().file == path) throw;
    throw TDiagnosticError(FileErrorDiagnostic(path, 0, diagnostic_key::kFileNotRead, e.what()));
  } catch (const std::exception& e) {
    throw TDiagnosticError(FileErrorDiagnostic(path, 0, diagnostic_key::kFileNotRead, e.what()));
  }
}

// Why RW5 lines without a record give no report.
std::string NoRecordReason(const TTextLines& lines) {
  for (std::string_view line : lines)
    if (!TrimView(line).empty())
      return "the file holds no RW5 record: it is not a raw file of a survey controller";
  return "the file is empty: it holds no record to report";
}

}  // namespace

TRawInput ReadRawInput(const std::string& path, const TRawFormatTable& formats) {
  TRawInput input;
  input.path = path;
  // Only ".RAW" is told apart by its first line (X-Pad job or RW5).
  const std::string firstLine = UpperExtension(path) == ".RAW" ? ReadFirstLineQuietly(path) : "";
  input.source = ComputeSourceFlags(path, firstLine);
  input.kind = formats.Choose(path, firstLine);
  if (input.kind == TRawReaderKind::Rw5) {
    input.lines = LoadRw5Lines(path);
    // A report of nothing but its heading would pass for the report of a job.
    if (!HoldsRw5Record(input.lines))
      throw TDiagnosticError(FileErrorDiagnostic(path, 0, diagnostic_key::kNothingToReport,
                                                 NoRecordReason(input.lines)));
    return input;
  }
  // Never read another format as RW5: that would report garbage without a word.
  const TRawConverter* convert = formats.FindReader(input.kind);
  if (!convert) throw TUnsupportedRawFormat(path, input.kind);
  input.diagnostics = (*convert)(path, input.lines);
  input.converted = true;
  return input;
}

}  // namespace kelvano

#include "engine/raw_input.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <stdexcept>

#include "engine/gps_raw_report.h"
#include "infra/mapped_file.h"
#include "infra/text_file.h"

namespace kelvano {

namespace {

// The lines of a mapped file that needs no decoding (no byte-order mark but UTF-8's, and
// well-formed UTF-8 throughout: the text LoadText would give); none otherwise. The check
// hands the pages back behind it, so the file is never in memory whole.
std::optional<TTextLines> MappedRw5Lines(const std::string& path) {
  if (!TMappedFile::Available()) return std::nullopt;
  std::shared_ptr<const TMappedFile> file = TMappedFile::Open(path);
  const std::string_view bytes = file->Bytes();
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return std::nullopt;  // UTF-16
  const std::size_t skip = bytes.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  constexpr std::size_t kStep = std::size_t{1} << 20;
  std::size_t checked = skip;
  while (checked < bytes.size()) {
    // A sequence cut by the end of a step is read again at the start of the next.
    const std::size_t stepEnd = std::min(bytes.size(), checked + kStep);
    const std::size_t wellFormed = WellFormedUtf8Prefix(bytes.substr(checked, stepEnd - checked));
    const bool cutByStep = stepEnd < bytes.size() && checked + wellFormed + 4 > stepEnd;
    if (checked + wellFormed < stepEnd && !cutByStep) return std::nullopt;
    if (wellFormed == 0) return std::nullopt;
    checked += wellFormed;
    file->ReleaseBefore(checked);
  }
  return TTextLines::FromMappedFile(std::move(file), skip);
}

// Reads the lines of an RW5 file; every failure names the file.
TTextLines LoadRw5Lines(const std::string& path, TRw5Holding holding) {
  try {
    if (holding == TRw5Holding::Mapped)
      if (std::optional<TTextLines> mapped = MappedRw5Lines(path)) return std::move(*mapped);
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

TRawInput ReadRawInput(const std::string& path, const TRawFormatTable& formats,
                       TRw5Holding holding) {
  TRawInput input;
  input.path = path;
  // Only ".RAW" is told apart by its first line (X-Pad job or RW5).
  const std::string firstLine = UpperExtension(path) == ".RAW" ? ReadFirstLineQuietly(path) : "";
  input.source = ComputeSourceFlags(path, firstLine);
  input.kind = formats.Choose(path, firstLine);
  if (input.kind == TRawReaderKind::Rw5) {
    input.lines = LoadRw5Lines(path, holding);
    // A report of nothing but its heading would pass for the report of a job.
    if (!HoldsRw5Record(input.lines))
      throw TDiagnosticError(FileErrorDiagnostic(path, 0, diagnostic_key::kNothingToReport,
                                                 NoRecordReason(input.lines)));
    return input;
  }
  // Never read another format as RW5: that would report garbage without a word.
  const TRawConverter* convert = formats.FindReader(input.kind);
  if (!convert) throw TUnsupportedRawFormat(path, input.kind);
  input.diagnostics = (*convert)(path, holding, input.lines);
  input.converted = true;
  return input;
}

}  // namespace kelvano

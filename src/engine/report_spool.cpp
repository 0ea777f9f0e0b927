/*
 * Writes report lines to a temporary file as they come and plays them back in order between the
 * lines the document kept in memory. Take appends a record and ForEach reads them all from the
 * start, as often as wanted. A failed write is remembered and shows up as false from ForEach.
 */
#include "engine/report_spool.h"

#include <cstdint>
#include <stdexcept>

namespace kelvano {

namespace {

// Each line is its length in 4 bytes, then its bytes: a line may hold line breaks.
using TLineLength = std::uint32_t;
constexpr std::size_t kBuffer = std::size_t{1} << 16;

}  // namespace

TReportSpool::TReportSpool() : FFile(std::tmpfile()) {
  // The buffer has to be set before any other use of the stream.
  if (FFile) std::setvbuf(FFile, nullptr, _IOFBF, kBuffer);
}

TReportSpool::~TReportSpool() {
  if (FFile) std::fclose(FFile);
}

void TReportSpool::Take(std::string_view line) {
  if (!FFile) throw std::logic_error("report spool: no file");
  if (line.size() > UINT32_MAX) throw std::length_error("report spool: a line of 4 GB");
  const TLineLength length = static_cast<TLineLength>(line.size());
  if (std::fwrite(&length, sizeof length, 1, FFile) != 1 ||
      (length > 0 && std::fwrite(line.data(), 1, line.size(), FFile) != line.size()))
    FFailed = true;
  // Counted even after a failed write, since FFailed already bars reading.
  ++FTaken;
}

bool TReportSpool::ForEach(const std::function<void(std::string_view)>& take) {
  // Flushing brings out late write errors, and a stream must be flushed or repositioned between
  // writing and reading.
  if (!FFile || FFailed || std::fflush(FFile) != 0 || std::fseek(FFile, 0, SEEK_SET) != 0)
    return false;
  // One buffer serves all lines, so `take` must copy what it wants to keep.
  std::string line;
  bool ok = true;
  for (std::size_t n = 0; n < FTaken && ok; ++n) {
    TLineLength length = 0;
    ok = std::fread(&length, sizeof length, 1, FFile) == 1;
    if (!ok) break;
    line.resize(length);
    ok = length == 0 || std::fread(line.data(), 1, length, FFile) == length;
    if (ok) take(line);
  }
  // Read again from the start next time; written on at the end.
  if (std::fseek(FFile, 0, SEEK_END) != 0) ok = false;
  return ok;
}

bool ForEachReportEntry(const TReportDocument& report, TReportSpool* spool,
                        const std::function<void(std::string_view)>& take) {
  if (report.sunkLines > 0 && !spool)
    throw std::logic_error("report lines kept in a spool are written without it");
  // Without sunk lines the first loop covers everything and the spool, which may then be null, is
  // not touched.
  const std::size_t at = report.sunkLines > 0 ? report.sunkAt : report.lines.size();
  for (std::size_t n = 0; n < at; ++n) take(report.lines[n]);
  if (report.sunkLines > 0 && !spool->ForEach(take)) return false;
  for (std::size_t n = at; n < report.lines.size(); ++n) take(report.lines[n]);
  return true;
}

}  // namespace kelvano

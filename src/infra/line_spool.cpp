/*
 * Gathers lines in a buffer, writes them to a temporary file about a megabyte at a time and maps
 * that file once the last line is in. FFailed stops everything: a break inside a line, a short
 * write or Finish itself sets it. After that Append and Flush do nothing and a second Finish gives
 * no lines.
 */
#include "infra/line_spool.h"

#include <cstring>
#include <exception>
#include <memory>

#include "infra/byte_scan.h"
#include "infra/mapped_file.h"

namespace kelvano {

namespace {

// Lines are gathered up to this many bytes before they are written.
constexpr std::size_t kFlushBytes = std::size_t{1} << 20;

}  // namespace

TLineSpool::TLineSpool() : FFile(TMappedFile::Available() ? std::tmpfile() : nullptr) {
  if (FFile) FBuffer.reserve(kFlushBytes + 4096);
}

TLineSpool::~TLineSpool() {
  if (FFile) std::fclose(FFile);
}

void TLineSpool::Append(std::initializer_list<std::string_view> pieces) {
  if (!FFile || FFailed) return;
  const std::size_t start = FBuffer.size();
  for (const std::string_view piece : pieces) FBuffer.append(piece);
  constexpr char kBreaks[] = {'\r', '\n'};
  // Only the new bytes are searched, as the buffer already holds the "\n" that ends each earlier
  // line.
  ForEachByteOf(std::string_view(FBuffer).substr(start), kBreaks, [this](std::size_t) {
    FFailed = true;
    return true;
  });
  FBuffer.push_back('\n');
  if (FBuffer.size() >= kFlushBytes) Flush();
}

void TLineSpool::Flush() {
  if (!FFile || FFailed || FBuffer.empty()) return;
  if (std::fwrite(FBuffer.data(), 1, FBuffer.size(), FFile) != FBuffer.size()) FFailed = true;
  FBuffer.clear();
}

std::optional<TTextLines> TLineSpool::Finish() {
  Flush();
  // The mapping is made from the descriptor, so bytes still in stdio's own buffer would be missing
  // from it without this fflush.
  if (!FFile || FFailed || std::fflush(FFile) != 0) return std::nullopt;
  FFailed = true;  // no more lines
  try {
    return TTextLines::FromMappedFile(TMappedFile::OpenDescriptor(fileno(FFile), "spool"));
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace kelvano

#include "engine/report_lines.h"

#include <algorithm>
#include <cstring>

#include "infra/large_pages.h"

namespace kelvano {

namespace {

// Blocks start small (most reports are a few pages) and grow to a megabyte; a line longer
// than a block gets one of its own.
constexpr std::size_t kFirstBlock = std::size_t{4} << 10;
constexpr std::size_t kLargestBlock = std::size_t{1} << 20;

}  // namespace

TReportLines::TReportLines(std::initializer_list<std::string_view> lines) {
  FLines.reserve(lines.size());
  for (const std::string_view line : lines) push_back(line);
}

TReportLines::TReportLines(const StringList& lines) {
  FLines.reserve(lines.size());
  for (const std::string& line : lines) push_back(line);
}

TReportLines::TReportLines(const TReportLines& other) {
  FLines.reserve(other.size());
  for (const std::string_view line : other) push_back(line);
}

TReportLines& TReportLines::operator=(const TReportLines& other) {
  if (this != &other) {
    TReportLines copy(other);
    *this = std::move(copy);
  }
  return *this;
}

void TReportLines::Insert(std::size_t at, std::string_view line) {
  const std::string_view stored = Store(line);
  FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(at), stored);
}

void TReportLines::clear() {
  FLines.clear();
  FBlocks.clear();
  FFree = nullptr;
  FRoom = 0;
  FNextBlock = 0;
}

void TReportLines::reserve(std::size_t lines) {
  if (lines > FLines.capacity()) ReserveInLargePages(FLines, lines);
}

std::size_t TReportLines::TextSize() const {
  std::size_t bytes = 0;
  for (const std::string_view line : FLines) bytes += line.size();
  return bytes;
}

StringList TReportLines::ToStrings() const {
  StringList out;
  out.reserve(FLines.size());
  for (const std::string_view line : FLines) out.emplace_back(line);
  return out;
}

bool operator==(const TReportLines& a, const StringList& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}

std::string_view TReportLines::Store(std::string_view bytes) {
  if (bytes.empty()) return {};
  if (bytes.size() > FRoom) AddBlock(bytes.size());
  // The source may be a line of an earlier block: blocks never overlap the free room.
  std::memcpy(FFree, bytes.data(), bytes.size());
  const std::string_view stored(FFree, bytes.size());
  FFree += bytes.size();
  FRoom -= bytes.size();
  return stored;
}

void TReportLines::AddBlock(std::size_t atLeast) {
  FNextBlock = FNextBlock == 0 ? kFirstBlock : std::min(FNextBlock * 2, kLargestBlock);
  const std::size_t size = std::max(FNextBlock, atLeast);
  // Not cleared: a page of a block costs memory only once a line is written into it.
  FBlocks.push_back(std::unique_ptr<char[]>(new char[size]));
  FFree = FBlocks.back().get();
  FRoom = size;
}

}  // namespace kelvano

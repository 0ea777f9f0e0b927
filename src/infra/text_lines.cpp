#include "infra/text_lines.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

#include "infra/byte_scan.h"
#include "infra/large_pages.h"
#include "infra/mapped_file.h"

namespace kelvano {

void TTextLines::CheckSize(std::size_t bytes) {
  if (bytes >= std::numeric_limits<End>::max())
    throw std::length_error("the text is larger than 4 GB");
}

TTextLines TTextLines::FromText(std::string text) {
  CheckSize(text.size());
  TTextLines lines;
  lines.FText = std::move(text);
  // Files end their lines with LF or CR LF; only files with lone CRs need more room.
  std::size_t lineFeeds = 0;
  constexpr char kLineFeed[] = {'\n'};
  ForEachByteOf(lines.FText, kLineFeed, [&lineFeeds](std::size_t) {
    ++lineFeeds;
    return false;
  });
  ReserveInLargePages(lines.FEnds, lineFeeds + 1);
  lines.FindLineEnds(false);
  return lines;
}

TTextLines TTextLines::FromMappedFile(std::shared_ptr<const TMappedFile> file, std::size_t skip) {
  const std::string_view bytes = file->Bytes().substr(std::min(skip, file->Bytes().size()));
  CheckSize(bytes.size());
  TTextLines lines;
  lines.FMappedText = bytes;
  lines.FMapped = std::move(file);
  // Counting the line feeds first would read the file once more: room for lines of 16 bytes
  // on average, which costs address space only until the ends are written.
  ReserveInLargePages(lines.FEnds, bytes.size() / 16 + 1);
  lines.FindLineEnds(true);
  return lines;
}

void TTextLines::FindLineEnds(bool releaseBehind) {
  const std::string_view bytes = Text();
  // Each CR and each LF ends a line, but the LF of a CR LF: its line ended at the CR.
  constexpr char kBreaks[] = {'\r', '\n'};
  constexpr std::size_t kReleaseStep = std::size_t{1} << 20;
  std::size_t start = 0;  // of the line being read
  std::size_t nextRelease = kReleaseStep;
  ForEachByteOf(bytes, kBreaks, [&](std::size_t at) {
    if (at < start) return false;
    FEnds.push_back(static_cast<End>(at));
    start = at + (bytes[at] == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1);
    if (releaseBehind && at >= nextRelease) {
      ReleaseBytesBefore(at);
      nextRelease = at + kReleaseStep;
    }
    return false;
  });
  if (start < bytes.size()) FEnds.push_back(static_cast<End>(bytes.size()));
  if (releaseBehind) ReleaseBytesBefore(bytes.size());
}

void TTextLines::ReleaseBefore(std::size_t line) const {
  if (!FMapped || line == 0) return;
  ReleaseBytesBefore(line >= FEnds.size() ? FMappedText.size() : FEnds[line - 1]);
}

void TTextLines::ReleaseBytesBefore(std::size_t end) const {
  const std::size_t offset = static_cast<std::size_t>(FMappedText.data() - FMapped->Bytes().data());
  FMapped->ReleaseBefore(offset + end);
}

void TTextLines::OwnText() {
  if (!FMapped) return;
  std::string text;
  ReserveInLargePages(text, FMappedText.size() + 1);
  text.assign(FMappedText);
  FText.swap(text);
  FMapped.reset();
  FMappedText = {};
}

TTextLines::TTextLines(std::initializer_list<std::string_view> lines) {
  std::size_t bytes = 0;
  for (const std::string_view line : lines) bytes += line.size() + 1;
  reserve(lines.size(), bytes);
  for (const std::string_view line : lines) push_back(line);
}

TTextLines::TTextLines(const std::vector<std::string>& lines) {
  std::size_t bytes = 0;
  for (const std::string& line : lines) bytes += line.size() + 1;
  reserve(lines.size(), bytes);
  for (const std::string& line : lines) push_back(line);
}

void TTextLines::OpenLine() {
  if (FEnds.empty()) {
    FText.clear();
    return;
  }
  if (FText.size() == FEnds.back()) {
    // A whole text's last line without a break (never an empty line): the LF is read by
    // nothing but this line's end.
    FText.push_back('\n');
  } else if (FText.back() == '\r') {
    // A whole text ending in a lone CR: a next line beginning with LF would make a CR LF
    // of it. Changing that CR could join it to a CR before it, so write all lines again.
    EndEveryLineWithLf();
  }
}

void TTextLines::EndEveryLineWithLf() {
  std::string text;
  text.reserve(FText.size() + 1);
  std::vector<End> ends;
  ends.reserve(FEnds.capacity());
  for (const std::string_view line : *this) {
    text.append(line);
    ends.push_back(static_cast<End>(text.size()));
    text.push_back('\n');
  }
  FText.swap(text);
  FEnds.swap(ends);
}

void TTextLines::CloseLine() {
  FEnds.push_back(static_cast<End>(FText.size()));
  FText.push_back('\n');
}

bool TTextLines::StaysInPlaceFor(std::size_t bytes) const {
  // OpenLine writes every line again only after a lone CR at the end of a whole text; the
  // new line and a break before and after it fit the room the buffer has.
  const bool rewritten =
      !FEnds.empty() && FText.size() != FEnds.back() && FText.back() == '\r';
  return !rewritten && FText.capacity() >= FText.size() + bytes + 2;
}

void TTextLines::push_back(std::string_view line) {
  if (FMapped) {
    // The line may be a view of the mapping, which goes.
    const std::string copy(line);
    OwnText();
    push_back(copy);
    return;
  }
  CheckSize(FText.size() + line.size() + 2);  // the break before and after it at most
  if (!StaysInPlaceFor(line.size())) {
    // The buffer moves: a line taken from these very lines is copied out of it first.
    const std::string copy(line);
    OpenLine();
    FText.append(copy);
  } else {
    OpenLine();
    FText.append(line);
  }
  CloseLine();
}

void TTextLines::Append(std::initializer_list<std::string_view> pieces) {
  if (FMapped) {
    // The pieces may be views of the mapping, which goes.
    std::string line;
    for (const std::string_view piece : pieces) line.append(piece);
    push_back(line);
    return;
  }
  std::size_t length = 0;
  for (const std::string_view piece : pieces) length += piece.size();
  CheckSize(FText.size() + length + 2);
  if (!StaysInPlaceFor(length)) {
    // The buffer moves: the pieces, which may be taken from these very lines, joined first.
    std::string line;
    line.reserve(length);
    for (const std::string_view piece : pieces) line.append(piece);
    push_back(line);
    return;
  }
  // The line's bytes copied into the room at once; the buffer stays where it is, so a piece
  // taken from an earlier line is still there to copy.
  OpenLine();
  const std::size_t start = FText.size();
  FText.resize(start + length);
  char* at = FText.data() + start;
  for (const std::string_view piece : pieces) {
    if (!piece.empty()) std::memcpy(at, piece.data(), piece.size());
    at += piece.size();
  }
  CloseLine();
}

void TTextLines::clear() {
  FText.clear();
  FEnds.clear();
  FMapped.reset();
  FMappedText = {};
}

void TTextLines::reserve(std::size_t lines, std::size_t bytes) {
  OwnText();
  ReserveInLargePages(FEnds, FEnds.size() + lines);
  ReserveInLargePages(FText, FText.size() + bytes + 1);
}

std::vector<std::string> TTextLines::ToStrings() const {
  std::vector<std::string> out;
  out.reserve(size());
  for (const std::string_view line : *this) out.emplace_back(line);
  return out;
}

bool operator==(const TTextLines& a, const TTextLines& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i]) return false;
  return true;
}

}  // namespace kelvano

#include "infra/text_lines.h"

#include <algorithm>
#include <cstring>

namespace kelvano {

TTextLines TTextLines::FromText(std::string text) {
  TTextLines lines;
  lines.FText = std::move(text);
  const std::size_t n = lines.FText.size();
  const char* const bytes = lines.FText.data();
  std::vector<std::size_t>& ends = lines.FEnds;
  // Files end their lines with LF or CR LF; only files with lone CRs need more room.
  ends.reserve(static_cast<std::size_t>(std::count(bytes, bytes + n, '\n')) + 1);
  const auto find = [bytes](char c, std::size_t from, std::size_t to) {
    const void* at = std::memchr(bytes + from, c, to - from);
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - bytes) : to;
  };
  std::size_t start = 0;  // of the line being read
  while (start < n) {
    const std::size_t lf = find('\n', start, n);
    // Lone CRs before the LF end lines of their own; a CR right before it is part of a CR LF.
    for (std::size_t cr = find('\r', start, lf); cr < lf && !(cr + 1 == lf && lf < n);
         cr = find('\r', start, lf)) {
      ends.push_back(cr);
      start = cr + 1;
    }
    if (lf == n) break;
    ends.push_back(lf > start && bytes[lf - 1] == '\r' ? lf - 1 : lf);
    start = lf + 1;
  }
  if (start < n) ends.push_back(n);
  return lines;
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
  std::vector<std::size_t> ends;
  ends.reserve(FEnds.capacity());
  for (const std::string_view line : *this) {
    text.append(line);
    ends.push_back(text.size());
    text.push_back('\n');
  }
  FText.swap(text);
  FEnds.swap(ends);
}

void TTextLines::CloseLine() {
  FEnds.push_back(FText.size());
  FText.push_back('\n');
}

void TTextLines::push_back(std::string_view line) {
  OpenLine();
  FText.append(line);
  CloseLine();
}

void TTextLines::Append(std::initializer_list<std::string_view> pieces) {
  OpenLine();
  for (const std::string_view piece : pieces) FText.append(piece);
  CloseLine();
}

void TTextLines::clear() {
  FText.clear();
  FEnds.clear();
}

void TTextLines::reserve(std::size_t lines, std::size_t bytes) {
  FEnds.reserve(FEnds.size() + lines);
  FText.reserve(FText.size() + bytes + 1);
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

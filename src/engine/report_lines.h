// The lines of a report held in a few large blocks of bytes instead of one string each: a
// report of a hundred thousand points costs its bytes and one view per line, and is written
// out block by block. A line is read as a std::string_view that stays valid, whatever is
// added or changed later, until the list is cleared or destroyed: bytes once written are
// never moved or overwritten (a changed line gets new bytes).
#pragma once

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "infra/text_utils.h"

namespace kelvano {

class TReportLines {
 public:
  using const_iterator = std::vector<std::string_view>::const_iterator;
  using iterator = const_iterator;
  using value_type = std::string_view;
  using size_type = std::size_t;

  TReportLines() = default;
  TReportLines(std::initializer_list<std::string_view> lines);
  explicit TReportLines(const StringList& lines);
  // A copy holds its own bytes, packed.
  TReportLines(const TReportLines& other);
  TReportLines& operator=(const TReportLines& other);
  TReportLines(TReportLines&&) noexcept = default;
  TReportLines& operator=(TReportLines&&) noexcept = default;

  std::size_t size() const { return FLines.size(); }
  bool empty() const { return FLines.empty(); }
  std::string_view operator[](std::size_t i) const { return FLines[i]; }
  std::string_view front() const { return FLines.front(); }
  std::string_view back() const { return FLines.back(); }
  const_iterator begin() const { return FLines.begin(); }
  const_iterator end() const { return FLines.end(); }
  // Every line as a view, in order (for writers that take a list of views).
  const std::vector<std::string_view>& Views() const { return FLines; }

  // Adds a line at the end; `line` may be a view of one of these lines.
  void push_back(std::string_view line) { FLines.push_back(Store(line)); }
  // Puts a line in before line `at` (at == size(): at the end).
  void Insert(std::size_t at, std::string_view line);
  // Line `i` becomes `text` (which may be a view of one of these lines).
  void Set(std::size_t i, std::string_view text) { FLines[i] = Store(text); }
  // Line `to` becomes line `from`'s text without a copy (`from` keeps it too).
  void MoveLine(std::size_t to, std::size_t from) { FLines[to] = FLines[from]; }
  // Keeps the first `count` lines, or adds empty ones up to `count`.
  void resize(std::size_t count) { FLines.resize(count); }
  void clear();
  // Room for `lines` lines in all without the list of views moving (in large pages).
  void reserve(std::size_t lines);
  std::size_t capacity() const { return FLines.capacity(); }
  // The bytes the lines hold in all (without line ends).
  std::size_t TextSize() const;

  // The lines one string each (for callers that keep them apart from the list).
  StringList ToStrings() const;

  friend bool operator==(const TReportLines& a, const TReportLines& b) {
    return a.FLines == b.FLines;
  }
  friend bool operator==(const TReportLines& a, const StringList& b);

 private:
  // `bytes` copied into the blocks; the view of the copy.
  std::string_view Store(std::string_view bytes);
  void AddBlock(std::size_t atLeast);

  std::vector<std::unique_ptr<char[]>> FBlocks;
  char* FFree = nullptr;      // the next free byte of the last block
  std::size_t FRoom = 0;      // free bytes there
  std::size_t FNextBlock = 0;  // the size of the next block, growing to a limit
  std::vector<std::string_view> FLines;
};

}  // namespace kelvano

// The lines of a text held in one buffer. A large raw file then costs its bytes and one
// offset per line, not one string per line; a line is read as a view into the buffer.
// Reading the lines from several threads at once is safe; changing them is not. A text is
// held up to 4 GB; a larger one is refused with std::length_error.
#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelvano {

class TMappedFile;

class TTextLines {
 public:
  // Reads the lines in place, so a view stays valid only while the list is unchanged.
  class const_iterator {
   public:
    using iterator_concept = std::random_access_iterator_tag;
    using iterator_category = std::input_iterator_tag;
    using value_type = std::string_view;
    using difference_type = std::ptrdiff_t;
    using reference = std::string_view;
    using pointer = void;

    const_iterator() = default;
    const_iterator(const TTextLines* lines, std::size_t index) : FLines(lines), FIndex(index) {}
    std::string_view operator*() const { return (*FLines)[FIndex]; }
    std::string_view operator[](difference_type n) const {
      return (*FLines)[FIndex + static_cast<std::size_t>(n)];
    }
    const_iterator& operator++() { ++FIndex; return *this; }
    const_iterator operator++(int) { const_iterator old = *this; ++FIndex; return old; }
    const_iterator& operator--() { --FIndex; return *this; }
    const_iterator operator--(int) { const_iterator old = *this; --FIndex; return old; }
    const_iterator& operator+=(difference_type n) {
      FIndex += static_cast<std::size_t>(n);
      return *this;
    }
    const_iterator& operator-=(difference_type n) {
      FIndex -= static_cast<std::size_t>(n);
      return *this;
    }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.FIndex) - static_cast<difference_type>(b.FIndex);
    }
    friend bool operator==(const const_iterator& a, const const_iterator& b) {
      return a.FIndex == b.FIndex;
    }
    friend auto operator<=>(const const_iterator& a, const const_iterator& b) {
      return a.FIndex <=> b.FIndex;
    }

   private:
    const TTextLines* FLines = nullptr;
    std::size_t FIndex = 0;
  };
  using iterator = const_iterator;
  using value_type = std::string_view;
  using size_type = std::size_t;

  TTextLines() = default;
  // The lines of a whole text, split at CR, LF or CR LF as SplitLines does (a final line
  // break adds no empty line). The text itself becomes the buffer: nothing is copied.
  static TTextLines FromText(std::string text);
  // The lines of the bytes of a mapped file from `skip` on (past a byte-order mark), split as
  // FromText does. The lines are read from the mapping; a change to them copies the text
  // into a buffer of their own first.
  static TTextLines FromMappedFile(std::shared_ptr<const TMappedFile> file, std::size_t skip = 0);
  // Each text one line.
  TTextLines(std::initializer_list<std::string_view> lines);
  // A copy of lines held one string each.
  explicit TTextLines(const std::vector<std::string>& lines);

  std::size_t size() const { return FEnds.size(); }
  bool empty() const { return FEnds.empty(); }
  std::string_view operator[](std::size_t i) const {
    const std::size_t start = i == 0 ? 0 : StartAfter(FEnds[i - 1]);
    return std::string_view(Text().data() + start, FEnds[i] - start);
  }
  std::string_view front() const { return (*this)[0]; }
  std::string_view back() const { return (*this)[size() - 1]; }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  // Adds a line at the end (the text may itself hold line breaks; it stays one line). The
  // line may be a view of one of these lines, as may the pieces below.
  void push_back(std::string_view line);
  // Adds one line made of the pieces, written straight into the buffer.
  void Append(std::initializer_list<std::string_view> pieces);
  void clear();
  void swap(TTextLines& other) noexcept {
    FText.swap(other.FText);
    FEnds.swap(other.FEnds);
    FMapped.swap(other.FMapped);
    std::swap(FMappedText, other.FMappedText);
  }
  // Room for `lines` more lines of `bytes` more bytes in all.
  void reserve(std::size_t lines, std::size_t bytes);

  // A walk over the lines has passed line `line`: the memory of the lines before it may go
  // back to the system until they are read again (lines of a mapped file; a hint only,
  // nothing changes). Safe while other threads read the lines.
  void ReleaseBefore(std::size_t line) const;

  // The lines one string each (for callers that keep them apart from the list).
  std::vector<std::string> ToStrings() const;

  // Same lines in the same order (the line breaks of the buffers do not count).
  friend bool operator==(const TTextLines& a, const TTextLines& b);

 private:
  using End = std::uint32_t;  // a place in the buffer: half the size of a std::size_t
  static void CheckSize(std::size_t bytes);

  // Each line but the last is followed in the buffer by exactly one break (CR, LF or
  // CR LF); appended lines by LF. A line starts after the break of the line before.
  std::size_t StartAfter(std::size_t end) const {
    const std::string_view text = Text();
    return end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  // The bytes the lines are read from: the mapping's or the buffer's.
  std::string_view Text() const { return FMapped ? FMappedText : std::string_view(FText); }
  // Before a change: the text of a mapped file copied into the buffer.
  void OwnText();
  // Finds the line ends of Text() (FEnds empty before), handing the mapping's pages back
  // behind the scan when `releaseBehind`.
  void FindLineEnds(bool releaseBehind);
  // ReleaseBefore for the first `end` bytes of a mapped file's lines.
  void ReleaseBytesBefore(std::size_t end) const;
  // Whether a new line of `bytes` bytes leaves the buffer where it is (a view of a line read
  // before stays valid while the new line is written).
  bool StaysInPlaceFor(std::size_t bytes) const;
  // Makes the end of the buffer the place of the next line's first byte.
  void OpenLine();
  void CloseLine();
  // Writes the buffer again with every line ended by LF.
  void EndEveryLineWithLf();

  std::string FText;
  std::vector<End> FEnds;  // where each line ends in Text()
  std::shared_ptr<const TMappedFile> FMapped;  // when set, the lines are read from it
  std::string_view FMappedText;                // its bytes the lines are made of
};

}  // namespace kelvano

// Reading and writing text files at the program's edges. Inside, text is UTF-8.
// A byte-order mark selects UTF-8 or UTF-16 (LE/BE). Without one, well-formed UTF-8 holding
// characters beyond ASCII is read as UTF-8; anything else in the ANSI code page
// (windows-1250 unless the settings name another).
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kelvano {

enum class TextEncoding { Ansi, Utf8, Utf8Bom, Utf16LE, Utf16BE };

struct DecodedText {
  std::string text;  // UTF-8
  TextEncoding encoding = TextEncoding::Ansi;
};

// Code page used for "ANSI" text (default "windows-1250"). The program sets it once at start
// from the settings; work that runs in threads (reports) passes a code page as a value
// instead of changing this one.
std::string AnsiCodePage();
void SetAnsiCodePage(const std::string& name);

// Byte sequences that are not UTF-8 after a UTF-8 mark become U+FFFD, as in LoadTextLines.
DecodedText DecodeText(std::string_view bytes);
// The same, decoding in the bytes' own buffer where the text needs no conversion.
DecodedText DecodeTextInPlace(std::string bytes);
// Reads `size` bytes from where a binary stream stands into `bytes`, a buffer held in large
// pages when it is large; false when the stream gives fewer.
bool ReadStreamBytes(std::istream& in, std::size_t size, std::string& bytes);
// Text without a byte-order mark: UTF-8 (encoding Utf8) when it is well-formed UTF-8 with
// characters beyond ASCII, otherwise the ANSI code page (encoding Ansi).
DecodedText DecodeUnmarkedText(std::string bytes);
// Replaces every byte sequence that is not well-formed UTF-8 (stray or cut sequences, overlong
// forms, surrogates, values above U+10FFFF) by U+FFFD, one for each bad byte.
std::string ReplaceMalformedUtf8(std::string text);
// Converts UTF-8 to the given encoding; characters the code page lacks become '?'.
std::string EncodeText(std::string_view utf8, TextEncoding encoding);
std::string AnsiToUtf8(std::string_view bytes, const std::string& codePage = AnsiCodePage());
std::string Utf8ToAnsi(std::string_view utf8, const std::string& codePage = AnsiCodePage());

// The length of the longest start of `bytes` made of well-formed UTF-8 sequences (plain
// ASCII is); it stops before the first byte that begins no such sequence or one cut off by
// the end. Text that is well-formed UTF-8 throughout is loaded as it stands.
std::size_t WellFormedUtf8Prefix(std::string_view bytes);

// Splits at CR, LF or CR LF. A final line break does not add an empty line.
std::vector<std::string> SplitLines(std::string_view text);
// Whether the text holds a CR or an LF.
inline bool HoldsLineBreak(std::string_view text) {
  return text.find('\n') != std::string_view::npos || text.find('\r') != std::string_view::npos;
}
// Calls `take` with each line SplitLines makes of `text`, as views into it, in order.
template <class Take>
void ForEachSplitLine(std::string_view text, Take&& take) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    take(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) take(text.substr(start));
}

// Loads a text file as UTF-8 text, read once: text that needs no conversion (ASCII, UTF-8)
// is returned in the buffer it was read into. `detected` receives the encoding it was read
// in (Utf8 for unmarked UTF-8). Throws std::runtime_error naming the file when it is
// missing or cannot be read.
std::string LoadText(const std::string& path, TextEncoding* detected = nullptr);
// Loads a text file as UTF-8 lines; `detected` receives the encoding it was read in (Utf8
// for unmarked UTF-8). Throws std::runtime_error naming the file when it is missing or cannot
// be read.
std::vector<std::string> LoadTextLines(const std::string& path,
                                       TextEncoding* detected = nullptr);

// Writes lines with CR LF ends in the given encoding. A regular file (or a new one) is
// replaced through a temporary file and a rename, so a failed write leaves the old one; a
// symbolic link is followed and its target replaced. A pipe, a device or a descriptor of the
// process (/dev/stdout) is written into as it is. Throws std::runtime_error naming the file
// on failure, also for an empty name, a folder or a folder that does not exist.
void SaveTextLines(const std::string& path, const std::vector<std::string>& lines,
                   TextEncoding encoding);
// The same with the code page of ANSI text given (the HTML report declares windows-1250).
void SaveTextLines(const std::string& path, const std::vector<std::string>& lines,
                   TextEncoding encoding, const std::string& codePage);
// The same for entries that may hold line breaks of their own (the head of an HTML page):
// such an entry is written as the lines SplitLines makes of it, without a copy of the list.
void SaveTextEntries(const std::string& path, const std::vector<std::string>& entries,
                     TextEncoding encoding, const std::string& codePage);
// The same for entries held elsewhere (a report's line store), read through views.
void SaveTextEntries(const std::string& path, const std::vector<std::string_view>& entries,
                     TextEncoding encoding, const std::string& codePage);
// Hands each entry, in order, to the function it is given; false when it could not give them
// all (the file is then not written, as on a failed write).
using TTextEntryWalk = std::function<bool(const std::function<void(std::string_view)>& take)>;
// The same for entries a walk gives one after another (a report partly kept in a spool file).
void SaveTextEntries(const std::string& path, const TTextEntryWalk& walk, TextEncoding encoding,
                     const std::string& codePage);
// Writes bytes as they stand (a PDF), with the same replacement and failures as SaveTextLines.
void SaveFileBytes(const std::string& path, std::string_view bytes);

}  // namespace kelvano

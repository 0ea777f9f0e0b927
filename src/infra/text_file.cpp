// Text files at the program's edges. The field software and the mapping offices still use
// windows-1250 files, so that code page is built in; other code pages go through iconv.
#include "infra/text_file.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <system_error>

#include "infra/diagnostic.h"
#include "infra/large_pages.h"
#include "infra/owned_temp_files.h"
#include "infra/text_utils.h"

#if defined(__has_include)
#if __has_include(<iconv.h>) && !defined(_WIN32)
#include <iconv.h>
#define KELVANO_HAVE_ICONV 1
#endif
#if __has_include(<unistd.h>) && !defined(_WIN32)
#include <unistd.h>
#define KELVANO_HAVE_FSYNC 1
#endif
#endif

namespace kelvano {

namespace fs = std::filesystem;

namespace {

// Unicode code points of windows-1250 bytes 0x80..0xFF. The five bytes the code page leaves
// undefined map to the C1 control of the same number, as Windows itself converts them.
const char16_t kCp1250High[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x0088, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  // 98
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  // A8
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  // B8
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  // C0
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  // C8
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  // D0
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  // D8
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  // E0
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  // E8
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  // F0
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,  // F8
};

std::string& CurrentCodePage() {
  static std::string name = "windows-1250";
  return name;
}

bool IsCp1250(const std::string& name) {
  std::string n = LowerCaseAscii(name);
  return n.empty() || n == "windows-1250" || n == "cp1250" || n == "1250" || n == "cp-1250" ||
         n == "win1250" || n == "x-cp1250";
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Next code point of UTF-8 text; a malformed byte reads as U+FFFD and is skipped alone.
char32_t NextCodePoint(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  size_t len = c >= 0xF0 && c <= 0xF4 ? 4 : c >= 0xE0 && c <= 0xEF ? 3 : c >= 0xC2 && c <= 0xDF ? 2 : 0;
  if (len == 0 || i + len > s.size()) {
    ++i;
    return 0xFFFD;
  }
  char32_t cp = c & (len == 2 ? 0x1F : len == 3 ? 0x0F : 0x07);
  for (size_t k = 1; k < len; ++k) {
    unsigned char cc = static_cast<unsigned char>(s[i + k]);
    if ((cc & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    cp = (cp << 6) | (cc & 0x3F);
  }
  i += len;
  return cp;
}

bool IsPlainAscii(std::string_view bytes) {
  // Eight bytes at a time: a byte above 0x7F sets its top bit.
  constexpr std::uint64_t kTopBits = 0x8080808080808080ULL;
  std::size_t i = 0;
  std::uint64_t high = 0;
  for (; i + 32 <= bytes.size(); i += 32) {
    std::uint64_t words[4];
    std::memcpy(words, bytes.data() + i, sizeof words);
    high |= words[0] | words[1] | words[2] | words[3];
    if ((i & 4095) == 0 && (high & kTopBits) != 0) return false;
  }
  if ((high & kTopBits) != 0) return false;
  for (; i < bytes.size(); ++i)
    if (static_cast<unsigned char>(bytes[i]) >= 0x80) return false;
  return true;
}

std::string Cp1250ToUtf8(std::string_view bytes) {
  // Raw files are mostly plain ASCII, which is the same in both.
  if (IsPlainAscii(bytes)) return std::string(bytes);
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 8);
  for (char ch : bytes) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out.push_back(ch);
    } else {
      AppendUtf8(out, kCp1250High[c - 0x80]);
    }
  }
  return out;
}

char EncodeCp1250Char(char32_t cp) {
  if (cp < 0x80) return static_cast<char>(cp);
  for (int k = 0; k < 128; ++k) {
    if (kCp1250High[k] == cp) return static_cast<char>(0x80 + k);
  }
  return '?';
}

std::string Utf8ToCp1250(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  size_t i = 0;
  while (i < utf8.size()) {
    unsigned char c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
    } else {
      out.push_back(EncodeCp1250Char(NextCodePoint(utf8, i)));
    }
  }
  return out;
}

#ifdef KELVANO_HAVE_ICONV
// Converts with iconv; bytes it cannot convert become `bad` and are skipped one character
// at a time. Returns false when iconv does not know the code page.
bool IconvConvert(const char* to, const char* from, std::string_view in, std::string& out,
                  std::string_view bad, bool fromUtf8) {
  iconv_t cd = iconv_open(to, from);
  if (cd == reinterpret_cast<iconv_t>(-1)) return false;
  out.clear();
  out.reserve(in.size() + in.size() / 4 + 16);
  char* src = const_cast<char*>(in.data());
  size_t srcLeft = in.size();
  char buf[4096];
  while (srcLeft > 0) {
    char* dst = buf;
    size_t dstLeft = sizeof buf;
    size_t rc = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
    out.append(buf, static_cast<size_t>(dst - buf));
    if (rc == static_cast<size_t>(-1)) {
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: skip one character of the input and mark it.
      size_t skip = 1;
      if (fromUtf8) {
        size_t pos = static_cast<size_t>(src - in.data());
        size_t next = pos;
        NextCodePoint(in, next);
        skip = next - pos;
      }
      src += skip;
      srcLeft -= std::min(skip, srcLeft);
      out.append(bad);
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  char* dst = buf;
  size_t dstLeft = sizeof buf;
  iconv(cd, nullptr, nullptr, &dst, &dstLeft);
  out.append(buf, static_cast<size_t>(dst - buf));
  iconv_close(cd);
  return true;
}
#endif

void Utf16ToUtf8(std::string_view bytes, bool bigEndian, std::string& out) {
  out.clear();
  out.reserve(bytes.size() + bytes.size() / 2);
  auto unit = [&](size_t k) -> char16_t {
    unsigned char a = static_cast<unsigned char>(bytes[k]);
    unsigned char b = static_cast<unsigned char>(bytes[k + 1]);
    return static_cast<char16_t>(bigEndian ? (a << 8) | b : (b << 8) | a);
  };
  size_t n = bytes.size() / 2 * 2;  // an odd last byte is no character
  for (size_t k = 0; k < n; k += 2) {
    char32_t u = unit(k);
    if (u >= 0xD800 && u <= 0xDBFF && k + 2 < n) {
      char32_t lo = unit(k + 2);
      if (lo >= 0xDC00 && lo <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (lo - 0xDC00));
        k += 2;
        continue;
      }
    }
    if (u >= 0xD800 && u <= 0xDFFF) u = 0xFFFD;
    AppendUtf8(out, u);
  }
}

void AppendUtf16(std::string& out, std::string_view utf8, bool bigEndian) {
  auto put = [&](char16_t u) {
    char hi = static_cast<char>(u >> 8), lo = static_cast<char>(u & 0xFF);
    if (bigEndian) {
      out.push_back(hi);
      out.push_back(lo);
    } else {
      out.push_back(lo);
      out.push_back(hi);
    }
  };
  size_t i = 0;
  while (i < utf8.size()) {
    char32_t cp = NextCodePoint(utf8, i);
    if (cp >= 0x10000) {
      cp -= 0x10000;
      put(static_cast<char16_t>(0xD800 + (cp >> 10)));
      put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      put(static_cast<char16_t>(cp));
    }
  }
}

std::string ByteOrderMark(TextEncoding encoding) {
  switch (encoding) {
    case TextEncoding::Utf8Bom: return "\xEF\xBB\xBF";
    case TextEncoding::Utf16LE: return "\xFF\xFE";
    case TextEncoding::Utf16BE: return "\xFE\xFF";
    default: return {};
  }
}

TextEncoding DetectBom(std::string_view bytes, size_t& bomLength) {
  if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") {
    bomLength = 3;
    return TextEncoding::Utf8Bom;
  }
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFF\xFE") {
    bomLength = 2;
    return TextEncoding::Utf16LE;
  }
  if (bytes.size() >= 2 && bytes.substr(0, 2) == "\xFE\xFF") {
    bomLength = 2;
    return TextEncoding::Utf16BE;
  }
  bomLength = 0;
  return TextEncoding::Ansi;
}

[[noreturn]] void ThrowReadError(const std::string& path, std::string text) {
  TDiagnostic d = ErrorDiagnostic(diagnostic_key::kFileNotRead, std::move(text));
  d.file = path;
  throw TDiagnosticError(std::move(d));
}

std::string ReadWholeFile(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    ThrowReadError(path, "Cannot open file \"" + path + "\": " +
                             (fs::exists(path, ec) ? "not a regular file" : "file not found"));
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) ThrowReadError(path, "Cannot open file \"" + path + "\": " + std::strerror(errno));
  in.seekg(0, std::ios::end);
  std::streamoff size = in.tellg();
  in.seekg(0, std::ios::beg);
  std::string bytes;
  if (size > 0 && !ReadStreamBytes(in, static_cast<size_t>(size), bytes))
    ThrowReadError(path, "Cannot read file \"" + path + "\"");
  return bytes;
}

}  // namespace

bool ReadStreamBytes(std::istream& in, std::size_t size, std::string& bytes) {
  bytes.clear();
  ReserveInLargePages(bytes, size);
  bytes.resize(size);
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  return static_cast<std::size_t>(in.gcount()) == size;
}

std::string AnsiCodePage() { return CurrentCodePage(); }

void SetAnsiCodePage(const std::string& name) {
  CurrentCodePage() = Trim(name).empty() ? std::string("windows-1250") : Trim(name);
}

std::string AnsiToUtf8(std::string_view bytes, const std::string& codePage) {
  if (IsCp1250(codePage) || IsPlainAscii(bytes)) return Cp1250ToUtf8(bytes);
#ifdef KELVANO_HAVE_ICONV
  std::string out;
  if (IconvConvert("UTF-8", codePage.c_str(), bytes, out, "\xEF\xBF\xBD", false)) return out;
#endif
  // Code page unknown here: windows-1250 is the best guess for this program's files.
  return Cp1250ToUtf8(bytes);
}

std::string Utf8ToAnsi(std::string_view utf8, const std::string& codePage) {
  if (IsCp1250(codePage)) return Utf8ToCp1250(utf8);
#ifdef KELVANO_HAVE_ICONV
  std::string out;
  if (IconvConvert(codePage.c_str(), "UTF-8", utf8, out, "?", true)) return out;
#endif
  return Utf8ToCp1250(utf8);
}

namespace {

// Length of the well-formed UTF-8 sequence at text[i], 0 when it is not one (a stray or cut
// sequence, an overlong form, a surrogate, a value above U+10FFFF).
size_t WellFormedUtf8Length(std::string_view text, size_t i) {
  const auto c = static_cast<unsigned char>(text[i]);
  size_t len = 0;
  if (c < 0x80) len = 1;
  else if (c >= 0xC2 && c <= 0xDF) len = 2;
  else if (c >= 0xE0 && c <= 0xEF) len = 3;
  else if (c >= 0xF0 && c <= 0xF4) len = 4;
  if (len == 0 || i + len > text.size()) return 0;
  for (size_t k = 1; k < len; ++k) {
    if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
  }
  const auto c1 = static_cast<unsigned char>(len > 1 ? text[i + 1] : 0);
  if (len == 3 && ((c == 0xE0 && c1 < 0xA0) || (c == 0xED && c1 >= 0xA0))) return 0;
  if (len == 4 && ((c == 0xF0 && c1 < 0x90) || (c == 0xF4 && c1 >= 0x90))) return 0;
  return len;
}

// Well-formed UTF-8 with at least one character beyond ASCII: such bytes are practically
// never windows-1250 text (its letters would have to pair up exactly as UTF-8 sequences).
bool IsUtf8BeyondAscii(std::string_view bytes) {
  bool beyondAscii = false;
  size_t i = 0;
  while (i < bytes.size()) {
    if (static_cast<unsigned char>(bytes[i]) < 0x80) {
      ++i;
      continue;
    }
    const size_t len = WellFormedUtf8Length(bytes, i);
    if (len == 0) return false;
    beyondAscii = true;
    i += len;
  }
  return beyondAscii;
}

}  // namespace

std::size_t WellFormedUtf8Prefix(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    // Runs of plain ASCII eight bytes at a time.
    while (i + 8 <= bytes.size()) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i, sizeof word);
      if ((word & 0x8080808080808080ULL) != 0) break;
      i += 8;
    }
    if (i == bytes.size()) break;
    const size_t len = WellFormedUtf8Length(bytes, i);
    if (len == 0) return i;
    i += len;
  }
  return i;
}

std::string ReplaceMalformedUtf8(std::string text) {
  std::string out;
  bool changed = false;
  size_t i = 0;
  while (i < text.size()) {
    const size_t len = WellFormedUtf8Length(text, i);
    if (len == 0) {
      if (!changed) out.assign(text, 0, i);
      changed = true;
      out += "\xEF\xBF\xBD";
      ++i;
      continue;
    }
    if (changed) out.append(text, i, len);
    i += len;
  }
  return changed ? out : text;
}

DecodedText DecodeUnmarkedText(std::string bytes) {
  DecodedText r;
  if (IsPlainAscii(bytes)) {
    // Plain ASCII reads the same in every code page: no conversion, no copy.
    r.encoding = TextEncoding::Ansi;
    r.text = std::move(bytes);
  } else if (IsUtf8BeyondAscii(bytes)) {
    r.encoding = TextEncoding::Utf8;
    r.text = std::move(bytes);
  } else {
    r.encoding = TextEncoding::Ansi;
    r.text = AnsiToUtf8(bytes);
  }
  return r;
}

DecodedText DecodeText(std::string_view bytes) {
  size_t bom = 0;
  const TextEncoding encoding = DetectBom(bytes, bom);
  if (encoding != TextEncoding::Utf16LE && encoding != TextEncoding::Utf16BE)
    return DecodeTextInPlace(std::string(bytes));
  DecodedText r;
  r.encoding = encoding;
  Utf16ToUtf8(bytes.substr(bom), encoding == TextEncoding::Utf16BE, r.text);
  return r;
}

DecodedText DecodeTextInPlace(std::string bytes) {
  size_t bom = 0;
  const TextEncoding encoding = DetectBom(bytes, bom);
  switch (encoding) {
    case TextEncoding::Utf8Bom:
    case TextEncoding::Utf8: {
      bytes.erase(0, bom);  // in place: no second copy of a large file
      DecodedText r;
      r.encoding = encoding;
      // Damaged bytes must not travel further into names and reports.
      r.text = ReplaceMalformedUtf8(std::move(bytes));
      return r;
    }
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
      return DecodeText(std::string_view(bytes));
    case TextEncoding::Ansi:
      break;
  }
  return DecodeUnmarkedText(std::move(bytes));
}

std::string EncodeText(std::string_view utf8, TextEncoding encoding) {
  std::string out = ByteOrderMark(encoding);
  switch (encoding) {
    case TextEncoding::Ansi:
      return Utf8ToAnsi(utf8);
    case TextEncoding::Utf8:
    case TextEncoding::Utf8Bom:
      out.append(utf8);
      return out;
    case TextEncoding::Utf16LE:
    case TextEncoding::Utf16BE:
      AppendUtf16(out, utf8, encoding == TextEncoding::Utf16BE);
      return out;
  }
  return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  // One allocation for the list: a line ends at every "\n" and at every "\r" not before one.
  size_t breaks = 0;
  for (size_t i = 0; i < text.size(); ++i)
    breaks += text[i] == '\n' || (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'));
  lines.reserve(breaks + 1);
  size_t start = 0;
  size_t i = 0;
  while (i < text.size()) {
    char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      start = ++i;
    } else {
      ++i;
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::string LoadText(const std::string& path, TextEncoding* detected) {
  DecodedText decoded = DecodeTextInPlace(ReadWholeFile(path));
  if (detected) *detected = decoded.encoding;
  return std::move(decoded.text);
}

std::vector<std::string> LoadTextLines(const std::string& path, TextEncoding* detected) {
  std::string text = LoadText(path, detected);
  if (text.find_first_of("\r\n") == std::string::npos) {
    std::vector<std::string> one;
    if (!text.empty()) one.push_back(std::move(text));
    return one;
  }
  return SplitLines(text);
}

namespace {

// Writes what a file holds into it as it is opened; false with errno set on failure.
using TFileContent = std::function<bool(std::FILE* f)>;

// The lines in the encoding with CR LF ends, written a piece of about a megabyte at a time,
// so a large file is never held a second time in its encoded form. With `splitEntries` an
// entry holding line breaks is written as the lines it holds.
// `walk` hands each entry to the function it is given, and says whether it could give them all.
template <class Walk>
TFileContent EncodedEntries(const Walk& walk, TextEncoding encoding, const std::string& codePage,
                            bool splitEntries) {
  return [&walk, encoding, &codePage, splitEntries](std::FILE* f) {
    constexpr std::size_t kPiece = std::size_t{1} << 20;
    std::string piece = ByteOrderMark(encoding);
    piece.reserve(kPiece + (std::size_t{64} << 10));  // a piece is written once it is full
    const auto write = [&piece, f] {
      const bool ok = piece.empty() || std::fwrite(piece.data(), 1, piece.size(), f) == piece.size();
      piece.clear();
      return ok;
    };
    constexpr std::string_view lineBreak = "\r\n";
    const auto append = [&](std::string_view line) {
      if (encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE) {
        std::string ended(line);
        ended += lineBreak;
        AppendUtf16(piece, ended, encoding == TextEncoding::Utf16BE);
      } else if (encoding == TextEncoding::Ansi) {
        // Plain ASCII is the same in every code page.
        if (IsPlainAscii(line))
          piece += line;
        else
          piece += Utf8ToAnsi(line, codePage);
        piece += lineBreak;
      } else {
        piece += line;
        piece += lineBreak;
      }
    };
    bool written = true;
    const bool walked = walk([&](std::string_view line) {
      if (!written) return;
      if (splitEntries && HoldsLineBreak(line))
        ForEachSplitLine(line, append);
      else
        append(line);
      if (piece.size() >= kPiece && !write()) written = false;
    });
    return walked && written && write();
  };
}

// `Lines` is a vector of strings or of views.
template <class Lines>
TFileContent EncodedLines(const Lines& lines, TextEncoding encoding, const std::string& codePage,
                          bool splitEntries = false) {
  // The walk lives in the returned content, which is called while `lines` lives.
  return [walk = [&lines](const std::function<void(std::string_view)>& take) {
            for (const std::string_view line : lines) take(line);
            return true;
          },
          encoding, &codePage, splitEntries](std::FILE* f) {
    return EncodedEntries(walk, encoding, codePage, splitEntries)(f);
  };
}

[[noreturn]] void ThrowWriteError(const std::string& path, const std::string& why) {
  TDiagnostic d = ErrorDiagnostic(diagnostic_key::kNotWritten,
                                  "Cannot write file \"" + path + "\": " + why);
  d.file = path;
  throw TDiagnosticError(std::move(d));
}

// Writes the content into an open file and closes it; false with errno set on failure.
// `sync` makes sure it reached the disk (a pipe or a device cannot be synced).
bool WriteAndClose(std::FILE* f, const TFileContent& content, bool sync, int& err) {
  bool ok = false;
  try {
    ok = content(f);
  } catch (...) {
    std::fclose(f);
    throw;
  }
  if (ok && std::fflush(f) != 0) ok = false;
#ifdef KELVANO_HAVE_FSYNC
  if (ok && sync && fsync(fileno(f)) != 0) ok = false;
#else
  (void)sync;
#endif
  err = ok ? 0 : errno;
  if (std::fclose(f) != 0 && ok) {
    ok = false;
    err = errno;
  }
  return ok;
}

// A descriptor of this process opened by name (/dev/stdout, /dev/fd/3, /proc/self/fd/1):
// whatever it is open on belongs to the caller, so it is written into, never replaced.
bool NamesOwnDescriptor(const fs::path& path) {
  fs::path current = path;
  std::error_code ec;
  for (int hop = 0; hop < 40; ++hop) {
    const std::string text = current.lexically_normal().generic_string();
    if (StartsWith(text, "/proc/") || StartsWith(text, "/dev/fd/")) return true;
    if (!fs::is_symlink(current, ec)) return false;
    const fs::path next = fs::read_symlink(current, ec);
    if (ec) return false;
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return false;
}

// The file a path names after following its symbolic links (the last one may point to a
// file that does not exist yet).
fs::path FollowLinks(const fs::path& path) {
  fs::path current = path;
  std::error_code ec;
  for (int hop = 0; hop < 40 && fs::is_symlink(current, ec); ++hop) {
    const fs::path next = fs::read_symlink(current, ec);
    if (ec) break;
    current = next.is_absolute() ? next : current.parent_path() / next;
  }
  return current;
}

// Writes straight into an existing file that is not a regular one (a pipe, a device) or into
// a descriptor of the process: a rename would put a regular file in its place.
void WriteStraight(const std::string& path, const TFileContent& content) {
  // Appending leaves what a descriptor opened for appending already holds.
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) ThrowWriteError(path, std::strerror(errno));
  int err = 0;
  if (!WriteAndClose(f, content, false, err)) {
    ThrowWriteError(path, err ? std::strerror(err) : "write error");
  }
}

// Replaces a regular file (or makes a new one) through a temporary file in the same folder
// and a rename, so a failed write never leaves a cut file behind; the temporary file is
// removed on every failure.
void ReplaceRegularFile(const std::string& path, const fs::path& target,
                        const TFileContent& content) {
  fs::path folder = target.parent_path();
  if (folder.empty()) folder = ".";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    ThrowWriteError(path, "the folder \"" + folder.string() + "\" does not exist");
  }
  // What killed runs left in this folder goes first; this run's own file gets a name the
  // next run recognises in turn, and is made afresh (never another's file or a link).
  RemoveStaleTempFiles(folder.string());
  const fs::path temp = folder / OwnedTempFileName(target.filename().string());
  std::FILE* f = std::fopen(temp.string().c_str(), "wbx");
  if (!f) ThrowWriteError(path, std::strerror(errno));
  int err = 0;
  bool written = false;
  try {
    written = WriteAndClose(f, content, true, err);
  } catch (...) {
    fs::remove(temp, ec);
    throw;
  }
  if (!written) {
    fs::remove(temp, ec);
    ThrowWriteError(path, err ? std::strerror(err) : "write error");
  }
  // Keep the permissions of the file being replaced.
  const auto perms = fs::status(target, ec).permissions();
  if (!ec && fs::exists(target, ec)) fs::permissions(temp, perms, ec);
  fs::rename(temp, target, ec);
  if (!ec) return;
  const std::string why = ec.message();
  fs::remove(temp, ec);
  ThrowWriteError(path, why);
}

void SaveFileContent(const std::string& path, const TFileContent& content) {
  if (path.empty()) ThrowWriteError(path, "no file name given");
  std::error_code ec;
  const fs::file_status status = fs::status(path, ec);  // of the link's target
  if (fs::is_directory(status)) ThrowWriteError(path, "it is a folder");
  if ((fs::exists(status) && !fs::is_regular_file(status)) || NamesOwnDescriptor(path)) {
    WriteStraight(path, content);
    return;
  }
  ReplaceRegularFile(path, FollowLinks(path), content);
}

}  // namespace

void SaveTextLines(const std::string& path, const std::vector<std::string>& lines,
                   TextEncoding encoding) {
  SaveTextLines(path, lines, encoding, AnsiCodePage());
}

void SaveTextLines(const std::string& path, const std::vector<std::string>& lines,
                   TextEncoding encoding, const std::string& codePage) {
  SaveFileContent(path, EncodedLines(lines, encoding, codePage));
}

void SaveTextEntries(const std::string& path, const std::vector<std::string>& entries,
                     TextEncoding encoding, const std::string& codePage) {
  SaveFileContent(path, EncodedLines(entries, encoding, codePage, true));
}

void SaveTextEntries(const std::string& path, const std::vector<std::string_view>& entries,
                     TextEncoding encoding, const std::string& codePage) {
  SaveFileContent(path, EncodedLines(entries, encoding, codePage, true));
}

void SaveTextEntries(const std::string& path, const TTextEntryWalk& walk, TextEncoding encoding,
                     const std::string& codePage) {
  SaveFileContent(path, EncodedEntries(walk, encoding, codePage, true));
}

void SaveFileBytes(const std::string& path, std::string_view bytes) {
  SaveFileContent(path, [bytes](std::FILE* f) {
    return std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  });
}

}  // namespace kelvano

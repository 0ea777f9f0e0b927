/*
 * Reads the bytes of a file in blocks and settles how they become UTF-8. TXmlFileBlocks holds one
 * reading position, which FileIsUtf8 moves as it checks, so Restart must be called before the
 * content itself is read. Where the check fails, ChooseEightBitReading picks the code page from
 * the head of the file, and EightBitToUtf8 applies that choice to each piece it is given.
 */
#include "import/xml_file_bytes.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include "import/xml_import_support.h"
#include "infra/text_file.h"

namespace kelvano::xml_bytes {

namespace {

constexpr std::size_t kLargestBlockBytes = 1 << 20;

// The reading block: a small file in one piece, a large one in pieces of 1 MiB.
std::size_t BlockBytes(std::uintmax_t fileSize) {
  // The extra byte keeps the size above 0 for an empty file: a block size of 0 could give only
  // empty blocks, which mean the end. A file of 500 bytes gets 501, so one block holds it.
  return static_cast<std::size_t>(std::min<std::uintmax_t>(kLargestBlockBytes, fileSize + 1));
}

bool IsValidUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len;
    std::uint32_t cp;
    if (c < 0x80) {
      // Runs of plain ASCII eight bytes at a time.
      for (++i; i + 8 <= s.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, s.data() + i, sizeof word);
        // Some byte of the word is beyond ASCII; i still stands at the start of the word, so the
        // outer loop finds that byte one step at a time.
        if ((word & 0x8080808080808080ULL) != 0) break;
      }
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    if (i + len > s.size()) return false;
    for (std::size_t k = 1; k < len; ++k) {
      const auto cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Indexed by length, this refuses characters written longer than needed: C0 80 decodes to 0,
    // below 0x80. E2 82 AC gives 0x20AC, at least 0x800, and passes. Surrogate halves are no
    // characters in UTF-8.
    const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// Where the last, possibly unfinished, UTF-8 sequence of `s` starts when it needs more
// bytes than `s` holds; s.size() otherwise.
std::size_t UnfinishedSequenceStart(std::string_view s) {
  for (std::size_t back = 1; back <= 4 && back <= s.size(); ++back) {
    const std::size_t i = s.size() - back;
    const auto c = static_cast<unsigned char>(s[i]);
    if ((c & 0xC0) == 0x80) continue;
    std::size_t len = 1;
    if ((c & 0xE0) == 0xC0) len = 2;
    else if ((c & 0xF0) == 0xE0) len = 3;
    else if ((c & 0xF8) == 0xF0) len = 4;
    // A text ending in E2 82 finds the lead at back = 2 with len 3, so the sequence starts two
    // bytes before the end. With AC after them back is 3 and nothing is unfinished.
    return len > back ? i : s.size();
  }
  return s.size();
}

// The length of the UTF-8 sequence that `lead` starts (1 for a byte that starts none).
std::size_t SequenceLength(char lead) {
  const auto c = static_cast<unsigned char>(lead);
  if ((c & 0xE0) == 0xC0) return 2;
  if ((c & 0xF0) == 0xE0) return 3;
  if ((c & 0xF8) == 0xF0) return 4;
  return 1;
}

// The encoding named in the XML declaration, or empty text.
std::string DeclaredEncoding(std::string_view bytes) {
  std::string_view head = bytes.substr(0, 300);
  if (head.rfind("<?xml", 0) != 0) return {};
  const std::size_t end = head.find("?>");
  const std::size_t key = head.find("encoding");
  if (key == std::string_view::npos || (end != std::string_view::npos && key > end)) return {};
  const std::size_t quote = head.find_first_of("\"'", key);
  if (quote == std::string_view::npos) return {};
  const std::size_t close = head.find(head[quote], quote + 1);
  if (close == std::string_view::npos) return {};
  return std::string(head.substr(quote + 1, close - quote - 1));
}

std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      // Two bytes hold every value from 0x80 to 0xFF: E9 becomes C3 A9.
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace

TXmlFileBlocks::TXmlFileBlocks(const std::string& path, std::uintmax_t size, TXmlFileReading reading)
    : blockBytes_(BlockBytes(size)) {
  if (reading == TXmlFileReading::Mapped && TMappedFile::Available()) {
    try {
      // A failed mapping leaves mapped_ empty, which is how Next and Restart know to use the
      // stream.
      mapped_ = TMappedFile::Open(path);
      return;
    } catch (const std::exception&) {
      // read below
    }
  }
  in_.open(path, std::ios::binary);
  if (!in_) throw TImportError(diagnostic_key::kFileNotRead, "the file cannot be opened");
}

std::string_view TXmlFileBlocks::Next() {
  if (mapped_) {
    const std::string_view bytes = mapped_->Bytes();
    mapped_->ReleaseBefore(offset_);
    const std::string_view block = bytes.substr(std::min(offset_, bytes.size()), blockBytes_);
    offset_ += block.size();
    return block;
  }
  buffer_.resize(blockBytes_);
  in_.read(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
  // The last read usually comes up short and sets the fail bit, which is no error; gcount tells
  // what arrived. Reads after it give 0 bytes, the empty block that ends the loops. The returned
  // view lasts until the next call refills the buffer.
  buffer_.resize(static_cast<std::size_t>(in_.gcount()));
  if (in_.bad()) throw TImportError(diagnostic_key::kFileNotRead, "the file cannot be read");
  offset_ += buffer_.size();
  return buffer_;
}

void TXmlFileBlocks::Restart(std::size_t offset) {
  offset_ = offset;
  if (mapped_) return;
  // After a pass to the end the fail bit is set, and seekg would not move until it is cleared.
  in_.clear();
  in_.seekg(static_cast<std::streamoff>(offset));
}

// True when the file from byte `start` on is UTF-8, read block by block.
bool FileIsUtf8(TXmlFileBlocks& file, std::size_t start) {
  file.Restart(start);
  std::string cut;  // a sequence cut by the end of a block
  for (std::string_view block = file.Next(); !block.empty(); block = file.Next()) {
    if (!cut.empty()) {
      // Completed by the bytes it needs from this block.
      const std::size_t taken = std::min(SequenceLength(cut[0]) - cut.size(), block.size());
      cut.append(block.substr(0, taken));
      block.remove_prefix(taken);
      if (cut.size() < SequenceLength(cut[0])) continue;
      if (!IsValidUtf8(cut)) return false;
      cut.clear();
    }
    const std::size_t whole = UnfinishedSequenceStart(block);
    if (!IsValidUtf8(block.substr(0, whole))) return false;
    cut.assign(block.substr(whole));
  }
  return IsValidUtf8(cut);
}

TEightBitReading ChooseEightBitReading(std::string_view head) {
  const std::string declared = DeclaredEncoding(head);
  std::string upper = declared;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // A declared UTF encoding counts as none, since the bytes have already failed the UTF-8 check.
  // Thus "utf-8" leads to the ANSI code page with a notice, "windows-1252" is used as declared
  // without one.
  const bool declaredUtf = upper.empty() || upper.rfind("UTF", 0) == 0;
  const std::string codePage = declaredUtf ? AnsiCodePage() : declared;
  if (codePage.empty()) return {"", "the file is not valid UTF-8; read as ISO-8859-1"};
  return {codePage, declaredUtf ? "the file is not valid UTF-8; read in the code page " + codePage
                                : std::string()};
}

std::string EightBitToUtf8(std::string_view bytes, const TEightBitReading& reading) {
  if (reading.codePage.empty()) return Latin1ToUtf8(bytes);
  try {
    return AnsiToUtf8(bytes, reading.codePage);
  } catch (const std::exception&) {
    // Only the bytes of this call fall back to ISO-8859-1; the next piece tries the code page
    // again.
    return Latin1ToUtf8(bytes);
  }
}

}  // namespace kelvano::xml_bytes

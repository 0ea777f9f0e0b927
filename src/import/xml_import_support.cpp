/*
 * Turns an XML file into a parsed tree for an importer, and most failures on the way into a result
 * message instead of an exception. RunXmlImport drives it: preparation, LoadXmlFile, then the
 * importer's own read function, which works on the tree. Loading brings the bytes to UTF-8 first,
 * trying the byte-order mark, then a strict UTF-8 check, then code pages. The parser works inside
 * that same string, so nodes are usable only while their TXmlFile lives. After a parse error the
 * partial tree, the problem text and the set of cut elements belong together.
 */
#include "import/xml_import_support.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "infra/text_file.h"
#include "infra/text_utils.h"

namespace kelvano {

namespace {

// Strict check, because its answer decides whether the file is converted: a lone 0xE9 followed by
// an ASCII letter fails at the continuation test and sends the text to the code pages. Empty text
// counts as valid.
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
        // A top bit set in one of the eight bytes ends the fast run. i stays at the start of that
        // word, so the outer loop steps through its ASCII bytes singly until it meets the lead
        // byte.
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
    // Indexed by len: the smallest code point that needs that many bytes. The pair C0 AF decodes
    // to 0x2F, below 0x80, and is refused as an overlong form.
    const std::uint32_t minimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < minimum[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    i += len;
  }
  return true;
}

// The encoding named in the XML declaration, or empty text.
std::string DeclaredEncoding(std::string_view bytes) {
  std::string_view head = bytes.substr(0, 300);
  if (head.rfind("<?xml", 0) != 0) return {};
  const std::size_t end = head.find("?>");
  const std::size_t key = head.find("encoding");
  // A match behind "?>" belongs to the document's content, not to its declaration.
  if (key == std::string_view::npos || (end != std::string_view::npos && key > end)) return {};
  const std::size_t quote = head.find_first_of("\"'", key);
  if (quote == std::string_view::npos) return {};
  const std::size_t close = head.find(head[quote], quote + 1);
  if (close == std::string_view::npos) return {};
  return std::string(head.substr(quote + 1, close - quote - 1));
}

// A Latin-1 byte is its own code point, so two UTF-8 bytes are enough: 0xE9 becomes C3 A9.
std::string Latin1ToUtf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (char ch : bytes) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x80) {
      out += ch;
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// Bytes that are not UTF-8: read them in the declared code page, else the ANSI code page;
// every byte maps to some character, so nothing is dropped.
std::string EightBitToUtf8(std::string_view bytes, std::string& notice) {
  std::string declared = DeclaredEncoding(bytes);
  std::string upper = declared;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The caller has already found that the bytes are not UTF-8, so a declared UTF name is treated
  // like a missing one and leaves the first candidate empty.
  const bool declaredUtf = upper.empty() || upper.rfind("UTF", 0) == 0;
  const std::string candidates[] = {declaredUtf ? std::string() : declared, AnsiCodePage()};
  for (const std::string& cp : candidates) {
    if (cp.empty()) continue;
    try {
      std::string text = AnsiToUtf8(bytes, cp);
      notice = declaredUtf ? "the file is not valid UTF-8; read in the code page " + cp : std::string();
      return text;
    } catch (const std::exception&) {
      // try the next code page
    }
  }
  notice = "the file is not valid UTF-8; read as ISO-8859-1";
  return Latin1ToUtf8(bytes);
}

int LineOfOffset(std::string_view text, std::ptrdiff_t offset) {
  if (offset < 0) return 1;
  const std::size_t end = std::min<std::size_t>(static_cast<std::size_t>(offset), text.size());
  int line = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') ++line;
  }
  return line;
}

std::string Trimmed(std::string_view text) {
  const char* ws = " \t\r\n";
  const std::size_t first = text.find_first_not_of(ws);
  if (first == std::string_view::npos) return {};
  const std::size_t last = text.find_last_not_of(ws);
  return std::string(text.substr(first, last - first + 1));
}

}  // namespace

// Node objects are only handles, so the element is recognised by its internal pointer. A null node
// counts as whole, since null is never put into the set.
bool TXmlFile::IsWhole(pugi::xml_node node) const {
  return cut.empty() || cut.count(node.internal_object()) == 0;
}

namespace {

// The file's text in UTF-8: a byte-order mark dropped, another encoding converted. A file
// in UTF-8 stays in the buffer it was read into.
std::string ReadXmlText(const std::string& path, std::string& notice) {
  std::error_code ec;
  // The size is asked before the file is opened, so an oversized file is refused before memory is
  // taken for it.
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) throw TImportError("the file cannot be read (" + ec.message() + ")");
  if (size > kMaxXmlFileBytes) {
    throw TImportError("the file is too large (" + std::to_string(size / (1024 * 1024)) +
                       " MB; at most " + std::to_string(kMaxXmlFileBytes / (1024 * 1024)) +
                       " MB are read)");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TImportError("the file cannot be opened");
  std::string bytes;
  if (!ReadStreamBytes(in, static_cast<std::size_t>(size), bytes))
    throw TImportError("the file cannot be read");

  const auto b0 = bytes.size() > 1 ? static_cast<unsigned char>(bytes[0]) : 0;
  const auto b1 = bytes.size() > 1 ? static_cast<unsigned char>(bytes[1]) : 0;
  if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF))
    return DecodeText(bytes).text;  // UTF-16 with its byte-order mark
  // Removed before the encoding checks: DeclaredEncoding looks for "<?xml" at the very first byte.
  if (std::string_view(bytes).rfind("\xEF\xBB\xBF", 0) == 0) bytes.erase(0, 3);
  if (IsValidUtf8(bytes)) return bytes;
  return EightBitToUtf8(bytes, notice);
}

}  // namespace

// Expects a fresh TXmlFile, since cut, notice and parseProblem are not cleared here.
void LoadXmlFile(const std::string& path, TXmlFile& out) {
  out.text = ReadXmlText(path, out.notice);
  // Parsed where it stands: the document's texts are parts of out.text.
  const pugi::xml_parse_result result = out.doc.load_buffer_inplace(
      out.text.data(), out.text.size(), pugi::parse_default, pugi::encoding_utf8);
  if (result) return;
  if (result.status == pugi::status_no_document_element) {
    throw TImportError("the file is empty or not XML (no element found)");
  }

  // The parser has written into the text up to where it stopped: the line is counted in
  // the text as the file gives it.
  std::string unused;
  std::ostringstream problem;
  // The offset counts bytes of the converted text, so the second read must convert in the same
  // way. Its notice is thrown away because the first read has already filled out.notice.
  problem << "line " << LineOfOffset(ReadXmlText(path, unused), result.offset) << ": "
          << result.description();
  // Without a root element there is nothing for an importer to read, so the problem ends the
  // import instead of being stored.
  if (!out.doc.document_element()) throw TImportError(problem.str());
  out.parseProblem = problem.str();
  // The elements still open where parsing stopped are the chain of last children.
  for (pugi::xml_node n = out.doc.last_child(); n; n = n.last_child()) {
    // For a file ending inside <a><b/><c> this marks a and c, while b stays whole.
    out.cut.insert(n.internal_object());
  }
}

// Only first children are followed, so <x><b>1</b><i>2</i></x> gives "1". An element without
// children gives empty text.
std::string NodeText(pugi::xml_node node) {
  if (!node) return {};
  while (node.first_child()) node = node.first_child();
  return node.value();
}

std::string ChildText(pugi::xml_node node, const char* name) { return NodeText(node.child(name)); }

double ReadNumber(std::string_view text, std::string_view what) {
  std::string t = Trimmed(text);
  if (t.empty()) return 0;
  for (char& c : t) {
    // Each comma becomes a point, so "1,234.5" turns into "1.234.5" and is refused below rather
    // than read with a thousands separator.
    if (c == ',') c = '.';
  }
  const char* first = t.data();
  const char* last = t.data() + t.size();
  // std::from_chars does not accept a leading plus sign.
  if (*first == '+') ++first;
  double value = 0;
  const auto [ptr, err] = std::from_chars(first, last, value);
  // The pointer test refuses trailing text such as "12.5m"; the finite test refuses "inf" and
  // "nan", which from_chars accepts.
  if (err != std::errc() || ptr != last || !std::isfinite(value)) {
    throw TImportError(std::string(what) + " \"" + std::string(text) + "\" is not a number");
  }
  return value;
}

// The parser's own exception is replaced by one that names the field, so the import message tells
// which value was wrong.
TDateTime ReadIsoTime(std::string_view text, std::string_view what) {
  try {
    const double t = ParseIso8601(text);
    if (std::isfinite(t)) return t;
  } catch (const std::exception&) {
    // reported below
  }
  throw TImportError(std::string(what) + " \"" + std::string(text) + "\" is not an ISO 8601 date-time");
}

namespace {

std::string IncompleteMessage(const std::string& path, const std::string& problem,
                              std::size_t count) {
  return path + ": " + std::string(kIncompleteReadWords) + ": " + problem + "; " +
         std::to_string(count) + (count == 1 ? " point" : " points") + " read before it";
}

}  // namespace

TImportResult RunXmlImport(const std::string& path, TMeasData& data,
                           const std::function<void()>& prepare,
                           const std::function<void(const TXmlFile&)>& read) {
  TImportResult result;
  try {
    // Run inside the try block, so a failing preparation is reported like a failing read. Calling
    // an empty std::function would throw.
    if (prepare) prepare();
    // The tree ends with this block, so read must copy whatever it wants to keep.
    TXmlFile file;
    LoadXmlFile(path, file);
    read(file);
    // Checked after read, so that the count includes the points taken from the partial tree.
    if (!file.parseProblem.empty()) {
      result.complete = false;
      result.message = IncompleteMessage(path, file.parseProblem, data.MeasPointList.size());
      if (!file.notice.empty()) result.message += "; " + file.notice;
    } else if (!file.notice.empty()) {
      result.message = path + ": " + file.notice;
    }
  } catch (const std::exception& e) {
    // Points appended before the exception stay in data; the count is the list's size at this
    // moment.
    result.complete = false;
    result.message = IncompleteMessage(path, e.what(), data.MeasPointList.size());
  }
  return result;
}

}  // namespace kelvano

#include "import/xml_record_reader.h"

#include <expat.h>

#include <algorithm>
#include <cctype>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>

#include "import/xml_import_support.h"
#include "infra/text_file.h"

namespace kelvano {

const TXmlNode* TXmlNode::Child(std::string_view childName) const {
  for (const TXmlNode& child : children) {
    if (!child.isText && child.name == childName) return &child;
  }
  return nullptr;
}

std::string_view TXmlNode::Attribute(std::string_view attributeName) const {
  for (const auto& [key, value] : attributes) {
    if (key == attributeName) return value;
  }
  return {};
}

std::string NodeText(const TXmlNode* node) {
  if (node == nullptr) return {};
  while (!node->children.empty()) node = &node->children.front();
  return node->isText ? node->text : std::string();
}

std::string ChildText(const TXmlNode& node, std::string_view childName) {
  return NodeText(node.Child(childName));
}

namespace {

constexpr std::size_t kLargestBlockBytes = 1 << 20;

// The reading block: a small file in one piece, a large one in pieces of 1 MiB.
std::size_t BlockBytes(std::uintmax_t fileSize) {
  return static_cast<std::size_t>(std::min<std::uintmax_t>(kLargestBlockBytes, fileSize + 1));
}

// Fills `block` with up to `bytes` from `in`; false at the end of the file.
bool ReadBlock(std::ifstream& in, std::size_t bytes, std::string& block) {
  block.resize(bytes);
  in.read(block.data(), static_cast<std::streamsize>(block.size()));
  block.resize(static_cast<std::size_t>(in.gcount()));
  if (in.bad()) throw TImportError(diagnostic_key::kFileNotRead, "the file cannot be read");
  return !block.empty();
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
    return len > back ? i : s.size();
  }
  return s.size();
}

// True when the file from byte `start` on is UTF-8, read block by block.
bool FileIsUtf8(const std::string& path, std::size_t start, std::size_t blockBytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TImportError(diagnostic_key::kFileNotRead, "the file cannot be opened");
  in.seekg(static_cast<std::streamoff>(start));
  std::string block, pending;
  while (ReadBlock(in, blockBytes, block)) {
    pending += block;
    const std::size_t whole = UnfinishedSequenceStart(pending);
    if (!IsValidUtf8(std::string_view(pending).substr(0, whole))) return false;
    pending.erase(0, whole);
  }
  return IsValidUtf8(pending);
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
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// How the bytes of a file that is not UTF-8 become UTF-8: the declared code page, else the
// ANSI code page; every byte maps to some character, so nothing is dropped.
struct EightBitReading {
  std::string codePage;  // empty: ISO-8859-1
  std::string notice;
};

EightBitReading ChooseEightBitReading(std::string_view head) {
  const std::string declared = DeclaredEncoding(head);
  std::string upper = declared;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const bool declaredUtf = upper.empty() || upper.rfind("UTF", 0) == 0;
  const std::string codePage = declaredUtf ? AnsiCodePage() : declared;
  if (codePage.empty()) return {"", "the file is not valid UTF-8; read as ISO-8859-1"};
  return {codePage, declaredUtf ? "the file is not valid UTF-8; read in the code page " + codePage
                                : std::string()};
}

std::string EightBitToUtf8(std::string_view bytes, const EightBitReading& reading) {
  if (reading.codePage.empty()) return Latin1ToUtf8(bytes);
  try {
    return AnsiToUtf8(bytes, reading.codePage);
  } catch (const std::exception&) {
    return Latin1ToUtf8(bytes);
  }
}

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Expat's callbacks: builds the records, passes everything else to the handler as it opens.
class RecordCollector {
 public:
  RecordCollector(XML_Parser parser, TXmlRecordHandler& handler) : parser_(parser), handler_(handler) {
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, &StartElement, &EndElement);
    XML_SetCharacterDataHandler(parser, &CharacterData);
    XML_SetCdataSectionHandler(parser, &StartCdata, &EndCdata);
    XML_SetCommentHandler(parser, &Comment);
    XML_SetProcessingInstructionHandler(parser, &ProcessingInstruction);
    XML_SetEntityDeclHandler(parser, &EntityDeclaration);
  }

  bool rootOpened = false;
  bool rootClosed = false;
  bool entityRefused = false;
  std::exception_ptr failure;  // thrown by the handler

 private:
  static RecordCollector& Of(void* userData) { return *static_cast<RecordCollector*>(userData); }

  // Runs a step; an exception stops the parser and is kept for the caller. A diagnostic
  // without a line gets the line the parser is at (its text stays as it is).
  template <typename Step>
  void Guarded(Step&& step) {
    if (failure) return;
    try {
      step();
    } catch (const TDiagnosticError& e) {
      TDiagnostic d = e.diagnostic();
      if (d.line == 0) d.line = static_cast<long long>(XML_GetCurrentLineNumber(parser_));
      failure = std::make_exception_ptr(TDiagnosticError(std::move(d)));
      XML_StopParser(parser_, XML_FALSE);
    } catch (...) {
      failure = std::current_exception();
      XML_StopParser(parser_, XML_FALSE);
    }
  }

  static void StartElement(void* userData, const XML_Char* name, const XML_Char** attributes) {
    RecordCollector& self = Of(userData);
    self.Guarded([&] { self.Open(name, attributes); });
  }
  static void EndElement(void* userData, const XML_Char*) {
    RecordCollector& self = Of(userData);
    self.Guarded([&] { self.Close(); });
  }
  static void CharacterData(void* userData, const XML_Char* s, int len) {
    RecordCollector& self = Of(userData);
    if (self.open_.empty()) return;  // outside any record
    (self.inCdata_ ? self.cdata_ : self.run_).append(s, static_cast<std::size_t>(len));
  }
  static void StartCdata(void* userData) {
    RecordCollector& self = Of(userData);
    self.EndRun();
    self.inCdata_ = true;
    self.cdata_.clear();
  }
  static void EndCdata(void* userData) {
    RecordCollector& self = Of(userData);
    self.inCdata_ = false;
    if (!self.open_.empty()) self.AddText(self.cdata_);
    self.cdata_.clear();
  }
  static void Comment(void* userData, const XML_Char*) { Of(userData).EndRun(); }
  static void ProcessingInstruction(void* userData, const XML_Char*, const XML_Char*) {
    Of(userData).EndRun();
  }
  static void EntityDeclaration(void* userData, const XML_Char*, int, const XML_Char*, int,
                                const XML_Char*, const XML_Char*, const XML_Char*,
                                const XML_Char*) {
    RecordCollector& self = Of(userData);
    self.entityRefused = true;
    XML_StopParser(self.parser_, XML_FALSE);
  }

  static void TakeAttributes(TXmlNode& node, const XML_Char** attributes) {
    std::size_t count = 0;
    for (const XML_Char** a = attributes; a[0] != nullptr; a += 2) {
      if (count == node.attributes.size()) node.attributes.emplace_back();
      node.attributes[count].first.assign(a[0]);
      node.attributes[count].second.assign(a[1]);
      ++count;
    }
    node.attributes.resize(count);
  }

  // The next child of the innermost open node. The nodes of the previous record are used
  // again where they stand, so that records of one shape cost no new memory.
  TXmlNode& NextChild() {
    TXmlNode& parent = *open_.back();
    const std::size_t index = used_.back()++;
    if (index == parent.children.size()) return parent.children.emplace_back();
    return parent.children[index];
  }

  void Open(const XML_Char* name, const XML_Char** attributes) {
    if (!open_.empty()) {
      EndRun();
      TXmlNode& child = NextChild();
      child.isText = false;
      child.name.assign(name);
      child.text.clear();
      TakeAttributes(child, attributes);
      open_.push_back(&child);
      used_.push_back(0);
      return;
    }
    rootOpened = true;
    const int depth = depth_++;
    opening_.name.assign(name);
    TakeAttributes(opening_, attributes);
    if (handler_.Opened(depth, opening_)) {
      recordDepth_ = depth;
      record_.isText = false;
      record_.name = opening_.name;
      record_.text.clear();
      record_.attributes = opening_.attributes;
      open_.push_back(&record_);
      used_.push_back(0);
    }
  }

  void Close() {
    if (open_.empty()) {
      if (--depth_ == 0) {
        rootClosed = true;
        XML_StopParser(parser_, XML_FALSE);  // what follows the root element is not read
      }
      return;
    }
    EndRun();
    open_.back()->children.resize(used_.back());  // drops what the previous record had more
    open_.pop_back();
    used_.pop_back();
    if (!open_.empty()) return;
    --depth_;
    handler_.Record(recordDepth_, std::move(record_));
  }

  void AddText(const std::string& text) {
    TXmlNode& node = NextChild();
    node.isText = true;
    node.name.clear();
    node.text.assign(text);
    node.attributes.clear();
    node.children.clear();
  }

  // Ends the run of characters before a piece of markup: a text unless it is all space.
  void EndRun() {
    if (run_.empty()) return;
    bool blank = true;
    for (char c : run_) {
      if (!IsXmlSpace(c)) {
        blank = false;
        break;
      }
    }
    if (!blank && !open_.empty()) AddText(run_);
    run_.clear();
  }

  XML_Parser parser_;
  TXmlRecordHandler& handler_;
  int depth_ = 0;                // open elements outside records
  int recordDepth_ = 0;          // depth of the record being collected
  TXmlNode opening_;             // an element outside records, as it opens
  TXmlNode record_;              // the record being collected
  std::vector<TXmlNode*> open_;  // the record and its open descendants, innermost last
  std::vector<std::size_t> used_;  // how many children of each open node are this record's
  std::string run_;              // characters since the last markup
  std::string cdata_;
  bool inCdata_ = false;
};

struct ParserDeleter {
  void operator()(XML_ParserStruct* parser) const { XML_ParserFree(parser); }
};

}  // namespace

TXmlReadOutcome ReadXmlRecords(const std::string& path, TXmlRecordHandler& handler) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) throw TImportError(diagnostic_key::kFileNotRead, "the file cannot be read (" + ec.message() + ")");
  if (size > kMaxXmlFileBytes) {
    throw TImportError(diagnostic_key::kFileNotRead, "the file is too large (" + std::to_string(size / (1024 * 1024)) +
                       " MB; at most " + std::to_string(kMaxXmlFileBytes / (1024 * 1024)) +
                       " MB are read)");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) throw TImportError(diagnostic_key::kFileNotRead, "the file cannot be opened");
  const std::size_t blockBytes = BlockBytes(size);
  std::string block;
  ReadBlock(in, blockBytes, block);

  TXmlReadOutcome outcome;
  const auto b0 = block.size() > 1 ? static_cast<unsigned char>(block[0]) : 0;
  const auto b1 = block.size() > 1 ? static_cast<unsigned char>(block[1]) : 0;
  const bool utf16 = (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF);
  bool eightBit = false;
  EightBitReading eightBitReading;
  std::size_t bomBytes = 0;
  if (!utf16) {
    bomBytes = std::string_view(block).rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    block.erase(0, bomBytes);
    if (!FileIsUtf8(path, bomBytes, blockBytes)) {
      eightBit = true;
      eightBitReading = ChooseEightBitReading(block);
      outcome.notice = eightBitReading.notice;
    }
  }

  // The text reaches the parser in the encoding named here, whatever the file declares.
  std::unique_ptr<XML_ParserStruct, ParserDeleter> parser(XML_ParserCreate(utf16 ? "UTF-16" : "UTF-8"));
  if (!parser) throw std::bad_alloc();
  XML_SetParamEntityParsing(parser.get(), XML_PARAM_ENTITY_PARSING_NEVER);
  RecordCollector collector(parser.get(), handler);

  int firstText = -1;  // the first byte that is not white space
  const auto noteFirstText = [&](std::string_view piece) {
    if (firstText >= 0) return;
    for (char c : piece) {
      if (!IsXmlSpace(c)) {
        firstText = static_cast<unsigned char>(c);
        return;
      }
    }
  };
  XML_Status status = XML_STATUS_OK;
  if (eightBit) {
    std::string next, converted, carried;
    bool more = true;
    while (more && status == XML_STATUS_OK) {
      more = ReadBlock(in, blockBytes, next);
      // Cut after a '<': no byte of a multi-byte code page's character is one.
      std::string text = carried + block;
      const std::size_t cut = more ? text.rfind('<') : std::string::npos;
      carried = cut == std::string::npos ? std::string() : text.substr(cut + 1);
      if (cut != std::string::npos) text.resize(cut + 1);
      converted = EightBitToUtf8(text, eightBitReading);
      noteFirstText(converted);
      status = XML_Parse(parser.get(), converted.data(), static_cast<int>(converted.size()),
                         more ? XML_FALSE : XML_TRUE);
      block.swap(next);
    }
  } else {
    // Read straight into the parser's buffer.
    block.clear();
    in.clear();
    in.seekg(utf16 ? 0 : static_cast<std::streamoff>(bomBytes));
    for (;;) {
      void* buffer = XML_GetBuffer(parser.get(), static_cast<int>(blockBytes));
      if (buffer == nullptr) throw std::bad_alloc();
      in.read(static_cast<char*>(buffer), static_cast<std::streamsize>(blockBytes));
      if (in.bad()) throw TImportError(diagnostic_key::kFileNotRead, "the file cannot be read");
      const auto count = static_cast<std::size_t>(in.gcount());
      if (!utf16) noteFirstText(std::string_view(static_cast<const char*>(buffer), count));
      status = XML_ParseBuffer(parser.get(), static_cast<int>(count), count == 0 ? XML_TRUE : XML_FALSE);
      if (status != XML_STATUS_OK || count == 0) break;
    }
  }
  if (collector.failure) std::rethrow_exception(collector.failure);
  if (status == XML_STATUS_OK || collector.rootClosed) return outcome;

  const XML_Error error = XML_GetErrorCode(parser.get());
  const long long lineNumber = static_cast<long long>(XML_GetCurrentLineNumber(parser.get()));
  const std::string line = "line " + std::to_string(lineNumber) + ": ";
  const std::string problem =
      line + (collector.entityRefused ? std::string("the file declares an entity, which is not read")
                                      : std::string(XML_ErrorString(error)));
  if (!collector.rootOpened) {
    const bool looksLikeXml = utf16 || firstText == '<';
    if (error == XML_ERROR_NO_ELEMENTS || !looksLikeXml)
      throw TImportError(diagnostic_key::kFileNotRead, "the file is empty or not XML (no element found)");
    TDiagnostic broken = ErrorDiagnostic(diagnostic_key::kBadValue, problem);
    broken.line = lineNumber;
    throw TImportError(std::move(broken));
  }
  outcome.parseProblem = problem;
  outcome.parseLine = lineNumber;
  return outcome;
}

}  // namespace kelvano

#include "import/xml_record_reader.h"

#include <libxml/parser.h>
#include <libxml/SAX2.h>
#include <libxml/parserInternals.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>

#include "import/xml_file_bytes.h"
#include "import/xml_import_support.h"
#include "infra/mapped_file.h"
#include "infra/text_file.h"

namespace kelvano {

const TXmlNode* TXmlNode::Child(std::string_view childName) const {
  if (childName.empty()) {
    for (const TXmlNode& child : children) {
      if (!child.isText && child.name.empty()) return &child;
    }
    return nullptr;
  }
  // The first letters told apart before the whole names.
  for (const TXmlNode& child : children) {
    if (!child.isText && child.name.size() == childName.size() && child.name[0] == childName[0] &&
        child.name == childName)
      return &child;
  }
  return nullptr;
}

std::string_view TXmlNode::Attribute(std::string_view attributeName) const {
  for (const auto& [key, value] : attributes) {
    if (key == attributeName) return value;
  }
  return {};
}

std::string_view NodeTextView(const TXmlNode* node) {
  if (node == nullptr) return {};
  while (!node->children.empty()) node = &node->children.front();
  return node->isText ? std::string_view(node->text) : std::string_view();
}

std::string_view ChildTextView(const TXmlNode& node, std::string_view childName) {
  return NodeTextView(node.Child(childName));
}

std::string NodeText(const TXmlNode* node) { return std::string(NodeTextView(node)); }

std::string ChildText(const TXmlNode& node, std::string_view childName) {
  return std::string(ChildTextView(node, childName));
}

namespace {

using xml_bytes::ChooseEightBitReading;
using xml_bytes::TEightBitReading;
using xml_bytes::EightBitToUtf8;
using xml_bytes::TXmlFileBlocks;
using xml_bytes::FileIsUtf8;

bool IsXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

const char* Chars(const xmlChar* s) { return reinterpret_cast<const char*>(s); }

// The parser's callbacks: builds the records, passes everything else to the handler as it
// opens. Names come as the file writes them, a prefix and its colon included, and the
// namespace declarations of an element are among its attributes ("xmlns", "xmlns:p").
class RecordCollector {
 public:
  explicit RecordCollector(TXmlRecordHandler& handler) : handler_(handler) {}

  static void FillCallbacks(xmlSAXHandler& sax) {
    std::memset(&sax, 0, sizeof sax);
    sax.initialized = XML_SAX2_MAGIC;
    sax.startElementNs = &StartElement;
    sax.endElementNs = &EndElement;
    sax.characters = &Characters;
    sax.ignorableWhitespace = &Characters;
    sax.cdataBlock = &CdataBlock;
    sax.comment = &Comment;
    sax.processingInstruction = &ProcessingInstruction;
    sax.entityDecl = &EntityDeclaration;
    sax.serror = &ParseError;
  }

  // `inputEnded` turns true once the parser has been given the last byte of the file.
  void Attach(xmlParserCtxtPtr parser, const bool* inputEnded) {
    parser_ = parser;
    inputEnded_ = inputEnded;
  }

  bool rootOpened = false;
  bool rootClosed = false;
  bool entityRefused = false;
  long long entityLine = 0;
  std::exception_ptr failure;  // thrown by the handler
  // The first error that stopped the parser.
  int errorCode = 0;
  long long errorLine = 0;
  std::string errorMessage;
  // When the file breaks off before the root element closes: the problem in the words of a
  // cut file, and its line.
  std::string endProblem;
  long long endLine = 0;

  bool Stopped() const { return rootClosed || entityRefused || failure || errorCode != 0; }
  long long Line() const { return parser_ == nullptr ? 0 : xmlSAX2GetLineNumber(parser_); }

  // An error the parser or the library reports; the first fatal one is kept.
  static void ParseError(void* userData, xmlErrorPtr error) {
    RecordCollector& self = Of(userData);
    if (error == nullptr || error->level != XML_ERR_FATAL || self.Stopped()) return;
    self.errorCode = error->code;
    self.errorLine = error->line > 0 ? error->line : self.Line();
    self.errorMessage = error->message == nullptr ? std::string() : std::string(error->message);
    while (!self.errorMessage.empty() && IsXmlSpace(self.errorMessage.back())) self.errorMessage.pop_back();
    // The parser cannot be stopped from here; it is given no more of the file instead. Its
    // input is looked at only for an error of its own parsing: one from the reading or the
    // conversion of the input comes while the input is being changed.
    if (self.parser_ != nullptr && error->domain == XML_FROM_PARSER && error->ctxt == self.parser_)
      self.ExplainEnd();
  }

 private:
  static RecordCollector& Of(void* userData) { return *static_cast<RecordCollector*>(userData); }

  // Runs a step; an exception stops the parser and is kept for the caller. A diagnostic
  // without a line gets the line the parser is at (its text stays as it is).
  template <typename Step>
  void Guarded(Step&& step) {
    if (Stopped()) return;
    try {
      step();
    } catch (const TDiagnosticError& e) {
      TDiagnostic d = e.diagnostic();
      if (d.line == 0) d.line = Line();
      failure = std::make_exception_ptr(TDiagnosticError(std::move(d)));
      xmlStopParser(parser_);
    } catch (...) {
      failure = std::current_exception();
      xmlStopParser(parser_);
    }
  }

  static void StartElement(void* userData, const xmlChar* localName, const xmlChar* prefix,
                           const xmlChar*, int namespaceCount, const xmlChar** namespaces,
                           int attributeCount, int, const xmlChar** attributes) {
    RecordCollector& self = Of(userData);
    self.Guarded([&] {
      self.Open({localName, prefix, namespaceCount, namespaces, attributeCount, attributes});
    });
  }
  static void EndElement(void* userData, const xmlChar*, const xmlChar*, const xmlChar*) {
    RecordCollector& self = Of(userData);
    self.Guarded([&] { self.Close(); });
    self.MarkRead();
  }
  static void Characters(void* userData, const xmlChar* s, int len) {
    RecordCollector& self = Of(userData);
    self.MarkRead(s, len);
    if (self.open_.empty() || self.Stopped()) return;  // outside any record
    self.run_.append(Chars(s), static_cast<std::size_t>(len));
  }
  // A CDATA section comes whole.
  static void CdataBlock(void* userData, const xmlChar* s, int len) {
    RecordCollector& self = Of(userData);
    self.MarkRead();
    if (self.open_.empty() || self.Stopped()) return;
    self.EndRun();
    self.cdata_.assign(Chars(s), static_cast<std::size_t>(len));
    self.TakeText(self.cdata_);
  }
  static void Comment(void* userData, const xmlChar*) {
    RecordCollector& self = Of(userData);
    self.MarkRead();
    self.EndRun();
  }
  static void ProcessingInstruction(void* userData, const xmlChar*, const xmlChar*) {
    RecordCollector& self = Of(userData);
    self.MarkRead();
    self.EndRun();
  }
  static void EntityDeclaration(void* userData, const xmlChar*, int, const xmlChar*,
                                const xmlChar*, xmlChar*) {
    RecordCollector& self = Of(userData);
    if (self.Stopped()) return;
    self.entityRefused = true;
    self.entityLine = self.Line();
    xmlStopParser(self.parser_);
  }
  // Where the parser's input stands, as a count of the bytes it has passed.
  std::uint64_t InputOffset(const xmlChar* at) const {
    const xmlParserInputPtr input = parser_->input;
    return static_cast<std::uint64_t>(input->consumed) + static_cast<std::uint64_t>(at - input->base);
  }
  bool InInput(const xmlChar* at) const {
    const xmlParserInputPtr input = parser_->input;
    if (input == nullptr || input->base == nullptr || input->end == nullptr) return false;
    const auto p = reinterpret_cast<std::uintptr_t>(at);
    return p >= reinterpret_cast<std::uintptr_t>(input->base) &&
           p <= reinterpret_cast<std::uintptr_t>(input->end);
  }

  // Notes where the markup or text the parser has just reported ends: the characters
  // `s`..`s + len` when they lie in its input, else where its input stands.
  void MarkRead(const xmlChar* s = nullptr, int len = 0) {
    const xmlParserInputPtr input = parser_ == nullptr ? nullptr : parser_->input;
    if (input == nullptr || input->cur == nullptr || !InInput(input->cur)) return;
    const xmlChar* end = s != nullptr && InInput(s) && InInput(s + len) ? s + len : input->cur;
    if (end < input->cur) end = input->cur;
    markOffset_ = InputOffset(end);
    markLine_ = input->line;
  }

  // At the first error, once the parser has been given the whole file: when what follows the
  // last markup or text it reported ends inside markup, or the parser stands at the end, the
  // file broke off, told in the words of a cut file.
  void ExplainEnd() {
    if (inputEnded_ == nullptr || !*inputEnded_) return;
    const xmlParserInputPtr input = parser_->input;
    if (input == nullptr || !InInput(input->cur)) return;
    const std::uint64_t consumed = input->consumed;
    if (markOffset_ < consumed) return;
    const std::uint64_t start = markOffset_ - consumed;
    if (start > static_cast<std::uint64_t>(input->end - input->base)) return;
    const std::string_view tail(Chars(input->base + start),
                                static_cast<std::size_t>(input->end - input->base) - start);
    const auto linesTo = [&](std::size_t at) {
      long long line = markLine_;
      for (std::size_t i = 0; i < at; ++i) {
        if (tail[i] == '\n' || (tail[i] == '\r' && (i + 1 == tail.size() || tail[i + 1] != '\n'))) ++line;
      }
      return line;
    };
    // The markup the file breaks off in: the last opened, or for a comment, a processing
    // instruction and a CDATA section, which may hold any markup, where it opened.
    std::size_t opened = tail.rfind('<');
    bool unfinished = opened != std::string_view::npos && tail.find('>', opened) == std::string_view::npos;
    const std::pair<int, std::string_view> openings[] = {
        {XML_ERR_COMMENT_NOT_FINISHED, "<!--"}, {XML_ERR_PI_NOT_FINISHED, "<?"},
        {XML_ERR_CDATA_NOT_FINISHED, "<![CDATA["}};
    for (const auto& [code, opening] : openings) {
      const std::size_t at = tail.rfind(opening);
      if (errorCode == code && at != std::string_view::npos) {
        opened = at;
        unfinished = true;
      }
    }
    if (errorCode == XML_ERR_ATTRIBUTE_NOT_FINISHED || errorCode == XML_ERR_LITERAL_NOT_FINISHED ||
        errorCode == XML_ERR_STRING_NOT_CLOSED)
      unfinished = unfinished || opened != std::string_view::npos;
    if (unfinished) {
      endProblem = tail.substr(opened).starts_with("<![CDATA[") ? "unclosed CDATA section" : "unclosed token";
      endLine = linesTo(opened);
    } else if (input->cur == input->end) {
      endProblem = "no element found";
      endLine = linesTo(tail.size());
    }
  }

  // An attribute's value as the parser gives it, where each "&" of the file's text stands as
  // the reference "&#38;".
  static void AssignValue(std::string& to, const xmlChar* first, const xmlChar* last) {
    const std::string_view value(Chars(first), static_cast<std::size_t>(last - first));
    if (value.find('&') == std::string_view::npos) {
      to.assign(value);
      return;
    }
    static constexpr std::string_view kAmpersand = "&#38;";
    to.clear();
    std::size_t from = 0;
    for (std::size_t at; (at = value.find(kAmpersand, from)) != std::string_view::npos;) {
      to.append(value.substr(from, at - from));
      to += '&';
      from = at + kAmpersand.size();
    }
    to.append(value.substr(from));
  }

  struct Opening {
    const xmlChar* localName;
    const xmlChar* prefix;
    int namespaceCount;
    const xmlChar** namespaces;  // prefix, URI of each
    int attributeCount;
    const xmlChar** attributes;  // name, prefix, URI, value, value end of each
  };

  static void AssignName(std::string& to, const xmlChar* prefix, const xmlChar* localName) {
    if (prefix == nullptr) {
      to.assign(Chars(localName));
      return;
    }
    to.assign(Chars(prefix));
    to += ':';
    to.append(Chars(localName));
  }

  static void TakeAttributes(TXmlNode& node, const Opening& element) {
    const auto count = static_cast<std::size_t>(element.namespaceCount + element.attributeCount);
    if (node.attributes.size() < count) node.attributes.resize(count);
    std::size_t at = 0;
    for (int i = 0; i < element.attributeCount; ++i) {
      const xmlChar* const* a = element.attributes + 5 * i;
      auto& [key, value] = node.attributes[at++];
      AssignName(key, a[1], a[0]);
      AssignValue(value, a[3], a[4]);
    }
    for (int i = 0; i < element.namespaceCount; ++i) {
      const xmlChar* const* ns = element.namespaces + 2 * i;
      auto& [key, value] = node.attributes[at++];
      key.assign("xmlns");
      if (ns[0] != nullptr) {
        key += ':';
        key.append(Chars(ns[0]));
      }
      value.assign(ns[1] == nullptr ? "" : Chars(ns[1]));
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

  void Open(const Opening& element) {
    if (!open_.empty()) {
      EndRun();
      TXmlNode& child = NextChild();
      child.isText = false;
      AssignName(child.name, element.prefix, element.localName);
      child.text.clear();
      TakeAttributes(child, element);
      open_.push_back(&child);
      used_.push_back(0);
      return;
    }
    rootOpened = true;
    const int depth = depth_++;
    AssignName(opening_.name, element.prefix, element.localName);
    TakeAttributes(opening_, element);
    if (handler_.Opened(depth, opening_)) {
      recordDepth_ = depth;
      // The opening element's name and attributes move into the record; the record's old
      // storage serves the next opening.
      record_.isText = false;
      record_.name.swap(opening_.name);
      record_.text.clear();
      record_.attributes.swap(opening_.attributes);
      open_.push_back(&record_);
      used_.push_back(0);
    }
  }

  void Close() {
    if (open_.empty()) {
      if (--depth_ == 0) {
        rootClosed = true;
        xmlStopParser(parser_);  // what follows the root element is not read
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

  // The text in `characters` becomes the next child; `characters` is left empty.
  void TakeText(std::string& characters) {
    TXmlNode& node = NextChild();
    node.isText = true;
    node.name.clear();
    node.text.swap(characters);
    characters.clear();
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
    if (!blank && !open_.empty()) TakeText(run_);
    run_.clear();
  }

  xmlParserCtxtPtr parser_ = nullptr;
  TXmlRecordHandler& handler_;
  int depth_ = 0;                // open elements outside records
  int recordDepth_ = 0;          // depth of the record being collected
  TXmlNode opening_;             // an element outside records, as it opens
  TXmlNode record_;              // the record being collected
  std::vector<TXmlNode*> open_;  // the record and its open descendants, innermost last
  std::vector<std::size_t> used_;  // how many children of each open node are this record's
  std::string run_;              // characters since the last markup
  std::string cdata_;
  const bool* inputEnded_ = nullptr;
  std::uint64_t markOffset_ = 0;  // where the last markup or text reported ends
  long long markLine_ = 1;        // the line there
};

// Problems the parser finds, in the words the readers have always used for them.
std::string ProblemText(int code, const std::string& parserMessage) {
  switch (code) {
    case XML_ERR_TAG_NAME_MISMATCH:
      return "mismatched tag";
    case XML_ERR_DOCUMENT_EMPTY:
    case XML_ERR_DOCUMENT_END:  // the file breaks off between markup
      return "no element found";
    case XML_ERR_EXTRA_CONTENT:
      return "junk after document element";
    case XML_ERR_ATTRIBUTE_REDEFINED:
      return "duplicate attribute";
    case XML_ERR_UNDECLARED_ENTITY:
    case XML_WAR_UNDECLARED_ENTITY:
      return "undefined entity";
    case XML_ERR_INVALID_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_HEX_CHARREF:
      return "reference to invalid character number";
    case XML_ERR_CDATA_NOT_FINISHED:
      return "unclosed CDATA section";
    case XML_ERR_RESERVED_XML_NAME:
      return "XML or text declaration not at start of entity";
    case XML_ERR_UNKNOWN_ENCODING:
    case XML_ERR_UNSUPPORTED_ENCODING:
      return "unknown encoding";
    case XML_ERR_NO_MEMORY:
      return "out of memory";
    case XML_ERR_INVALID_CHAR:
      if (parserMessage.rfind("xmlParseCharRef", 0) == 0) return "reference to invalid character number";
      return "not well-formed (invalid token)";
    case XML_ERR_INTERNAL_ERROR:
      // The parser's own limit of nesting is told in its words.
      if (parserMessage.rfind("Excessive depth", 0) == 0) return parserMessage;
      return "not well-formed (invalid token)";
    default:
      return "not well-formed (invalid token)";
  }
}

// While a file is parsed on this thread, what the library says outside the parser's own
// callbacks (failed conversions of the input, its own failures) goes to the collector rather
// than to the standard error stream.
class LibraryMessagesCaught {
 public:
  explicit LibraryMessagesCaught(RecordCollector& collector)
      : genericHandler_(xmlGenericError),
        genericContext_(xmlGenericErrorContext),
        structuredHandler_(xmlStructuredError),
        structuredContext_(xmlStructuredErrorContext) {
    xmlSetGenericErrorFunc(nullptr, &Ignore);
    xmlSetStructuredErrorFunc(&collector, &RecordCollector::ParseError);
  }
  ~LibraryMessagesCaught() {
    xmlSetGenericErrorFunc(genericContext_, genericHandler_);
    xmlSetStructuredErrorFunc(structuredContext_, structuredHandler_);
  }
  LibraryMessagesCaught(const LibraryMessagesCaught&) = delete;
  LibraryMessagesCaught& operator=(const LibraryMessagesCaught&) = delete;

 private:
  static void Ignore(void*, const char*, ...) {}

  xmlGenericErrorFunc genericHandler_;
  void* genericContext_;
  xmlStructuredErrorFunc structuredHandler_;
  void* structuredContext_;
};

struct ParserDeleter {
  void operator()(xmlParserCtxt* parser) const {
    // The parser keeps a document of its own for the entity declarations it has seen.
    if (parser->myDoc != nullptr) xmlFreeDoc(parser->myDoc);
    parser->myDoc = nullptr;
    xmlFreeParserCtxt(parser);
  }
};

// The parser's settings: nothing loaded from the network or outside the file, no limit on
// the size of a text or of the file, the declared encoding not applied (the text reaches the
// parser in UTF-8).
constexpr int kParserOptions =
    XML_PARSE_NONET | XML_PARSE_HUGE | XML_PARSE_IGNORE_ENC | XML_PARSE_NOWARNING;

// What the parser reads: the file's blocks as they are, or converted from an eight-bit code
// page; the first byte that is not white space noted on the way.
class ParserInput {
 public:
  enum class Utf16 { kNone, kLittleEndian, kBigEndian };

  ParserInput(TXmlFileBlocks& file, const TEightBitReading* eightBit, Utf16 utf16)
      : file_(file), eightBit_(eightBit), utf16_(utf16) {
    if (eightBit_ != nullptr) next_ = file_.Next();
  }

  bool ended = false;  // the last byte has been given
  int firstText = -1;
  std::exception_ptr failure;  // of the reading

  // Once it has stopped, the parser is told that the file has ended.
  const RecordCollector* collector = nullptr;

  static int Read(void* context, char* buffer, int len) {
    ParserInput& self = *static_cast<ParserInput*>(context);
    if (self.collector != nullptr && self.collector->Stopped()) return 0;
    try {
      while (self.pending_.empty() && !self.ended) self.Refill();
    } catch (...) {
      self.failure = std::current_exception();
      return -1;
    }
    const std::size_t count = std::min(self.pending_.size(), static_cast<std::size_t>(std::max(len, 0)));
    if (count == 0) return 0;
    std::memcpy(buffer, self.pending_.data(), count);
    self.pending_.remove_prefix(count);
    return static_cast<int>(count);
  }

 private:
  void Refill() {
    if (utf16_ != Utf16::kNone) {
      RefillFromUtf16();
      return;
    }
    if (eightBit_ == nullptr) {
      pending_ = file_.Next();
      ended = pending_.empty();
      NoteFirstText(pending_);
      return;
    }
    if (next_.empty() && text_.empty()) {
      ended = true;
      return;
    }
    text_.append(next_);
    next_ = file_.Next();  // whether more follows
    // Cut after a '<': no byte of a multi-byte code page's character is one.
    const std::size_t cut = next_.empty() ? std::string::npos : text_.rfind('<');
    const std::size_t taken = cut == std::string::npos ? text_.size() : cut + 1;
    converted_ = EightBitToUtf8(std::string_view(text_).substr(0, taken), *eightBit_);
    text_.erase(0, taken);
    NoteFirstText(converted_);
    pending_ = converted_;
  }

  // UTF-16 becomes UTF-8 block by block; a unit that is no character (a surrogate without
  // its other half) becomes a byte that no UTF-8 text holds, which the parser stops at.
  void RefillFromUtf16() {
    const std::string_view block = file_.Next();
    converted_.clear();
    if (block.empty()) {
      if (!carried_.empty() || highSurrogate_ != 0) converted_ += '\xFF';  // cut off
      carried_.clear();
      highSurrogate_ = 0;
      pending_ = converted_;
      ended = converted_.empty();
      NoteFirstText(pending_);
      return;
    }
    converted_.reserve(block.size() + block.size() / 2);
    std::string_view bytes = block;
    std::string joined;
    if (!carried_.empty()) {
      joined = carried_ + std::string(bytes.substr(0, 1));
      bytes.remove_prefix(1);
      carried_.clear();
      TakeUnits(joined);
    }
    const std::size_t whole = bytes.size() & ~std::size_t{1};
    TakeUnits(bytes.substr(0, whole));
    carried_.assign(bytes.substr(whole));
    pending_ = converted_;
    NoteFirstText(pending_);
  }

  void TakeUnits(std::string_view bytes) {
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
      const auto b0 = static_cast<unsigned char>(bytes[i]);
      const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
      const std::uint32_t unit = utf16_ == Utf16::kLittleEndian ? (b1 << 8 | b0) : (b0 << 8 | b1);
      if (highSurrogate_ != 0) {
        const std::uint32_t high = highSurrogate_;
        highSurrogate_ = 0;
        if (unit >= 0xDC00 && unit <= 0xDFFF) {
          AppendUtf8(0x10000 + ((high - 0xD800) << 10) + (unit - 0xDC00));
          continue;
        }
        converted_ += '\xFF';
      }
      if (unit >= 0xD800 && unit <= 0xDBFF) {
        highSurrogate_ = unit;
      } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
        converted_ += '\xFF';
      } else {
        AppendUtf8(unit);
      }
    }
  }

  void AppendUtf8(std::uint32_t cp) {
    if (cp < 0x80) {
      converted_ += static_cast<char>(cp);
    } else if (cp < 0x800) {
      converted_ += static_cast<char>(0xC0 | (cp >> 6));
      converted_ += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      converted_ += static_cast<char>(0xE0 | (cp >> 12));
      converted_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      converted_ += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      converted_ += static_cast<char>(0xF0 | (cp >> 18));
      converted_ += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      converted_ += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      converted_ += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  void NoteFirstText(std::string_view piece) {
    if (firstText >= 0) return;
    for (char c : piece) {
      if (!IsXmlSpace(c)) {
        firstText = static_cast<unsigned char>(c);
        return;
      }
    }
  }

  TXmlFileBlocks& file_;
  const TEightBitReading* eightBit_;  // null: the file's own bytes
  Utf16 utf16_;
  std::string carried_;             // the first byte of a UTF-16 unit cut by a block's end
  std::uint32_t highSurrogate_ = 0;  // waiting for its other half
  std::string_view pending_;  // what the parser has not taken yet
  std::string_view next_;     // the block after the one being converted
  std::string text_;          // what is left to convert
  std::string converted_;
};

}  // namespace

TXmlReadOutcome ReadXmlRecords(const std::string& path, TXmlRecordHandler& handler,
                               TXmlFileReading reading) {
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) throw TImportError(diagnostic_key::kFileNotRead, "the file cannot be read (" + ec.message() + ")");
  if (size > kMaxXmlFileBytes) {
    throw TImportError(diagnostic_key::kFileNotRead, "the file is too large (" + std::to_string(size / (1024 * 1024)) +
                       " MB; at most " + std::to_string(kMaxXmlFileBytes / (1024 * 1024)) +
                       " MB are read)");
  }
  TXmlFileBlocks file(path, size, reading);
  std::string head(file.Next().substr(0, 300));  // what the encoding is told from

  TXmlReadOutcome outcome;
  const auto b0 = head.size() > 1 ? static_cast<unsigned char>(head[0]) : 0;
  const auto b1 = head.size() > 1 ? static_cast<unsigned char>(head[1]) : 0;
  const bool utf16 = (b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF);
  bool eightBit = false;
  TEightBitReading eightBitReading;
  std::size_t bomBytes = 0;
  if (!utf16) {
    bomBytes = std::string_view(head).rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
    head.erase(0, bomBytes);
    if (!FileIsUtf8(file, bomBytes)) {
      eightBit = true;
      eightBitReading = ChooseEightBitReading(head);
      outcome.notice = eightBitReading.notice;
    }
  }
  // The text after a UTF-16 byte-order mark is converted here.
  if (utf16) bomBytes = 2;
  file.Restart(bomBytes);

  static const bool parserReady = (xmlInitParser(), true);
  (void)parserReady;
  xmlSAXHandler callbacks;
  RecordCollector::FillCallbacks(callbacks);
  RecordCollector collector(handler);
  ParserInput input(file, eightBit ? &eightBitReading : nullptr,
                    !utf16            ? ParserInput::Utf16::kNone
                    : b0 == 0xFF      ? ParserInput::Utf16::kLittleEndian
                                      : ParserInput::Utf16::kBigEndian);
  input.collector = &collector;
  // The text reaches the parser in UTF-8, whatever the file declares.
  std::unique_ptr<xmlParserCtxt, ParserDeleter> parser(xmlCreateIOParserCtxt(
      &callbacks, &collector, &ParserInput::Read, nullptr, &input, XML_CHAR_ENCODING_UTF8));
  if (!parser) throw std::bad_alloc();
  xmlCtxtUseOptions(parser.get(), kParserOptions);
  collector.Attach(parser.get(), &input.ended);
  {
    const LibraryMessagesCaught caught(collector);
    xmlParseDocument(parser.get());
  }
  if (collector.failure) std::rethrow_exception(collector.failure);
  if (input.failure) std::rethrow_exception(input.failure);
  if (collector.rootClosed) return outcome;
  if (!collector.entityRefused && collector.errorCode == 0) {
    if (parser->wellFormed) return outcome;
    collector.errorCode = XML_ERR_DOCUMENT_EMPTY;  // stopped with no reason given
    collector.errorLine = collector.Line();
  }

  std::string text;
  long long lineNumber = collector.errorLine;
  if (collector.entityRefused) {
    text = "the file declares an entity, which is not read";
    lineNumber = collector.entityLine;
  } else if (!collector.endProblem.empty()) {
    text = collector.endProblem;
    lineNumber = collector.endLine;
  } else {
    text = ProblemText(collector.errorCode, collector.errorMessage);
  }
  const std::string problem = "line " + std::to_string(lineNumber) + ": " + text;
  if (!collector.rootOpened) {
    const bool looksLikeXml = utf16 || input.firstText == '<';
    if (text == "no element found" || !looksLikeXml)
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

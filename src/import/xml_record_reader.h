// Streaming reading of an XML file for the importers: the file is read in blocks and parsed
// as it comes; only the elements a reader asks for (its records) are kept, each as a small
// tree of its own that lives until the reader has taken what it needs from it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kelvano {

// Files above this size are refused.
inline constexpr std::uintmax_t kMaxXmlFileBytes = 4ull * 1024 * 1024 * 1024;

// An element (name, attributes, children) or a text inside one. Texts follow the reading
// rules of the importers: a run of characters between two pieces of markup that holds
// nothing but white space is no text; a CDATA section always is one.
struct TXmlNode {
  bool isText = false;
  std::string name;  // an element's name
  std::string text;  // a text's characters
  std::vector<std::pair<std::string, std::string>> attributes;
  std::vector<TXmlNode> children;

  // The first child element of that name, nullptr when there is none.
  const TXmlNode* Child(std::string_view childName) const;
  // The value of the first attribute of that name, empty text when there is none.
  std::string_view Attribute(std::string_view attributeName) const;
};

// The text of a node: its first child, followed down to the first node without children,
// when that is a text; otherwise (and for a null node) empty text.
std::string NodeText(const TXmlNode* node);
std::string ChildText(const TXmlNode& node, std::string_view childName);
// The same text without a copy, valid while the node is.
std::string_view NodeTextView(const TXmlNode* node);
std::string_view ChildTextView(const TXmlNode& node, std::string_view childName);

// What a reader is told while the file is parsed.
class TXmlRecordHandler {
 public:
  virtual ~TXmlRecordHandler() = default;
  // An element outside any record has opened, `depth` levels below the root element (the
  // root is 0); `element` holds its name and attributes. Returns true when the element is
  // a record: it is then collected whole and given to Record when it closes (a record
  // still open where the file breaks off is never given).
  virtual bool Opened(int depth, const TXmlNode& element) = 0;
  virtual void Record(int depth, TXmlNode&& record) = 0;
};

struct TXmlReadOutcome {
  // Empty when the whole file was read; otherwise "line N: problem" where parsing stopped.
  // The records that closed before it were given to the handler.
  std::string parseProblem;
  long long parseLine = 0;  // the line N of parseProblem
  // Notice about the reading that loses nothing (a guessed text encoding).
  std::string notice;
};

// Parses the file and hands its elements to `handler`. Text in UTF-8 (with or without
// byte-order mark), UTF-16 with its byte-order mark, or else in the declared code page
// (the ANSI code page when the declaration names none or a wrong one) reaches the handler
// in UTF-8. No entity is declared or loaded: a file that declares one is refused at the
// declaration. Throws TImportError when the file cannot be read, holds no element, or
// breaks before its root element has opened; exceptions from the handler end the reading
// and pass through.
//
// `reading` says how the file is read: in blocks into memory (the default: the file may be
// changed or cut by another program while it is read), or from a mapping of the file, which
// costs less but ends the process when the file is cut while it is read (for a short-lived
// program that reads a file nobody writes: the command).
enum class TXmlFileReading { Blocks, Mapped };
TXmlReadOutcome ReadXmlRecords(const std::string& path, TXmlRecordHandler& handler,
                               TXmlFileReading reading = TXmlFileReading::Blocks);

}  // namespace kelvano

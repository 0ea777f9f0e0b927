// Shared pieces of the XML importers (JobXML, LandXML): safe loading of the document,
// the node-text rule and strict value reading that reports what was wrong.
#pragma once

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_set>

#include <pugixml.hpp>

#include "import/import_result.h"
#include "import/text_import_support.h"
#include "import/meas_data.h"
#include "infra/date_time.h"

namespace kelvano {

// A failure inside an import: ends it, the points appended so far stay.
class TImportError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Files above this size are refused rather than read into memory.
inline constexpr std::uintmax_t kMaxXmlFileBytes = 256ull * 1024 * 1024;

struct TXmlFile {
  TXmlFile() = default;
  // The document points into `text`: neither is copied or moved apart.
  TXmlFile(const TXmlFile&) = delete;
  TXmlFile& operator=(const TXmlFile&) = delete;

  std::string text;  // the file in UTF-8, parsed where it stands
  pugi::xml_document doc;
  // Empty when the whole file was parsed; otherwise where and why parsing stopped.
  // The tree then holds what came before that point.
  std::string parseProblem;
  // Notice about the reading that loses nothing (a guessed text encoding).
  std::string notice;

  // False for the elements that were still open where parsing stopped: their content is cut.
  bool IsWhole(pugi::xml_node node) const;

  std::unordered_set<const void*> cut;  // internal objects of the cut elements
};

// Loads the file into out. Throws TImportError (naming nothing but the problem) when the
// file cannot be read at all or holds no element; a parse error after the first element
// leaves the tree built so far and sets parseProblem.
void LoadXmlFile(const std::string& path, TXmlFile& out);

// The text of a node: the value of its first child, followed down to the first node
// without children. A null node gives empty text.
std::string NodeText(pugi::xml_node node);
std::string ChildText(pugi::xml_node node, const char* name);

// Numbers: "," accepted as the decimal point, empty text reads as 0, anything else that
// is not a finite number throws TImportError naming `what` and the text.
double ReadNumber(std::string_view text, std::string_view what);
// Whole numbers: ReadWholeNumber of text_import_support.h (0 when the text is not one).
// ISO 8601 date-time; throws TImportError naming `what` and the text.
TDateTime ReadIsoTime(std::string_view text, std::string_view what);


// Runs one XML import: `prepare` (may be empty), loading the file, then `read` on the
// tree. Any exception ends it; the result names the file, what failed and how many points
// were read before. A tree cut by a parse error is read as far as it goes and is reported
// as incomplete as well.
TImportResult RunXmlImport(const std::string& path, TMeasData& data,
                           const std::function<void()>& prepare,
                           const std::function<void(const TXmlFile&)>& read);

}  // namespace kelvano

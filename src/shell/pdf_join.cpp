/*
 * Reads each input through its cross-reference table into a map of object numbers to dictionary
 * text and stream bytes, then writes the objects of all inputs one after another under shifted
 * numbers. ReadDocument starts from the end of the bytes and calls ReadObject for the entries in
 * use. CollectPages then walks the page tree from the catalog, keeping leaf pages and inner nodes
 * in separate lists, because JoinPdfDocuments gives the pages a new parent and drops the nodes.
 * Dictionaries stay plain text and are searched by pattern, not parsed. The first failure ends the
 * whole join with a message.
 */
#include "shell/pdf_join.h"

#include <QByteArrayView>

#include <algorithm>
#include <cctype>
#include <map>
#include <regex>
#include <string>

namespace kelvano::shell {

namespace {

struct PdfObject {
  std::string dictionary;  // everything between "obj" and "stream" or "endobj"
  QByteArray stream;
  // Kept apart from the bytes, since a stream of length 0 must still be written with its keywords.
  bool hasStream = false;
};

// A root of 0 means that the trailer named no catalog. The largest object number is how far the
// next document's numbers are moved up.
struct PdfDocument {
  std::map<long long, PdfObject> objects;
  long long root = 0;
  long long largest = 0;
};

// Brackets and slashes do not end a token, so "obj" is recognised only when white space follows
// it.
bool IsPdfBlank(char c) { return c == ' ' || c == '\r' || c == '\n' || c == '\t' || c == '\f' || c == '\0'; }

// Reads whitespace-separated tokens of a PDF's text parts.
class Tokens {
 public:
  Tokens(QByteArrayView bytes, qsizetype at) : FBytes(bytes), FAt(at) {}
  // Returns an empty string at the end of the bytes. ToNumber refuses that, so loops over a table
  // that is cut short still end.
  std::string Next() {
    while (FAt < FBytes.size() && IsPdfBlank(FBytes[FAt])) ++FAt;
    const qsizetype start = FAt;
    while (FAt < FBytes.size() && !IsPdfBlank(FBytes[FAt])) ++FAt;
    return std::string(FBytes.data() + start, static_cast<std::size_t>(FAt - start));
  }
  // The position directly behind the last token, before the blank that ended it.
  qsizetype At() const { return FAt; }

 private:
  QByteArrayView FBytes;
  qsizetype FAt;
};

// Accepts digits only, without a sign, and at most 12 of them, so stoll cannot overflow. The value
// is left alone on failure.
bool ToNumber(const std::string& token, long long& value) {
  if (token.empty() || token.size() > 12) return false;
  for (const char c : token)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  value = std::stoll(token);
  return true;
}

// The object `key` refers to in `dictionary` ("/Key 12 0 R"), or 0.
long long Reference(const std::string& dictionary, const std::string& key) {
  const std::regex pattern(key + R"(\s+(\d+)\s+\d+\s+R)");
  std::smatch match;
  if (!std::regex_search(dictionary, match, pattern)) return 0;
  return std::stoll(match[1].str());
}

// The optional second group tells a number from a reference: "/Length 42" gives 42, while "/Length
// 42 0 R" fills the group and gives nothing.
std::optional<long long> DirectNumber(const std::string& dictionary, const std::string& key) {
  const std::regex pattern(key + R"(\s+(\d+)(\s+(\d+)\s+R)?)");
  std::smatch match;
  if (!std::regex_search(dictionary, match, pattern) || match[2].matched) return std::nullopt;
  return std::stoll(match[1].str());
}

// Expects "number generation obj" at the offset and checks the number against the table. The
// object enters the document only after every check has passed.
bool ReadObject(QByteArrayView bytes, qsizetype offset, long long number, PdfDocument& document,
                QString& error) {
  Tokens tokens(bytes, offset);
  long long read = 0;
  if (!ToNumber(tokens.Next(), read) || read != number || tokens.Next().empty() ||
      tokens.Next() != "obj") {
    error = QString("object %1 is not where its cross-reference says").arg(number);
    return false;
  }
  const qsizetype start = tokens.At();
  const qsizetype endObject = bytes.indexOf("endobj", start);
  // For an object without a stream this search finds the stream of some later object, so the
  // position counts only if it lies before the next "endobj".
  const qsizetype streamAt = bytes.indexOf("stream", start);
  PdfObject object;
  if (streamAt >= 0 && (endObject < 0 || streamAt < endObject)) {
    object.dictionary.assign(bytes.data() + start, static_cast<std::size_t>(streamAt - start));
    // 6 is the length of "stream"; the line end after it is not data. With the keyword at 100 and
    // "\r\n" behind it, the data begins at 108.
    qsizetype data = streamAt + 6;
    if (data < bytes.size() && bytes[data] == '\r') ++data;
    if (data < bytes.size() && bytes[data] == '\n') ++data;
    // A length held in another object is refused, as that object may not have been read yet.
    std::optional<long long> length = DirectNumber(object.dictionary, "/Length");
    if (!length) {
      error = QString("object %1: a stream length that is not a number").arg(number);
      return false;
    }
    if (data + *length > bytes.size()) {
      error = QString("object %1: its stream runs past the end").arg(number);
      return false;
    }
    // The data is taken by its length, not by searching for an end mark, because binary data may
    // contain any word. The result is a copy that no longer depends on the input bytes.
    object.stream = bytes.sliced(data, static_cast<qsizetype>(*length)).toByteArray();
    object.hasStream = true;
  } else if (endObject >= 0) {
    object.dictionary.assign(bytes.data() + start, static_cast<std::size_t>(endObject - start));
  } else {
    error = QString("object %1 does not end").arg(number);
    return false;
  }
  if (object.dictionary.find("/ObjStm") != std::string::npos ||
      object.dictionary.find("/XRef") != std::string::npos) {
    error = "compressed object streams are not supported";
    return false;
  }
  document.objects.emplace(number, std::move(object));
  document.largest = std::max(document.largest, number);
  return true;
}

// Follows the last "startxref" to the table, collects the offsets of all sections first and reads
// the objects afterwards, in order of their numbers.
std::optional<PdfDocument> ReadDocument(QByteArrayView bytes, QString& error) {
  PdfDocument document;
  const qsizetype startXref = bytes.lastIndexOf("startxref");
  if (!bytes.startsWith("%PDF") || startXref < 0) {
    error = "not a PDF document";
    return std::nullopt;
  }
  Tokens tail(bytes, startXref + 9);
  long long xref = 0;
  if (!ToNumber(tail.Next(), xref) || xref >= bytes.size()) {
    error = "no cross-reference table";
    return std::nullopt;
  }
  Tokens tokens(bytes, static_cast<qsizetype>(xref));
  // A cross-reference stream would begin with an object number here, so documents of that kind
  // stop at this check.
  if (tokens.Next() != "xref") {
    error = "no classic cross-reference table";
    return std::nullopt;
  }
  std::map<long long, qsizetype> offsets;
  // Each section is a heading with the first number and the count, then three tokens per entry: a
  // heading "5 2" describes objects 5 and 6. The word "trailer" ends the table.
  for (;;) {
    const std::string token = tokens.Next();
    if (token == "trailer") break;
    long long first = 0, count = 0;
    if (!ToNumber(token, first) || !ToNumber(tokens.Next(), count)) {
      error = "a damaged cross-reference table";
      return std::nullopt;
    }
    for (long long i = 0; i < count; ++i) {
      long long offset = 0, generation = 0;
      const std::string offsetText = tokens.Next();
      const std::string generationText = tokens.Next();
      const std::string kind = tokens.Next();
      if (!ToNumber(offsetText, offset) || !ToNumber(generationText, generation)) {
        error = "a damaged cross-reference table";
        return std::nullopt;
      }
      // Free entries are passed over; their numbers stay as gaps in the document.
      if (kind == "n") offsets[first + i] = static_cast<qsizetype>(offset);
    }
  }
  // If no "startxref" follows, the length becomes 0, the trailer is empty and the missing root is
  // reported below.
  const qsizetype trailerEnd = bytes.indexOf("startxref", tokens.At());
  const std::string trailer(bytes.data() + tokens.At(),
                            static_cast<std::size_t>(std::max<qsizetype>(0, trailerEnd - tokens.At())));
  // "/Prev" points to an older table whose objects would be missing from the offsets.
  if (trailer.find("/Prev") != std::string::npos) {
    error = "documents updated in place are not supported";
    return std::nullopt;
  }
  document.root = Reference(trailer, "/Root");
  for (const auto& [number, offset] : offsets)
    if (!ReadObject(bytes, offset, number, document, error)) return std::nullopt;
  if (!document.objects.count(document.root)) {
    error = "no document catalog";
    return std::nullopt;
  }
  return document;
}

// The document's pages in order, and the page-tree nodes passed on the way.
bool CollectPages(const PdfDocument& document, long long node, std::vector<long long>& pages,
                  std::vector<long long>& treeNodes, int depth, QString& error) {
  // The depth limit ends the walk in a tree that refers to itself. A catalog without "/Pages"
  // arrives here as node 0.
  const auto found = document.objects.find(node);
  if (found == document.objects.end() || depth > 64) {
    error = QString("page tree object %1 is missing").arg(node);
    return false;
  }
  const std::string& dictionary = found->second.dictionary;
  if (std::regex_search(dictionary, std::regex(R"(/Type\s*/Pages\b)"))) {
    treeNodes.push_back(node);
    // The tree nodes are not written to the result, so a page relying on an attribute stored in
    // one would lose it.
    for (const char* inherited : {"/Resources", "/MediaBox", "/CropBox", "/Rotate"}) {
      if (dictionary.find(inherited) != std::string::npos) {
        error = "page attributes inherited from the page tree are not supported";
        return false;
      }
    }
    // Searching from npos gives npos again, so a missing "/Kids" also leaves both brackets
    // unfound.
    const std::size_t kids = dictionary.find("/Kids");
    const std::size_t open = dictionary.find('[', kids);
    const std::size_t close = dictionary.find(']', open);
    if (kids == std::string::npos || open == std::string::npos || close == std::string::npos) {
      error = QString("page tree node %1 has no pages").arg(node);
      return false;
    }
    const std::string list = dictionary.substr(open + 1, close - open - 1);
    const std::regex reference(R"((\d+)\s+\d+\s+R)");
    for (auto it = std::sregex_iterator(list.begin(), list.end(), reference);
         it != std::sregex_iterator(); ++it)
      if (!CollectPages(document, std::stoll((*it)[1].str()), pages, treeNodes, depth + 1, error))
        return false;
    return true;
  }
  // Whatever is not a "/Pages" node counts as a page; the depth-first walk keeps reading order.
  pages.push_back(node);
  return true;
}

// `dictionary` with every reference moved up by `base`.
std::string Renumbered(const std::string& dictionary, long long base) {
  // Generations are written as 0 to match the new table. With a base of 10, "5 0 R" becomes "15 0
  // R".
  static const std::regex reference(R"((\d+)\s+(\d+)\s+R\b)");
  std::string result;
  result.reserve(dictionary.size() + 16);
  auto last = dictionary.cbegin();
  for (auto it = std::sregex_iterator(dictionary.begin(), dictionary.end(), reference);
       it != std::sregex_iterator(); ++it) {
    result.append(last, (*it)[0].first);
    result += std::to_string(std::stoll((*it)[1].str()) + base) + " 0 R";
    last = (*it)[0].second;
  }
  result.append(last, dictionary.cend());
  return result;
}

// Writes UTF-16 as a hex string, so brackets in the title need no escaping. The extra bit keeps
// leading zeros: "A" is 0x41, becomes 10041 and loses its first digit to give 0041.
QByteArray PdfTextString(const QString& text) {
  QByteArray hex = "<FEFF";
  for (const QChar c : text) hex += QByteArray::number(c.unicode() | 0x10000, 16).mid(1).toUpper();
  return hex + ">";
}

}  // namespace

// An empty list is no error and gives a document with a page count of 0.
std::optional<QByteArray> JoinPdfDocuments(const std::vector<QByteArray>& documents,
                                           const QString& title, QString* error) {
  struct ReadDocumentPages {
    PdfDocument document;
    std::vector<long long> pages, treeNodes;
    long long base = 0;
  };
  std::vector<ReadDocumentPages> read;
  read.reserve(documents.size());
  long long base = 0;
  for (std::size_t index = 0; index < documents.size(); ++index) {
    QString problem;
    std::optional<PdfDocument> document = ReadDocument(documents[index], problem);
    ReadDocumentPages entry;
    if (document) {
      const long long pagesRoot = Reference(document->objects.at(document->root).dictionary, "/Pages");
      if (!CollectPages(*document, pagesRoot, entry.pages, entry.treeNodes, 0, problem))
        document.reset();
    }
    if (!document) {
      if (error) *error = QString("document %1: %2").arg(index + 1).arg(problem);
      return std::nullopt;
    }
    entry.document = std::move(*document);
    entry.base = base;
    // If the first document's largest number is 12, object 5 of the second becomes 17, so no two
    // documents share a number.
    base += entry.document.largest;
    read.push_back(std::move(entry));
  }
  // The new page tree, catalog and information follow the documents' objects.
  const long long pagesNumber = base + 1, catalogNumber = base + 2, infoNumber = base + 3;
  const std::string parent = "/Parent " + std::to_string(pagesNumber) + " 0 R";
  const std::regex oldParent(R"(/Parent\s+\d+\s+\d+\s+R)");

  QByteArray out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
  std::map<long long, qsizetype> offsets;
  std::vector<long long> allPages;
  for (const ReadDocumentPages& entry : read) {
    for (const auto& [number, object] : entry.document.objects) {
      if (number == entry.document.root ||
          std::find(entry.treeNodes.begin(), entry.treeNodes.end(), number) != entry.treeNodes.end())
        continue;
      std::string dictionary = object.dictionary;
      // The new parent's number is final and must not be shifted. A mark without digits stands in
      // for it while Renumbered runs, and the real reference replaces its 9 characters afterwards.
      if (std::find(entry.pages.begin(), entry.pages.end(), number) != entry.pages.end())
        dictionary = std::regex_replace(dictionary, oldParent, "/Parent @");
      dictionary = Renumbered(dictionary, entry.base);
      const std::size_t placeholder = dictionary.find("/Parent @");
      if (placeholder != std::string::npos) dictionary.replace(placeholder, 9, parent);
      offsets[entry.base + number] = out.size();
      out += QByteArray::number(entry.base + number) + " 0 obj\n";
      out += QByteArray::fromStdString(dictionary);
      // The stream bytes are unchanged, so the copied "/Length" still holds; the line break before
      // "endstream" is not part of it.
      if (object.hasStream) out += "stream\n" + object.stream + "\nendstream\n";
      out += "endobj\n";
    }
    for (const long long page : entry.pages) allPages.push_back(entry.base + page);
  }
  QByteArray kids;
  for (const long long page : allPages) kids += QByteArray::number(page) + " 0 R ";
  auto add = [&](long long number, const QByteArray& body) {
    offsets[number] = out.size();
    out += QByteArray::number(number) + " 0 obj\n" + body + "\nendobj\n";
  };
  add(pagesNumber, "<</Type /Pages\n/Count " + QByteArray::number(static_cast<qlonglong>(allPages.size())) +
                       "\n/Kids [" + kids.trimmed() + "]>>");
  add(catalogNumber, "<</Type /Catalog\n/Pages " + QByteArray::number(pagesNumber) + " 0 R>>");
  add(infoNumber, "<</Creator (Kelvano)\n/Producer (Kelvano)" +
                      (title.isEmpty() ? QByteArray() : "\n/Title " + PdfTextString(title)) + ">>");
  const qsizetype xref = out.size();
  out += "xref\n0 " + QByteArray::number(infoNumber + 1) + "\n0000000000 65535 f\r\n";
  // Every number up to the last needs an entry of exactly 20 bytes, since readers compute an
  // entry's place. Dropped catalogs and tree nodes and old gaps become free entries; an offset of
  // 1234 is written as 0000001234.
  for (long long number = 1; number <= infoNumber; ++number) {
    const auto found = offsets.find(number);
    if (found == offsets.end()) out += "0000000000 65535 f\r\n";
    else out += QByteArray::number(static_cast<qlonglong>(found->second)).rightJustified(10, '0') + " 00000 n\r\n";
  }
  out += "trailer\n<</Size " + QByteArray::number(infoNumber + 1) + "\n/Root " +
         QByteArray::number(catalogNumber) + " 0 R\n/Info " + QByteArray::number(infoNumber) +
         " 0 R>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
  return out;
}

}  // namespace kelvano::shell

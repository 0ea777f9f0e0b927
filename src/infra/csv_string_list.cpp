/*
 * Splits text lines into values and joins values back into lines. The list stores the raw lines,
 * so GetValues splits anew on each call and SetValues rebuilds the line; both use Separator, which
 * has to be set or detected first. Loading replaces the lines but leaves Separator as it was.
 */
#include "infra/csv_string_list.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "infra/text_file.h"

namespace kelvano {

std::string DequoteCsvValue(std::string_view value) {
  if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::string(value);
  std::string_view inner = value.substr(1, value.size() - 2);
  std::string out;
  out.reserve(inner.size());
  for (size_t i = 0; i < inner.size(); ++i) {
    if (inner[i] != '"') {
      out += inner[i];
    } else if (i + 1 < inner.size() && inner[i + 1] == '"') {
      // The pair stands for one quote, so the second is skipped: a""b inside the outer quotes
      // gives a"b.
      out += '"';
      ++i;
    }
    // A lone quote inside is dropped.
  }
  return out;
}

StringList SplitCsvLine(std::string_view line, char sep) {
  StringList values;
  if (line.empty()) return values;
  // In a tab-separated line quotes do not protect a separator; they stay in the text and
  // DequoteCsvValue removes an enclosing pair. With other separators the loop has already dropped
  // them.
  const bool quotesToggle = sep != '\t';
  bool quoted = false;
  std::string current;
  for (char c : line) {
    if (quotesToggle && c == '"') {
      quoted = !quoted;
    } else if (c == sep && !quoted) {
      values.push_back(DequoteCsvValue(current));
      current.clear();
    } else {
      current += c;
    }
  }
  // The last value has no separator behind it, so it is added here: "a;b;" gives "a", "b" and an
  // empty value.
  values.push_back(DequoteCsvValue(current));
  return values;
}

std::string JoinCsvValues(const StringList& values, char sep) {
  std::string out;
  for (size_t i = 0; i < values.size(); ++i) {
    if (i > 0) out += sep;
    if (values[i].find(sep) != std::string::npos) {
      out += '"';
      out += values[i];
      out += '"';
    } else {
      out += values[i];
    }
  }
  return out;
}

bool TCsvStringList::DetectCsvFormating() {
  if (empty()) return false;
  const std::string& first = front();
  // The order of candidates decides, not the position in the line: "a b;c" gives ";" although the
  // blank comes first.
  for (char candidate : {'\t', ',', ';', ' '}) {
    if (first.find(candidate) != std::string::npos) {
      Separator = candidate;
      return true;
    }
  }
  return false;
}

int TCsvStringList::FieldCount() const {
  if (empty()) return 0;
  // While Separator is still '\0', an ordinary non-empty line counts as one value.
  return static_cast<int>(SplitCsvLine(front(), Separator).size());
}

StringList TCsvStringList::GetValues(int row) const {
  if (row < 0 || static_cast<size_t>(row) >= size()) return {};
  return SplitCsvLine((*this)[row], Separator);
}

void TCsvStringList::SetValues(int row, const StringList& values) {
  if (row < 0 || static_cast<size_t>(row) >= size()) return;
  (*this)[row] = JoinCsvValues(values, Separator);
}

void TCsvStringList::AddValues(const StringList& values) {
  push_back(JoinCsvValues(values, Separator));
}

void TCsvStringList::LoadFromFile(const std::string& path) {
  StringList lines = LoadTextLines(path);
  assign(lines.begin(), lines.end());
}

void TCsvStringList::LoadFromUtf8File(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot read the file " + path);
  std::ostringstream buffer;
  buffer << in.rdbuf();
  std::string bytes = buffer.str();
  const bool hasBom = (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) ||
                      (bytes.size() >= 2 && (bytes.compare(0, 2, "\xFF\xFE") == 0 ||
                                             bytes.compare(0, 2, "\xFE\xFF") == 0));
  // Without a byte-order mark the bytes are taken as UTF-8, not as the ANSI code page.
  StringList lines = SplitLines(hasBom ? DecodeText(bytes).text : bytes);
  assign(lines.begin(), lines.end());
}

}  // namespace kelvano

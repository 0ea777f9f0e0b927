/*
 * Turns one line into a point by cutting it into views and pairing each field with the order
 * letter at the same position. Runs of separators collapse, so an empty column leaves no trace; a
 * missing height is recognised from the number of fields and the place of the code column.
 */
#include "points/nxyhk_line.h"

#include <charconv>
#include <cmath>
#include <vector>

namespace kelvano {

namespace {

// The views point into line and are valid only as long as its characters are.
std::vector<std::string_view> SplitAtAny(std::string_view line, std::string_view separators) {
  std::vector<std::string_view> fields;
  size_t position = 0;
  while (position < line.size()) {
    const size_t start = line.find_first_not_of(separators, position);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(line.find_first_of(separators, start), line.size());
    fields.push_back(line.substr(start, end - start));
    position = end;
  }
  return fields;
}

}  // namespace

bool ParseLenientNumber(std::string_view text, double& value) {
  if (text.empty() || text.size() > 64) return false;
  std::string normalized(text);
  for (char& c : normalized) {
    if (c == ',') c = '.';
  }
  const char* first = normalized.data();
  const char* last = first + normalized.size();
  if (*first == '+') ++first;
  // The fixed format takes no exponent, and the number must reach the end of the text: "12,5"
  // gives 12.5, but "1e5" and "1,234.5" are refused.
  const auto [end, error] = std::from_chars(first, last, value, std::chars_format::fixed);
  return error == std::errc() && end == last && std::isfinite(value);
}

TNxyhkLine ParseNxyhkLine(std::string_view line, std::string_view order, char extraSeparator,
                          TNxyhkPoint& point) {
  std::string separators = " \t;\r\n";
  if (extraSeparator != 0 && separators.find(extraSeparator) == std::string::npos)
    separators += extraSeparator;
  std::vector<std::string_view> fields = SplitAtAny(line, separators);
  if (fields.empty()) return TNxyhkLine::Blank;
  // "P1,100.5,200.5" is one field at first and three after this; "P1 100,5 200,5" already has
  // three, so its commas stay decimal points.
  if (fields.size() < 3 && line.find(',') != std::string_view::npos)
    fields = SplitAtAny(line, separators + ",");

  point = TNxyhkPoint{};
  bool hasName = false, hasX = false, hasY = false;
  for (size_t column = 0; column < order.size() && column < fields.size(); ++column) {
    const std::string_view field = fields[column];
    switch (order[column]) {
      case 'N': point.name = field; hasName = true; break;
      case 'K': point.code = field; break;
      case 'X': hasX = ParseLenientNumber(field, point.x); break;
      case 'Y': hasY = ParseLenientNumber(field, point.y); break;
      case 'H':
        if (double height = 0; ParseLenientNumber(field, height)) {
          point.h = height;
        } else {
          // "name x y code": the height was left out and the code follows at once.
          const size_t codeColumn = order.find('K');
          // With the order NXYHK, "P1 100 200 TREE" ends at the height column and K comes later,
          // so TREE becomes the code; a fifth field would make the line invalid.
          if (column + 1 != fields.size() || codeColumn == std::string_view::npos ||
              codeColumn <= column)
            return TNxyhkLine::Invalid;
          point.code = field;
        }
        break;
      default: break;
    }
  }
  return hasName && hasX && hasY ? TNxyhkLine::Point : TNxyhkLine::Invalid;
}

}  // namespace kelvano

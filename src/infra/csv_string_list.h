// A list of text lines read and written as rows of separated values. The splitting and
// joining rules are also used on their own by the projection database and the countries list.
#pragma once

#include <string>
#include <string_view>

#include "infra/text_utils.h"

namespace kelvano {

// Splits one line at `sep`. Outside a tab-separated line a double quote toggles quoting and is
// dropped; every value is dequoted. An empty line gives no values; a trailing separator gives
// an empty last value.
StringList SplitCsvLine(std::string_view line, char sep);

// A value of at least two characters enclosed in double quotes loses them; inside, a doubled
// quote becomes one and a single quote is dropped. Other values are returned unchanged.
std::string DequoteCsvValue(std::string_view value);

// Joins values with `sep`; a value holding `sep` is enclosed in double quotes (inner quotes are
// not doubled, so such a value does not always read back unchanged).
std::string JoinCsvValues(const StringList& values, char sep);

class TCsvStringList : public StringList {
 public:
  char Separator = '\0';  // '\0' until set or detected

  // Sets Separator from the first line: the first of tab, ",", ";", blank found in it.
  bool DetectCsvFormating();
  // Number of values of the first line; 0 for an empty list.
  int FieldCount() const;
  // Values of line `row`; no values for a row outside the list.
  StringList GetValues(int row) const;
  // Replaces line `row`; a row outside the list is left alone.
  void SetValues(int row, const StringList& values);
  void AddValues(const StringList& values);

  // Loads a text file (byte-order mark or the ANSI code page); throws naming the file.
  void LoadFromFile(const std::string& path);
  // Loads a file known to be UTF-8 (with or without a byte-order mark); throws naming the file.
  void LoadFromUtf8File(const std::string& path);
};

}  // namespace kelvano

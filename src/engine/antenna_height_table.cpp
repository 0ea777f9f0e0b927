/*
 * Reads comma-separated rows of up to three fields into a table and looks them up by a number
 * counted from 1. Loading throws at the first bad line, so a caller never gets half a table.
 * Fields are trimmed, missing ones stay empty, and an empty height skips the number checks.
 */
#include "engine/antenna_height_table.h"

#include <stdexcept>

#include "infra/diagnostic.h"
#include "infra/plausible_values.h"
#include "infra/text_file.h"
#include "infra/text_utils.h"

namespace kelvano {

namespace {

StringList SplitCommas(const std::string& line) {
  // Starts with one field, so empty fields are kept: "1.8,," gives "1.8", "" and "".
  StringList fields(1);
  for (char c : line) {
    if (c == ',') fields.emplace_back();
    else fields.back() += c;
  }
  return fields;
}

}  // namespace

const TAntennaHeightRow& TAntennaHeightRows::At(int row) const {
  // Static, so the reference returned for row 0 or one past the last stays valid.
  static const TAntennaHeightRow kEmpty;
  if (row < 1 || row > RowCount()) return kEmpty;
  return Rows[static_cast<std::size_t>(row - 1)];
}

TAntennaHeightRows LoadAntennaHeightTable(const std::string& path) {
  const StringList lines = LoadTextLines(path);  // names the file when it fails
  TAntennaHeightRows table;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const auto fail = [&](const std::string& what, const std::string& value) {
      throw TDiagnosticError(FileErrorDiagnostic(path, static_cast<long long>(i) + 1,
                                                 diagnostic_key::kBadValue, what, value));
    };
    // Blank lines give no row but still count in `i`, so messages name the file's own line number.
    if (Trim(lines[i]).empty()) continue;
    const StringList fields = SplitCommas(lines[i]);
    if (fields.size() > 3)
      fail("expected \"height,from,to\", found " + std::to_string(fields.size()) + " fields",
           lines[i]);
    TAntennaHeightRow row;
    row.height = Trim(fields[0]);
    if (fields.size() > 1) row.fromPoint = Trim(fields[1]);
    if (fields.size() > 2) row.toPoint = Trim(fields[2]);
    double value = 0;
    if (!row.height.empty() && !TryStrToFloat(row.height, value))
      fail("the antenna height \"" + row.height + "\" is not a number", row.height);
    // A height no antenna can have would make every height of its range as long.
    if (!row.height.empty() && !PlausibleValue(value, TQuantity::Length))
      fail("the antenna height \"" + ValueTextForMessage(row.height) +
               "\" cannot be a measured value",
           row.height);
    table.Rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace kelvano

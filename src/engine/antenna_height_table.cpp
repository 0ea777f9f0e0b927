#include "engine/antenna_height_table.h"

#include <stdexcept>

#include "infra/plausible_values.h"
#include "infra/text_file.h"
#include "infra/text_utils.h"

namespace kelvano {

namespace {

StringList SplitCommas(const std::string& line) {
  StringList fields(1);
  for (char c : line) {
    if (c == ',') fields.emplace_back();
    else fields.back() += c;
  }
  return fields;
}

}  // namespace

const TAntennaHeightRow& TAntennaHeightRows::At(int row) const {
  static const TAntennaHeightRow kEmpty;
  if (row < 1 || row > RowCount()) return kEmpty;
  return Rows[static_cast<std::size_t>(row - 1)];
}

TAntennaHeightRows LoadAntennaHeightTable(const std::string& path) {
  const StringList lines = LoadTextLines(path);  // names the file when it fails
  TAntennaHeightRows table;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string where = path + ": line " + std::to_string(i + 1) + ": ";
    if (Trim(lines[i]).empty()) continue;
    const StringList fields = SplitCommas(lines[i]);
    if (fields.size() > 3)
      throw std::runtime_error(where + "expected \"height,from,to\", found " +
                               std::to_string(fields.size()) + " fields");
    TAntennaHeightRow row;
    row.height = Trim(fields[0]);
    if (fields.size() > 1) row.fromPoint = Trim(fields[1]);
    if (fields.size() > 2) row.toPoint = Trim(fields[2]);
    double value = 0;
    if (!row.height.empty() && !TryStrToFloat(row.height, value))
      throw std::runtime_error(where + "the antenna height \"" + row.height +
                               "\" is not a number");
    // A height no antenna can have would make every height of its range as long.
    if (!row.height.empty() && !PlausibleValue(value, TQuantity::Length))
      throw std::runtime_error(where + "the antenna height \"" +
                               ValueTextForMessage(row.height) +
                               "\" cannot be a measured value");
    table.Rows.push_back(std::move(row));
  }
  return table;
}

}  // namespace kelvano

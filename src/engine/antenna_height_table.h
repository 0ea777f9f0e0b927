// The table of antenna-height correction ranges that the report reads: one row per range,
// the correct antenna height, the first point and the last point (empty for a one-point
// range). The desktop program's grid implements it; the command fills rows from a file.
#pragma once

#include <string>
#include <vector>

namespace kelvano {

class TAntennaHeightTable {
 public:
  virtual ~TAntennaHeightTable() = default;
  // Number of ranges; rows are numbered from 1.
  virtual int RowCount() const = 0;
  // The cells of row `row` (1..RowCount) as the user typed them.
  virtual std::string Height(int row) const = 0;     // "Wysokość anteny"
  virtual std::string FromPoint(int row) const = 0;  // "Od punktu"
  virtual std::string ToPoint(int row) const = 0;    // "Do punktu"
};

struct TAntennaHeightRow {
  std::string height;
  std::string fromPoint;
  std::string toPoint;
};

// A table held in memory.
class TAntennaHeightRows : public TAntennaHeightTable {
 public:
  std::vector<TAntennaHeightRow> Rows;

  int RowCount() const override { return static_cast<int>(Rows.size()); }
  std::string Height(int row) const override { return At(row).height; }
  std::string FromPoint(int row) const override { return At(row).fromPoint; }
  std::string ToPoint(int row) const override { return At(row).toPoint; }

 private:
  const TAntennaHeightRow& At(int row) const;
};

// Reads rows "height,from,to" (the last field may be left out; blank lines are skipped).
// Throws std::runtime_error naming the file and the line when the file cannot be read, a
// row has more than three fields, or a height is not a number.
TAntennaHeightRows LoadAntennaHeightTable(const std::string& path);

}  // namespace kelvano

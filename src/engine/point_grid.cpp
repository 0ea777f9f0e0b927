// A uniform grid over the plane coordinates of a point list.
#include "engine/point_grid.h"

#include <algorithm>
#include <cmath>

namespace kelvano {

namespace {

// Cells are never narrower than this (metres), so a radius of 0 still gives a usable grid.
constexpr double kMinimumCellSize = 0.001;
// Cells are a little wider than the radius: a distance computed as the radius may be a few
// rounding steps more in one coordinate, and the cell numbers carry rounding errors too.
constexpr double kCellMargin = 1.001;
// Cell numbers beyond this are clamped. Up to here the rounding of coordinate / cell size
// (about 1e-16 of the value) stays far below the margin of the cells, and the numbers and
// their neighbours fit in 64 bits.
constexpr double kLargestCellNumber = 1e12;

}  // namespace

TPointGrid::TPointGrid(double radius, std::size_t count)
    // A radius that is not a number or negative finds nothing; any cell size will do.
    : cellSize_(radius * kCellMargin > kMinimumCellSize ? radius * kCellMargin
                                                        : kMinimumCellSize),
      keyOf_(count) {}

std::size_t TPointGrid::TCellKeyHash::operator()(const TCellKey& key) const {
  const std::uint64_t mixed =
      static_cast<std::uint64_t>(key.column) * 0x9E3779B97F4A7C15ull ^
      static_cast<std::uint64_t>(key.row);
  return static_cast<std::size_t>(mixed ^ (mixed >> 29));
}

std::int64_t TPointGrid::CellNumber(double coordinate) const {
  // An infinite cell size (an infinite radius) puts every finite point into cell 0.
  const double number = std::floor(coordinate / cellSize_);
  if (std::isnan(number)) return 0;  // such a point is near no other
  return static_cast<std::int64_t>(std::clamp(number, -kLargestCellNumber, kLargestCellNumber));
}

TPointGrid::TCellKey TPointGrid::KeyOf(double x, double y) const {
  return {CellNumber(x), CellNumber(y)};
}

void TPointGrid::Insert(std::size_t index, double x, double y) {
  const TCellKey key = KeyOf(x, y);
  keyOf_[index] = key;
  TCell& cell = cells_[key];
  cell.insert(std::upper_bound(cell.begin(), cell.end(), index), index);
}

void TPointGrid::EraseFrom(const TCellKey& key, std::size_t index) {
  const auto found = cells_.find(key);
  if (found == cells_.end()) return;
  TCell& cell = found->second;
  const auto at = std::lower_bound(cell.begin(), cell.end(), index);
  if (at != cell.end() && *at == index) cell.erase(at);
  if (cell.empty()) cells_.erase(found);
}

void TPointGrid::Move(std::size_t index, double x, double y) {
  if (KeyOf(x, y) == keyOf_[index]) return;
  EraseFrom(keyOf_[index], index);
  Insert(index, x, y);
}

void TPointGrid::Erase(const std::vector<std::size_t>& indices) {
  // One pass over each cell concerned: a group may take thousands of points out of one cell.
  std::vector<TCellKey> keys;
  for (std::size_t index : indices) keys.push_back(keyOf_[index]);
  const auto before = [](const TCellKey& a, const TCellKey& b) {
    return a.column != b.column ? a.column < b.column : a.row < b.row;
  };
  std::sort(keys.begin(), keys.end(), before);
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  std::vector<std::size_t> sorted = indices;
  std::sort(sorted.begin(), sorted.end());
  for (const TCellKey& key : keys) {
    const auto found = cells_.find(key);
    if (found == cells_.end()) continue;
    TCell& cell = found->second;
    std::erase_if(cell, [&sorted](std::size_t index) {
      return std::binary_search(sorted.begin(), sorted.end(), index);
    });
    if (cell.empty()) cells_.erase(found);
  }
}

std::array<const TPointGrid::TCell*, 9> TPointGrid::Around(double x, double y) const {
  const TCellKey centre = KeyOf(x, y);
  std::array<const TCell*, 9> around{};
  std::size_t next = 0;
  for (std::int64_t column = centre.column - 1; column <= centre.column + 1; ++column)
    for (std::int64_t row = centre.row - 1; row <= centre.row + 1; ++row) {
      const auto found = cells_.find({column, row});
      around[next++] = found == cells_.end() ? nullptr : &found->second;
    }
  return around;
}

}  // namespace kelvano

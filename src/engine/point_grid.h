// A uniform grid over the plane coordinates of a point list, for finding the points near a
// position without scanning the whole list.
//
// The cells are squares at least as wide as the search radius, so every point within the radius
// of a position (in the plane, and so also in space) lies in the 3x3 cells around it. Each cell
// holds the indices of its points in ascending order, so callers can take the candidates in list
// order. Cell numbers are clamped to a range where the division stays exact enough, so points
// with huge coordinates share the border cells instead of overflowing the cell numbers.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace kelvano {

class TPointGrid {
 public:
  // `count` points with indices 0 .. count-1, none inserted yet.
  TPointGrid(double radius, std::size_t count);

  void Insert(std::size_t index, double x, double y);
  void Move(std::size_t index, double x, double y);
  // Takes every point of `indices` out of the grid.
  void Erase(const std::vector<std::size_t>& indices);

  using TCell = std::vector<std::size_t>;
  // The 3x3 cells around a position; null where a cell holds no point.
  std::array<const TCell*, 9> Around(double x, double y) const;

 private:
  struct TCellKey {
    std::int64_t column = 0, row = 0;
    bool operator==(const TCellKey&) const = default;
  };
  struct TCellKeyHash {
    std::size_t operator()(const TCellKey& key) const;
  };

  TCellKey KeyOf(double x, double y) const;
  std::int64_t CellNumber(double coordinate) const;
  void EraseFrom(const TCellKey& key, std::size_t index);

  double cellSize_;
  std::vector<TCellKey> keyOf_;  // each point's cell
  std::unordered_map<TCellKey, TCell, TCellKeyHash> cells_;
};

}  // namespace kelvano

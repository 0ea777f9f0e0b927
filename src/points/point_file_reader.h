// The built-in reader of plain coordinate files: one point a line, "name x y h code"
// (see nxyhk_line.h for the separators and the missing height).
#pragma once

#include <functional>
#include <string>

#include "points/nxyhk_line.h"

namespace kelvano {

struct TPointFileReadResult {
  int points = 0;
  int skippedLines = 0;     // lines that are neither blank nor a point
  int firstSkippedLine = 0; // 1-based, 0 when none was skipped
};

// Reads the file (ANSI, or UTF-8/UTF-16 with a byte-order mark) and hands each point on, in
// UTF-8. Throws std::runtime_error naming the file when it cannot be read.
TPointFileReadResult ReadPointFile(const std::string& path,
                                   const std::function<void(const TNxyhkPoint&)>& onPoint);

}  // namespace kelvano

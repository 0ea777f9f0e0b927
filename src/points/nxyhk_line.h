// One line of a plain coordinate file: name, x, y, h and code in the column order given by
// letters ("NXYHK"). Shared by the built-in reader and the point library, so it depends on
// nothing but the standard library.
//
// Fields are separated by blanks, tabs or ";" (runs count as one); a line that splits into
// fewer than three fields that way is split at "," as well. Numbers take "." or "," as the
// decimal point. The height may be missing: a line that ends after y, or whose height
// column holds a non-number and no code follows (that field is then the code).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvano {

struct TNxyhkPoint {
  std::string name;
  std::string code;
  double x = 0;
  double y = 0;
  std::optional<double> h;  // none when the line gives no height
};

enum class TNxyhkLine { Point, Blank, Invalid };

// `order` letters: N name, X, Y, H, K code; any other letter is a column that is skipped.
// `extraSeparator` (0 for none) separates fields too.
TNxyhkLine ParseNxyhkLine(std::string_view line, std::string_view order, char extraSeparator,
                          TNxyhkPoint& point);

// A number written with "." or "," as the point, nothing else around it.
bool ParseLenientNumber(std::string_view text, double& value);

}  // namespace kelvano

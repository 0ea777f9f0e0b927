/*
 * Reads a whole coordinate file, passes its points to the callback in file order and counts them,
 * along with the lines that could not be parsed.
 */
#include "points/point_file_reader.h"

#include "infra/text_file.h"

namespace kelvano {

TPointFileReadResult ReadPointFile(const std::string& path,
                                   const std::function<void(const TNxyhkPoint&)>& onPoint) {
  TPointFileReadResult result;
  const std::vector<std::string> lines = LoadTextLines(path);
  for (size_t i = 0; i < lines.size(); ++i) {
    TNxyhkPoint point;
    switch (ParseNxyhkLine(lines[i], "NXYHK", 0, point)) {
      case TNxyhkLine::Point:
        onPoint(point);
        ++result.points;
        break;
      case TNxyhkLine::Invalid:
        if (result.skippedLines++ == 0) result.firstSkippedLine = static_cast<int>(i) + 1;
        break;
      case TNxyhkLine::Blank: break;
    }
  }
  return result;
}

}  // namespace kelvano

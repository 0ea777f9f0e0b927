#include "services/coordinate_export.h"

#include "infra/text_file.h"

namespace kelvano {

namespace {

std::string Join(const StringList& fields, const std::string& separator) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // An empty field still gets its separator, so in the tab layout the later columns keep their
    // places.
    if (i) line += separator;
    line += fields[i];
  }
  return line;
}

}  // namespace

StringList CoordinateExportLines(const std::vector<tsppoint>& points, int layout, int precXY,
                                 int precH) {
  if (layout < 1 || layout > kCoordinateLayoutCount) layout = 1;
  StringList lines;
  lines.reserve(points.size());
  for (const tsppoint& p : points) {
    const bool hasHeight = p.h.has_value();
    const std::string x = FormatFixed(precXY, p.x);
    const std::string y = FormatFixed(precXY, p.y);
    const std::string mp = FormatFixed(precXY + 1, p.mp);
    // Layouts 1 and 5 leave a missing height (and mh) empty; the others write 0.
    const std::string hText = hasHeight ? FormatFixed(precH, *p.h) : "";
    const std::string mhText = hasHeight ? FormatFixed(precH + 1, p.mh) : "";
    const std::string hZero = FormatFixed(precH, p.h.value_or(0.0));
    const std::string mhZero = FormatFixed(precH + 1, hasHeight ? p.mh : 0.0);
    switch (layout) {
      case 2: lines.push_back(Join({p.nr, x, y, hZero, p.kod}, " ")); break;
      case 3: lines.push_back(Join({p.nr, x, y, hZero, mp, mhZero}, " ")); break;
      case 4: lines.push_back(Join({p.nr, x, y, hZero, mp, mhZero, p.kod}, " ")); break;
      case 5: lines.push_back(Join({p.nr, x, y, hText, mp, mhText, p.kod}, "\t")); break;
      default: lines.push_back(Join({p.nr, x, y, hText}, " ")); break;
    }
  }
  return lines;
}

TExportResult ExportCoordinates(const std::string& path, const std::vector<tsppoint>& points,
                                int layout, int precXY, int precH) {
  return WriteExport(path, [&] {
    SaveTextLines(path, CoordinateExportLines(points, layout, precXY, precH), TextEncoding::Ansi);
  });
}

}  // namespace kelvano

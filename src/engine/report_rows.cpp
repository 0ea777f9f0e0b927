/*
 * Turns row records into space-separated text, one line a row in input order, so line i of a
 * result belongs to row i and no rows give an empty list.
 */
#include "engine/report_rows.h"

namespace kelvano {

StringList QualityLines(const std::vector<TQualityRow>& rows) {
  StringList lines;
  lines.reserve(rows.size());
  for (const TQualityRow& r : rows)
    lines.push_back(r.pointName + " " + r.pdop + " " + r.rms2d + " " + r.rms1d + " " +
                    r.satellites + " " + std::to_string(r.reportLine));
  return lines;
}

StringList VectorLines(const std::vector<TVectorRow>& rows) {
  StringList lines;
  lines.reserve(rows.size());
  // The precision texts go in unchanged, so an empty rmsN leaves two spaces in a row.
  for (const TVectorRow& r : rows)
    lines.push_back(r.baseName + " " + r.pointName + " " + FormatFixed(3, r.dx) + " " +
                    FormatFixed(3, r.dy) + " " + r.rmsN + " " + r.rmsE);
  return lines;
}

StringList BaseLines(const std::vector<TBaseRow>& rows) {
  StringList lines;
  lines.reserve(rows.size());
  for (const TBaseRow& r : rows) lines.push_back(r.name + " " + r.northing + " " + r.easting);
  return lines;
}

}  // namespace kelvano

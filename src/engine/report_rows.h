// The side lists of a report as records: the quality row of every reported GNSS point, the
// vectors from the bases to the points and the base stations. They are formatted into the
// lines of the exports and of quality control only where those are written or shown.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "infra/figure_text.h"
#include "infra/short_text.h"
#include "infra/text_utils.h"

namespace kelvano {

// One reported GNSS point as quality control sees it; the figures as the raw file gives them.
struct TQualityRow {
  TShortText pointName;
  TFigureText pdop;
  TFigureText rms2d;
  TFigureText rms1d;
  TFigureText satellites;
  std::uint32_t reportLine = 0;  // index of the point's row among the report lines
};

// One vector from a base to a reported point (the Winkalk export).
struct TVectorRow {
  TShortText baseName;
  TShortText pointName;
  double dx = 0, dy = 0;       // metres, point minus base
  TFigureText rmsN, rmsE;      // precision texts, "" when unknown
};

// One base station that served a reported vector.
struct TBaseRow {
  TShortText name;
  TShortText northing, easting;  // as the report shows them
  bool operator==(const TBaseRow&) const = default;
};

// "name pdop rms2d rms1d satellites reportLine", one line a row.
StringList QualityLines(const std::vector<TQualityRow>& rows);
// "base point dx dy mN mE", one line a row (the vector export's lines).
StringList VectorLines(const std::vector<TVectorRow>& rows);
// "name N E", one line a row (the base-station export's lines).
StringList BaseLines(const std::vector<TBaseRow>& rows);

}  // namespace kelvano

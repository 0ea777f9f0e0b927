// The pieces a report is made of, apart from how they are written out: the columns of its
// tables (one table of widths for every report table), typed cells and the blocks of the
// body. The renderers (report_renderer.h) turn them into plain text or HTML.
#pragma once

#include <cstdint>
#include <string_view>

namespace kelvano {

// Every column of the report's tables. Its widths (in the plain-text report) come from
// TColumnTable; HTML cells have no width.
enum class TColumn : std::uint8_t {
  PointName,          // the number column: its caption gets room around it in HTML
  Date,
  Time,
  Gmt,
  Mode,
  PlaneX,
  PlaneY,
  PlaneH,
  Latitude,
  Longitude,
  EllipsoidalHeight,
  GeocentricX,
  GeocentricY,
  GeocentricZ,
  IncrementX,
  IncrementY,
  IncrementZ,
  Epochs,
  Satellites,
  Pdop,
  Rms2D,              // also the horizontal precision "mp"
  Rms1D,              // also the vertical precision "mh"
  AntennaHeight,
  ElevationMask,
  Code,               // the last column: its text as it stands
  Deviation,          // a deviation: caption left, values right-aligned
  LastDeviation,      // the same as the table's last column (its caption as it stands)
  MeasurementData,    // a computed point's description
  LocalisationType,
  LocalisationX,
  LocalisationY,
  LocalisationH,
  LocalisationResidual,
  Angle,              // circle readings and zenith angles
  SlopeDistance,
  RodHeight,
  Last,               // any other last column: text as it stands
};

// Plain-text width of a cell: `width` - 1 characters and a separating blank, the text
// left-aligned (right-aligned when negative); 0 for the text as it stands.
struct TColumnWidths {
  int caption = 0;  // of the header cell
  int value = 0;    // of the value cells
};

// The one table of column widths, for the display decimals of a run.
struct TColumnTable {
  int precXY = 3;
  int precH = 3;
  int precBL = 7;

  TColumnWidths Widths(TColumn column) const;
  int CaptionWidth(TColumn column) const { return Widths(column).caption; }
  int ValueWidth(TColumn column) const { return Widths(column).value; }
};

// What a cell holds, and so how a renderer writes it.
enum class TCellKind : std::uint8_t {
  Text,     // raw-file or message text: escaped in HTML, "&nbsp;" when blank
  Caption,  // a column's caption; that of the number column gets room around it in HTML
  Markup,   // HTML as it stands (`markup`), `text` in plain text
  Anchor,   // a point's name that HTML also makes the target of a jump to the point
};

// One cell, viewing texts its maker holds for as long as the cell is written.
struct TReportCell {
  TCellKind kind = TCellKind::Text;
  std::string_view text;
  int width = 0;            // plain-text width (TColumnTable)
  bool numberColumn = false;  // the cell is in the number column
  std::string_view markup;  // Markup cells: the HTML form
};

// How a table ends: with a line of its own after its last row, or on that row's line.
enum class TTableEnd : std::uint8_t {
  OwnLine,     // HTML "</table>" as a line; nothing in plain text
  OwnLineAlways,  // HTML "</table>" as a line; an empty line in plain text
  OnLastRow,   // appended to the last row's line
};

}  // namespace kelvano

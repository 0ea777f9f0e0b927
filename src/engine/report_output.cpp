// Output primitives of the report run: cells of the one column table, rows, tables, titles,
// lines and section ends, written by the renderer of the run's form (report_renderer.h), and
// the column groups built from them.
#include <stdexcept>

#include "engine/gps_raw_report.h"
#include "infra/dms.h"
#include "infra/language.h"

namespace kelvano {

// Only style.html picks the form; style.text is not read here. The choice is made anew on each
// call, so the option has to stay the same during a run, or a table could be begun in one form and
// ended in the other.
const TReportRenderer& TGpsRawReport::Renderer() const { return RendererFor(Options.style.html); }

// Widths are worked out from the same decimals in FNumbers that the value methods below pass to
// FormatFixed. Taking them from anywhere else would let the columns and the numbers in them drift
// apart.
TColumnTable TGpsRawReport::Columns() const {
  return {FNumbers.planeDecimals, FNumbers.heightDecimals, FNumbers.latLonDecimals};
}

// Appends to the row, so the order of calls is the order of the columns. The last flag marks the
// point name, the one column the renderer is told to treat differently.
void TGpsRawReport::AppendCell(std::string& row, TColumn column, std::string_view text) const {
  Renderer().AppendCell(row, {TCellKind::Text, text, Columns().ValueWidth(column),
                              column == TColumn::PointName});
}

// Captions ask for CaptionWidth, not ValueWidth, so a header has to be built with this method and
// its values with AppendCell.
void TGpsRawReport::AppendCaption(std::string& row, TColumn column,
                                  std::string_view caption) const {
  Renderer().AppendCell(row, {TCellKind::Caption, caption, Columns().CaptionWidth(column),
                              column == TColumn::PointName});
}

void TGpsRawReport::AppendMarkupCell(std::string& row, TColumn column, std::string_view text,
                                     std::string_view markup) const {
  Renderer().AppendCell(row, {TCellKind::Markup, text, Columns().ValueWidth(column),
                              column == TColumn::PointName, markup});
}

std::string TGpsRawReport::Cell(TColumn column, std::string_view text) const {
  std::string cell;
  AppendCell(cell, column, text);
  return cell;
}

std::string TGpsRawReport::Caption(TColumn column, std::string_view caption) const {
  std::string cell;
  AppendCaption(cell, column, caption);
  return cell;
}

// The cells must already be rendered: they are copied unchanged between the row's beginning and
// end. The reserve only saves reallocation and sets no limit on the row's length.
std::string TGpsRawReport::Row(const std::string& cells) const {
  std::string line;
  line.reserve(cells.size() + 9);
  Renderer().BeginRow(line);
  line += cells;
  Renderer().EndRow(line);
  return line;
}

std::string TGpsRawReport::TableOpen() const {
  std::string line;
  Renderer().BeginTable(line);
  return line;
}

// Ends the table as part of a row's text that the caller goes on to use, whereas EndOpenTable adds
// the ending to the report as a line of its own.
std::string TGpsRawReport::TableClose() const {
  std::string line;
  Renderer().EndTableOnRow(line);
  return line;
}

std::string TGpsRawReport::Title(const std::string& text) const {
  std::string line;
  Renderer().AppendHeading(line, text);
  return line;
}

std::string TGpsRawReport::Esc(std::string_view text) const { return Renderer().Text(text); }

std::string TGpsRawReport::Text(const std::string& key, const std::string& defaultText) const {
  return Esc(Tr(key, defaultText));
}

std::string TGpsRawReport::LineForm(std::string text) const {
  Renderer().EndLine(text);
  return text;
}

// The text must already be in the report's form, because only the line ending is added here. Plain
// text goes through AddHeading, AddDetail or AddValueLine, which hand it to the renderer first.
void TGpsRawReport::AddLine(const std::string& text) {
  FLineBeingBuilt.assign(text);
  AddBuiltLine();
}

// The text must not be a view into FLineBeingBuilt, which is emptied before the text is read. The
// same holds for the arguments of AddDetail and AddValueLine.
void TGpsRawReport::AddHeading(std::string_view text) {
  FLineBeingBuilt.clear();
  Renderer().AppendHeading(FLineBeingBuilt, text);
  AddBuiltLine();
}

// Finishes the shared buffer and stores it. The buffer is not moved from and still holds the old
// line afterwards, so every builder starts with assign or clear. HandOverWhenDue comes last so
// that the new line is already in FReportSL when it runs.
void TGpsRawReport::AddBuiltLine() {
  Renderer().EndLine(FLineBeingBuilt);
  FReportSL.push_back(FLineBeingBuilt);
  HandOverWhenDue();
}

// Ends the line in the caller's own string and leaves FLineBeingBuilt alone. Calls with a literal,
// such as AddLine(""), also come here, since the literal becomes a temporary string.
void TGpsRawReport::AddLine(std::string&& text) {
  Renderer().EndLine(text);
  FReportSL.push_back(text);
  HandOverWhenDue();
}

void TGpsRawReport::AddTemplateLine(std::string&& text) {
  Renderer().EndTemplateLine(text);
  FReportSL.push_back(text);
  HandOverWhenDue();
}

void TGpsRawReport::AddDetail(const std::string& label, std::string_view value) {
  FLineBeingBuilt.assign(" ");
  Renderer().AppendText(FLineBeingBuilt, label);
  FLineBeingBuilt += ": ";
  Renderer().AppendText(FLineBeingBuilt, value);
  AddBuiltLine();
}

void TGpsRawReport::AddValueLine(std::string_view label, std::string_view value) {
  FLineBeingBuilt.clear();
  Renderer().AppendText(FLineBeingBuilt, label);
  FLineBeingBuilt += ": ";
  Renderer().AppendText(FLineBeingBuilt, value);
  AddBuiltLine();
}

// The renderer decides whether this kind of end needs a line in the current form; when it returns
// false, nothing is added, not even an empty line.
void TGpsRawReport::EndOpenTable(TTableEnd end) {
  std::string line;
  if (Renderer().TableEndLine(end, line)) AddLine(std::move(line));
}

// Information lines are an open block but have no table around them, so they need no table end.
bool TGpsRawReport::TableIsOpen() const {
  return FMode != TOpenBlock::None && FMode != TOpenBlock::InformationLines;
}

// Leaves FMode as it is, so the caller has to set the next state; otherwise a second call would
// end the same table again.
void TGpsRawReport::EndTableOfOpenBlock() {
  if (TableIsOpen()) EndOpenTable(TTableEnd::OwnLine);
}

void TGpsRawReport::EndSection() {
  // An empty report gets no leading blank line. The table is ended while FMode still names the
  // open block, because TableIsOpen reads it.
  if (ReportLineCount() != 0) {
    EndTableOfOpenBlock();
    AddLine("");
  }
  // A waiting date is written once: if A was the last one written and A waits again, no line
  // appears. It is also dropped when dates have their own column, so it cannot turn up after a
  // later section.
  if (!FDates.waiting.empty()) {
    if (!Options.pointColumns.date && FDates.waiting != FDates.lastWritten) {
      AddValueLine(FMsg.msgDate, FDates.waiting);
      AddLine("");
      FDates.lastWritten = FDates.waiting;
    }
    FDates.waiting.clear();
  }
  FMode = TOpenBlock::None;
}

// Differs from EndSection in adding no blank line and leaving the waiting date alone. Information
// lines also pass the test here, unlike in EndTableOfOpenBlock.
void TGpsRawReport::CloseTable() {
  if (FMode == TOpenBlock::None) return;
  FMode = TOpenBlock::None;
  EndOpenTable(TTableEnd::OwnLineAlways);
}

// Empty text stays empty, so a missing value shows as a blank cell and not as a zero.
std::string TGpsRawReport::FormatNumText(std::string_view text, int decimals) const {
  if (text.empty()) return {};
  return FormatFixed(decimals, StrToFloatLenient(text));
}

void TGpsRawReport::AppendPlaneHeader(std::string& row) const {
  AppendCaption(row, TColumn::PlaneX, "x");
  AppendCaption(row, TColumn::PlaneY, "y");
  AppendCaption(row, TColumn::PlaneH, "h");
}

std::string TGpsRawReport::PlaneHeader() const {
  std::string row;
  AppendPlaneHeader(row);
  return row;
}

// Without a height the cell is still added, only empty, so that the columns after it keep their
// places. The order must match AppendPlaneHeader.
std::string TGpsRawReport::PlaneValues(double x, double y, double h, bool hasHeight) const {
  return Cell(TColumn::PlaneX, FormatFixed(FNumbers.planeDecimals, x)) +
         Cell(TColumn::PlaneY, FormatFixed(FNumbers.planeDecimals, y)) +
         Cell(TColumn::PlaneH, hasHeight ? FormatFixed(FNumbers.heightDecimals, h) : std::string());
}

void TGpsRawReport::AppendGeographicHeader(std::string& row) const {
  AppendCaption(row, TColumn::Latitude, "B");
  AppendCaption(row, TColumn::Longitude, "L");
  AppendCaption(row, TColumn::EllipsoidalHeight, "H");
}

std::string TGpsRawReport::GeographicHeader() const {
  std::string row;
  AppendGeographicHeader(row);
  return row;
}

std::string TGpsRawReport::GeographicValues(std::string_view packedLat,
                                            std::string_view packedLon,
                                            std::string_view height) const {
  // Turns a packed angle into decimal degrees. Only std::invalid_argument is caught, so any other
  // exception ends the whole row.
  auto degrees = [this](std::string_view packed) -> std::string {
    if (packed.empty()) return {};
    try {
      return FormatFixed(FNumbers.latLonDecimals, ParseDms(packed));
    } catch (const std::invalid_argument&) {
      return {};  // a malformed angle shows as an empty cell
    }
  };
  return Cell(TColumn::Latitude, degrees(packedLat)) +
         Cell(TColumn::Longitude, degrees(packedLon)) +
         Cell(TColumn::EllipsoidalHeight, FormatNumText(height, FNumbers.heightDecimals));
}

void TGpsRawReport::AppendGeocentricHeader(std::string& row) const {
  AppendCaption(row, TColumn::GeocentricX, "X");
  AppendCaption(row, TColumn::GeocentricY, "Y");
  AppendCaption(row, TColumn::GeocentricZ, "Z");
}

std::string TGpsRawReport::GeocentricHeader() const {
  std::string row;
  AppendGeocentricHeader(row);
  return row;
}

std::string TGpsRawReport::GeocentricValues(double X, double Y, double Z) const {
  std::string cells;
  AppendGeocentricValues(cells, X, Y, Z);
  return cells;
}

// Z takes the plane decimals, not the height decimals, as it is an axis and not a height: with
// planeDecimals 2 and heightDecimals 4, all three values show 2.
void TGpsRawReport::AppendGeocentricValues(std::string& row, double X, double Y, double Z) const {
  AppendCell(row, TColumn::GeocentricX, FormatFixed(FNumbers.planeDecimals, X));
  AppendCell(row, TColumn::GeocentricY, FormatFixed(FNumbers.planeDecimals, Y));
  AppendCell(row, TColumn::GeocentricZ, FormatFixed(FNumbers.planeDecimals, Z));
}

void TGpsRawReport::AppendIncrementsHeader(std::string& row) const {
  AppendCaption(row, TColumn::IncrementX, "dX");
  AppendCaption(row, TColumn::IncrementY, "dY");
  AppendCaption(row, TColumn::IncrementZ, "dZ");
}

std::string TGpsRawReport::IncrementsHeader() const {
  std::string row;
  AppendIncrementsHeader(row);
  return row;
}

std::string TGpsRawReport::IncrementsValues(double dX, double dY, double dZ) const {
  std::string cells;
  AppendIncrementsValues(cells, dX, dY, dZ);
  return cells;
}

void TGpsRawReport::AppendIncrementsValues(std::string& row, double dX, double dY,
                                           double dZ) const {
  AppendCell(row, TColumn::IncrementX, FormatFixed(FNumbers.planeDecimals, dX));
  AppendCell(row, TColumn::IncrementY, FormatFixed(FNumbers.planeDecimals, dY));
  AppendCell(row, TColumn::IncrementZ, FormatFixed(FNumbers.planeDecimals, dZ));
}

// Only asRms is read, and anything else gives "mp" and "mh". The columns stay the same and just
// the captions change, so the code that fills them has to follow the same option.
void TGpsRawReport::AppendPrecisionHeader(std::string& row) const {
  AppendCaption(row, TColumn::Rms2D, Options.precision.asRms ? "Rms2D" : "mp");
  AppendCaption(row, TColumn::Rms1D, Options.precision.asRms ? "Rms1D" : "mh");
}

std::string TGpsRawReport::PrecisionHeader() const {
  std::string row;
  AppendPrecisionHeader(row);
  return row;
}

// TDmsgNr is put in front unchanged, so it must already be a finished cell. Three deviations share
// one column kind and therefore one width; the last has its own. Rows under this header need the
// order number, x, y, h, then the four deviations.
std::string TGpsRawReport::DeviationTableHeader() const {
  return FMsg.TDmsgNr + PlaneHeader() + Caption(TColumn::Deviation, Tr("msgDevX", "odch.x")) +
         Caption(TColumn::Deviation, Tr("msgDevY", "odch.y")) +
         Caption(TColumn::Deviation, Tr("msgHdev", "o.poz.")) +
         Caption(TColumn::LastDeviation, Tr("msgDevH", "odch.h"));
}

// The two precision columns come last, after E, Sat and PDOP; rows of values have to follow that
// order.
void TGpsRawReport::AppendQualityHeader(std::string& row) const {
  AppendCaption(row, TColumn::Epochs, "E");
  AppendCaption(row, TColumn::Satellites, "Sat");
  AppendCaption(row, TColumn::Pdop, "PDOP");
  AppendPrecisionHeader(row);
}

std::string TGpsRawReport::QualityHeader() const {
  std::string row;
  AppendQualityHeader(row);
  return row;
}

}  // namespace kelvano

// Output primitives of the report: cells, rows, tables, titles, lines and section ends, in
// plain text (fixed columns) or HTML, and the column groups built from them.
#include <cstring>
#include <stdexcept>

#include "engine/gps_raw_report.h"
#include "engine/html_text.h"
#include "infra/dms.h"
#include "infra/language.h"

namespace kelvano {

namespace {
constexpr const char* kNbsp4 = "&nbsp;&nbsp;&nbsp;&nbsp;";
}

std::string TGpsRawReport::Cell(std::string_view text, int width) const {
  std::string cell;
  AppendCell(cell, text, width);
  return cell;
}

namespace {

// A plain-text cell in fixed columns: `width` - 1 characters and a separating blank, the
// text left-aligned (right-aligned for a negative width). Never cut: a longer text keeps
// its length and still gets its blank. Width 0: the text as it stands.
void AppendTextCell(std::string& row, std::string_view text, int width) {
  if (width == 0) {
    row.append(text);
    return;
  }
  const std::size_t want = static_cast<std::size_t>(width > 0 ? width - 1 : -(width + 1));
  const std::size_t have = Utf8Length(text);
  const std::size_t pad = have < want ? want - have : 0;
  // The cell's room in blanks at once, then the text into its place.
  const std::size_t start = row.size();
  row.append(text.size() + pad + 1, ' ');
  if (!text.empty())
    std::memcpy(row.data() + start + (width < 0 ? pad : 0), text.data(), text.size());
}

}  // namespace

std::string TGpsRawReport::CellHtml(std::string_view html, int width) const {
  if (HtmlMode) {
    const std::string trimmed = Trim(html);
    return "<td>" + (trimmed.empty() ? std::string("&nbsp;") : trimmed) + "</td>";
  }
  std::string cell;
  AppendTextCell(cell, html, width);
  return cell;
}

void TGpsRawReport::AppendCell(std::string& row, std::string_view text, int width) const {
  if (!HtmlMode) {
    AppendTextCell(row, text, width);
    return;
  }
  // The trimmed text escaped; the number column's caption gets room around it.
  std::size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  const std::string_view trimmed = text.substr(begin, end - begin);
  if (!trimmed.empty() && trimmed == msgNr) {
    row += "<td>";
    row += kNbsp4;
    AppendHtmlEscaped(row, msgNr);
    row += kNbsp4;
    row += "</td>";
    return;
  }
  row += "<td>";
  if (trimmed.empty())
    row += "&nbsp;";
  else
    AppendHtmlEscaped(row, trimmed);
  row += "</td>";
}

std::string TGpsRawReport::Row(const std::string& cells) const {
  return HtmlMode ? "<tr>" + cells + "</tr>" : cells;
}

std::string TGpsRawReport::TableOpen() const {
  return HtmlMode ? "<table border=\"1\" CellSpacing=\"0\">" : "";
}

std::string TGpsRawReport::TableClose() const { return HtmlMode ? "</table>" : ""; }

std::string TGpsRawReport::Title(const std::string& text) const {
  return HtmlMode ? " <strong>" + text + "</strong>" : text;
}

std::string TGpsRawReport::Esc(std::string_view text) const {
  return HtmlMode ? HtmlEscape(text) : std::string(text);
}

std::string TGpsRawReport::Text(const std::string& key, const std::string& defaultText) const {
  return Esc(Tr(key, defaultText));
}

std::string TGpsRawReport::LineForm(const std::string& text) const {
  if (!HtmlMode) return text;
  if (!text.empty() && (text[0] == '<' || text[0] == '$')) return text;
  return text + "<br/>";
}

void TGpsRawReport::AddLine(const std::string& text) { ReportSL.push_back(LineForm(text)); }

void TGpsRawReport::AddLine(std::string&& text) {
  // LineForm without a copy of the line.
  if (HtmlMode && (text.empty() || (text[0] != '<' && text[0] != '$'))) text += "<br/>";
  // A line that grew while it was built keeps only the room it needs: a large report holds
  // many lines.
  if (text.capacity() > text.size() + text.size() / 8 + 16) text.shrink_to_fit();
  ReportSL.push_back(std::move(text));
}

void TGpsRawReport::AddDetail(const std::string& label, std::string_view value) {
  AddLine(" " + Esc(label) + ": " + Esc(value));
}

void TGpsRawReport::EndSection() {
  if (!ReportSL.empty()) {
    if (HtmlMode && mode != TOpenBlock::None && mode != TOpenBlock::InformationLines) AddLine("</table>");
    AddLine("");
  }
  if (!JBDTr.empty()) {
    if (!CheckBoxDate && JBDTr != JBDTrr) {
      AddLine(Esc(msgDate) + ": " + Esc(JBDTr));
      AddLine("");
      JBDTrr = JBDTr;
    }
    JBDTr.clear();
  }
  mode = TOpenBlock::None;
}

void TGpsRawReport::CloseTable() {
  if (mode == TOpenBlock::None) return;
  mode = TOpenBlock::None;
  AddLine(TableClose());
}

std::string TGpsRawReport::FormatNumText(std::string_view text, int decimals) const {
  if (text.empty()) return {};
  return FormatFixed(decimals, StrToFloatLenient(text));
}

std::string TGpsRawReport::PlaneHeader() const {
  return Cell("x", PrecXY + 10) + Cell("y", PrecXY + 10) + Cell("h", PrecH + 6);
}

std::string TGpsRawReport::PlaneValues(double x, double y, double h, bool hasHeight) const {
  return Cell(FormatFixed(PrecXY, x), PrecXY + 10) + Cell(FormatFixed(PrecXY, y), PrecXY + 10) +
         Cell(hasHeight ? FormatFixed(PrecH, h) : std::string(), PrecH + 6);
}

std::string TGpsRawReport::GeographicHeader() const {
  return Cell("B", PrecBL + 5) + Cell("L", PrecBL + 5) + Cell("H", PrecH + 6);
}

std::string TGpsRawReport::GeographicValues(std::string_view packedLat,
                                            std::string_view packedLon,
                                            std::string_view height) const {
  auto degrees = [this](std::string_view packed) -> std::string {
    if (packed.empty()) return {};
    try {
      return FormatFixed(PrecBL, ParseDms(packed));
    } catch (const std::invalid_argument&) {
      return {};  // a malformed angle shows as an empty cell
    }
  };
  return Cell(degrees(packedLat), PrecBL + 5) + Cell(degrees(packedLon), PrecBL + 5) +
         Cell(FormatNumText(height, PrecH), PrecH + 6);
}

std::string TGpsRawReport::GeocentricHeader() const {
  return Cell("X", PrecXY + 10) + Cell("Y", PrecXY + 10) + Cell("Z", PrecXY + 10);
}

std::string TGpsRawReport::GeocentricValues(double X, double Y, double Z) const {
  std::string cells;
  AppendGeocentricValues(cells, X, Y, Z);
  return cells;
}

void TGpsRawReport::AppendGeocentricValues(std::string& row, double X, double Y, double Z) const {
  for (double value : {X, Y, Z}) AppendCell(row, FormatFixed(PrecXY, value), PrecXY + 10);
}

std::string TGpsRawReport::IncrementsHeader() const {
  return Cell("dX", PrecXY + 8) + Cell("dY", PrecXY + 8) + Cell("dZ", PrecXY + 8);
}

std::string TGpsRawReport::IncrementsValues(double dX, double dY, double dZ) const {
  std::string cells;
  AppendIncrementsValues(cells, dX, dY, dZ);
  return cells;
}

void TGpsRawReport::AppendIncrementsValues(std::string& row, double dX, double dY,
                                           double dZ) const {
  for (double value : {dX, dY, dZ}) AppendCell(row, FormatFixed(PrecXY, value), PrecXY + 8);
}

std::string TGpsRawReport::PrecisionHeader() const {
  return RadioButtonRMS ? Cell("Rms2D", 7) + Cell("Rms1D", 7) : Cell("mp", 7) + Cell("mh", 7);
}

std::string TGpsRawReport::QualityHeader() const {
  return Cell("E", 4) + Cell("Sat", 4) + Cell("PDOP", 5) + PrecisionHeader();
}

}  // namespace kelvano

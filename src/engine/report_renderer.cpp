/*
 * Turns report cells, headings and text into one line of output, through two classes that hold no
 * state: one lines up columns with blanks, the other writes HTML. The caller passes in the string
 * being built and the methods extend it in place, so calls must follow the order of the output:
 * table start, row start, cells, row end. In HTML, plain cell text and AppendText input are
 * escaped here, while headings, notes and Markup cells go in as they come and must be finished
 * markup already. WrapPage belongs last, because it puts the closing tags after whatever lines
 * exist by then.
 */
#include "engine/report_renderer.h"

#include <cstring>

#include "engine/html_text.h"

namespace kelvano {

// The sign of `width` picks the side: positive sets the text left, negative sets it right, and
// both end in one blank. Zero means no column at all, so the text goes in without padding or
// blank. `text` must not point into `row`, whose buffer may move when it grows.
void AppendFixedWidthCell(std::string& row, std::string_view text, int width) {
  if (width == 0) {
    row.append(text);
    return;
  }
  // The separating blank is taken off the width first. With width 6 and "abc", want is 5 and pad
  // is 2, which gives "abc" and three blanks; with -6 it gives two blanks, "abc" and one blank.
  const std::size_t want = static_cast<std::size_t>(width > 0 ? width - 1 : -(width + 1));
  const std::size_t have = Utf8Length(text);
  // Text longer than the column gets no padding, and the test also keeps the unsigned subtraction
  // from wrapping round.
  const std::size_t pad = have < want ? want - have : 0;
  // The cell's room in blanks at once, then the text into its place.
  const std::size_t start = row.size();
  // Padding is counted in characters but room in bytes, so a text with multi-byte letters still
  // lines up and is copied whole.
  row.append(text.size() + pad + 1, ' ');
  if (!text.empty())
    std::memcpy(row.data() + start + (width < 0 ? pad : 0), text.data(), text.size());
}

namespace {

// Cuts blanks and control characters from both ends. The unsigned cast matters: as signed chars,
// UTF-8 bytes above 127 would compare below a blank and be cut off. The result points into `text`
// and lives no longer than its buffer.
std::string_view TrimmedView(std::string_view text) {
  std::size_t begin = 0, end = text.size();
  while (begin < end && static_cast<unsigned char>(text[begin]) <= ' ') ++begin;
  while (end > begin && static_cast<unsigned char>(text[end - 1]) <= ' ') --end;
  return text.substr(begin, end - begin);
}

class TPlainTextRenderer final : public TReportRenderer {
 public:
  void AppendCell(std::string& row, const TReportCell& cell) const override {
    AppendFixedWidthCell(row, cell.text, cell.width);
  }
  void AppendNoteCell(std::string& row, std::string_view text, int) const override {
    row += " (";
    row += text;
    row += ')';
  }
  void BeginRow(std::string&) const override {}
  void EndRow(std::string&) const override {}
  void BeginTable(std::string&) const override {}
  void EndTableOnRow(std::string&) const override {}
  // The end of a table shows in plain text as an empty line, and just for OwnLineAlways; in the
  // other cases `line` is left as it was.
  bool TableEndLine(TTableEnd end, std::string& line) const override {
    if (end != TTableEnd::OwnLineAlways) return false;
    line.clear();
    return true;
  }
  void AppendHeading(std::string& line, std::string_view text) const override {
    line.append(text);
  }
  void AppendText(std::string& line, std::string_view text) const override { line.append(text); }
  void EndLine(std::string&) const override {}
  void EndTemplateLine(std::string&) const override {}
  bool UnderlinesLines() const override { return false; }
  void Underline(std::string&) const override {}
  void WrapPage(TReportLines&) const override {}
  std::size_t PageHeadEntries() const override { return 0; }
};

class THtmlRenderer final : public TReportRenderer {
 public:
  void AppendCell(std::string& row, const TReportCell& cell) const override {
    static constexpr std::string_view kNbsp4 = "&nbsp;&nbsp;&nbsp;&nbsp;";
    row += "<td>";
    if (cell.kind == TCellKind::Anchor) {
      row += "<a name=\"";
      AppendHtmlEscaped(row, cell.text);
      row += "\"></a>";
      // The cell's markup is trimmed as a whole: only the name's end, not its start.
      std::string_view shown = cell.text;
      while (!shown.empty() && static_cast<unsigned char>(shown.back()) <= ' ')
        shown.remove_suffix(1);
      AppendHtmlEscaped(row, shown);
    } else if (cell.kind == TCellKind::Markup) {
      const std::string_view trimmed = TrimmedView(cell.markup);
      if (trimmed.empty())
        row += "&nbsp;";
      else
        row += trimmed;
    } else {
      const std::string_view trimmed = TrimmedView(cell.text);
      // A caption over a number column gets four hard spaces on each side. An empty caption gets
      // none, just the single hard space that fills an empty cell.
      const bool roomy = cell.kind == TCellKind::Caption && cell.numberColumn && !trimmed.empty();
      if (roomy) row += kNbsp4;
      if (trimmed.empty())
        row += "&nbsp;";
      else
        AppendHtmlEscaped(row, trimmed);
      if (roomy) row += kNbsp4;
    }
    row += "</td>";
  }
  void AppendNoteCell(std::string& row, std::string_view text, int columns) const override {
    row += "<td colspan=\"";
    row += std::to_string(columns);
    row += "\">(";
    row += text;
    row += ")</td>";
  }
  void BeginRow(std::string& line) const override { line += "<tr>"; }
  void EndRow(std::string& line) const override { line += "</tr>"; }
  void BeginTable(std::string& line) const override {
    line += "<table border=\"1\" CellSpacing=\"0\">";
  }
  void EndTableOnRow(std::string& line) const override { line += "</table>"; }
  bool TableEndLine(TTableEnd, std::string& line) const override {
    line = "</table>";
    return true;
  }
  void AppendHeading(std::string& line, std::string_view text) const override {
    // The leading blank has an effect: on a line that starts with the heading, EndLine sees a
    // blank instead of an opening angle bracket and so still adds the line break.
    line += " <strong>";
    line += text;
    line += "</strong>";
  }
  void AppendText(std::string& line, std::string_view text) const override {
    AppendHtmlEscaped(line, text);
  }
  void EndLine(std::string& line) const override {
    // The first character alone decides: a line that opens with a tag counts as markup and gets no
    // break, while an empty line gets one and so stays visible.
    if (line.empty() || line[0] != '<') line += "<br/>";
  }
  void EndTemplateLine(std::string& line) const override {
    if (line.empty() || (line[0] != '<' && line[0] != '$')) line += "<br/>";
  }
  bool UnderlinesLines() const override { return true; }
  void Underline(std::string& line) const override {
    // The line starts with a tag after this, so a later EndLine adds no break to it.
    line.insert(0, "<strong><u>");
    line += "</u></strong>";
  }
  void WrapPage(TReportLines& lines) const override {
    static constexpr std::string_view kHead =
        "<html>\r\n"
        "<head>\r\n"
        "<title>Raport</title>\r\n"
        "<meta http-equiv=\"content-type\" content=\"text/html;charset=windows-1250\" />\r\n"
        "<style TYPE=\"text/css\">\r\n"
        "body {font: 9pt arial}; tt{font: 9pt arial}\r\n"
        "table,th,td {border-collapse:collapse;border: 1px solid black;font: 9pt arial;"
        "text-align: center;padding: 2px}\r\n"
        "</style>\r\n"
        "</head>\r\n"
        "<body>";
    // The whole head goes in as one entry despite its inner line breaks. PageHeadEntries must
    // change with it, or positions counted in the body's lines would be off after wrapping.
    lines.Insert(0, kHead);
    lines.push_back("</body>");
    lines.push_back("</html>");
  }
  std::size_t PageHeadEntries() const override { return 1; }
};

}  // namespace

const TReportRenderer& PlainTextRenderer() {
  static const TPlainTextRenderer renderer;
  return renderer;
}

const TReportRenderer& HtmlRenderer() {
  static const THtmlRenderer renderer;
  return renderer;
}

}  // namespace kelvano

// The two forms of a report, plain text in fixed columns and HTML, as two renderers of the
// report model (report_model.h): each writes cells, rows, tables, headings and lines into
// the line being built, so that a row is written once, in place, in either form. What a
// report says is decided by the body; how it looks only here.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "engine/report_lines.h"
#include "engine/report_model.h"
#include "infra/text_utils.h"

namespace kelvano {

class TReportRenderer {
 public:
  virtual ~TReportRenderer() = default;

  // A cell at the end of the row being built.
  virtual void AppendCell(std::string& row, const TReportCell& cell) const = 0;
  // A note in parentheses over the last `columns` cells of a row, its text in this form
  // already ("(text)" in one cell in HTML, " (text)" after the row in plain text).
  virtual void AppendNoteCell(std::string& row, std::string_view text, int columns) const = 0;
  // The start and end of a table row around its cells.
  virtual void BeginRow(std::string& line) const = 0;
  virtual void EndRow(std::string& line) const = 0;
  // The start of a table (before its header row, on that row's line) and its end on the
  // last row's line.
  virtual void BeginTable(std::string& line) const = 0;
  virtual void EndTableOnRow(std::string& line) const = 0;
  // The line of its own that ends a table; false when the form writes none.
  virtual bool TableEndLine(TTableEnd end, std::string& line) const = 0;
  // A heading (a section's title), its text in this form already.
  virtual void AppendHeading(std::string& line, std::string_view text) const = 0;
  // Raw-file or message text as this form shows it (escaped in HTML).
  virtual void AppendText(std::string& line, std::string_view text) const = 0;
  std::string Text(std::string_view text) const {
    std::string out;
    AppendText(out, text);
    return out;
  }
  // Ends a line of the body: an HTML line that is not markup gets its line break.
  virtual void EndLine(std::string& line) const = 0;
  // Ends a line of the template: as a body line, but a line naming a keyword ("$...")
  // stays as written.
  virtual void EndTemplateLine(std::string& line) const = 0;
  // Whether a line of "=" signs underlines the line above it (HTML: that line is set in
  // bold and underlined, the "=" line goes).
  virtual bool UnderlinesLines() const = 0;
  virtual void Underline(std::string& line) const = 0;
  // The whole page around the body's lines: HTML head, then body, then its end.
  virtual void WrapPage(TReportLines& lines) const = 0;
  // How many entries WrapPage puts before the body's lines.
  virtual std::size_t PageHeadEntries() const = 0;
};

// The renderer of one form (plain text or HTML); both live for the program's life and are
// shared by every run (they hold nothing of a run).
const TReportRenderer& PlainTextRenderer();
const TReportRenderer& HtmlRenderer();
inline const TReportRenderer& RendererFor(bool html) {
  return html ? HtmlRenderer() : PlainTextRenderer();
}

// The plain-text cell alone: `width` - 1 characters and a separating blank (see
// TColumnWidths), never cut.
void AppendFixedWidthCell(std::string& row, std::string_view text, int width);

}  // namespace kelvano

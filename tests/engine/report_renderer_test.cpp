// The two renderers of the report model: the same cells, rows, tables and lines in plain
// text and in HTML, and the one column table.
#include <gtest/gtest.h>

#include "engine/report_renderer.h"

namespace kelvano {
namespace {

// Builds the same cells, small tables, line ends and page frames with PlainTextRenderer and
// HtmlRenderer and compares the resulting strings exactly. The Append and End methods add to a
// string the caller owns, so one buffer collects a line piece by piece and has to be emptied
// before the next. SmallTable takes the renderer by its base type, which lets the same calls
// produce both forms. The last test needs no renderer: it asks a TColumnTable for the widths that
// such cells are padded to.
struct CellCase {
  TReportCell cell;
  const char* plain;
  const char* html;
};

TEST(ReportRenderers, CellsInBothForms) {
  // Plain widths count characters, not bytes: "żółw" takes seven bytes in UTF-8, yet width 6 adds
  // two blanks. Text longer than its width is kept whole with one blank after it, so the next
  // column stays apart. The HTML form ignores the width, and turns text or markup that is empty or
  // blank into &nbsp;.
  const CellCase cases[] = {
      {{TCellKind::Caption, "Nr", 13, true}, "Nr           ",
       "<td>&nbsp;&nbsp;&nbsp;&nbsp;Nr&nbsp;&nbsp;&nbsp;&nbsp;</td>"},
      // A point named like the caption is a point: no room around it.
      {{TCellKind::Text, "Nr", 13, true}, "Nr           ", "<td>Nr</td>"},
      {{TCellKind::Caption, "Kod", 0}, "Kod", "<td>Kod</td>"},
      {{TCellKind::Text, "0.015", -7}, " 0.015 ", "<td>0.015</td>"},
      {{TCellKind::Text, "abc", 0}, "abc", "<td>abc</td>"},
      {{TCellKind::Text, "", 4}, "    ", "<td>&nbsp;</td>"},
      {{TCellKind::Caption, "", 13, true}, "             ", "<td>&nbsp;</td>"},
      {{TCellKind::Text, "  padded  ", 0}, "  padded  ", "<td>padded</td>"},
      {{TCellKind::Text, "longer-than-width", 5}, "longer-than-width ",
       "<td>longer-than-width</td>"},
      {{TCellKind::Text, "żółw", 6}, "żółw  ", "<td>żółw</td>"},
      {{TCellKind::Text, "<b>&\"'", 0}, "<b>&\"'", "<td>&lt;b&gt;&amp;&quot;&#39;</td>"},
      {{TCellKind::Markup, "P<1>", 13, true, "<a name=\"P&lt;1&gt;\"></a>P&lt;1&gt;"},
       "P<1>         ", "<td><a name=\"P&lt;1&gt;\"></a>P&lt;1&gt;</td>"},
      {{TCellKind::Markup, "", 4, false, " "}, "    ", "<td>&nbsp;</td>"},
      {{TCellKind::Anchor, "P<1>", 13, true}, "P<1>         ",
       "<td><a name=\"P&lt;1&gt;\"></a>P&lt;1&gt;</td>"},
  };
  for (const CellCase& c : cases) {
    std::string plain, html;
    PlainTextRenderer().AppendCell(plain, c.cell);
    HtmlRenderer().AppendCell(html, c.cell);
    EXPECT_EQ(plain, c.plain) << c.cell.text;
    EXPECT_EQ(html, c.html) << c.cell.text;
  }
}

// A small table written through a renderer, one line a list entry.
StringList SmallTable(const TReportRenderer& r, TTableEnd end) {
  StringList lines;
  std::string line;
  r.AppendHeading(line, "Points");
  r.EndLine(line);
  lines.push_back(line);
  line.clear();
  r.BeginTable(line);
  r.BeginRow(line);
  r.AppendCell(line, {TCellKind::Caption, "Nr", 5, true});
  r.AppendCell(line, {TCellKind::Caption, "h", 0});
  r.EndRow(line);
  r.EndLine(line);
  lines.push_back(line);
  line.clear();
  r.BeginRow(line);
  r.AppendCell(line, {TCellKind::Text, "1", 5, true});
  // The 2 is the number of columns the note spans in HTML. In plain text the note brings its own
  // leading blank: "1" fills five places, then " (mean)" follows, which makes five blanks in a
  // row.
  r.AppendNoteCell(line, "mean", 2);
  r.EndRow(line);
  // The table has to be closed before EndLine and push_back, so that the closing tag lands in the
  // entry of the last row.
  if (end == TTableEnd::OnLastRow) r.EndTableOnRow(line);
  r.EndLine(line);
  lines.push_back(line);
  // The buffer still holds the last row here, so TableEndLine has to replace its content, not add
  // to it. Its result tells whether an entry is due at all: plain text returns false for OwnLine,
  // but true with an empty line for OwnLineAlways.
  if (end != TTableEnd::OnLastRow && r.TableEndLine(end, line)) lines.push_back(line);
  return lines;
}

TEST(ReportRenderers, TablesEndWhereTheyAreToldTo) {
  EXPECT_EQ(SmallTable(PlainTextRenderer(), TTableEnd::OwnLine),
            (StringList{"Points", "Nr   h", "1     (mean)"}));
  EXPECT_EQ(SmallTable(PlainTextRenderer(), TTableEnd::OwnLineAlways),
            (StringList{"Points", "Nr   h", "1     (mean)", ""}));
  EXPECT_EQ(SmallTable(PlainTextRenderer(), TTableEnd::OnLastRow),
            (StringList{"Points", "Nr   h", "1     (mean)"}));
  const StringList html = {
      " <strong>Points</strong><br/>",
      "<table border=\"1\" CellSpacing=\"0\"><tr><td>&nbsp;&nbsp;&nbsp;&nbsp;Nr&nbsp;&nbsp;"
      "&nbsp;&nbsp;</td><td>h</td></tr>",
      "<tr><td>1</td><td colspan=\"2\">(mean)</td></tr>"};
  // HTML needs its closing tag in either case, so both own-line ends give the same list; they
  // differ in plain text only.
  StringList ownLine = html;
  ownLine.push_back("</table>");
  EXPECT_EQ(SmallTable(HtmlRenderer(), TTableEnd::OwnLine), ownLine);
  EXPECT_EQ(SmallTable(HtmlRenderer(), TTableEnd::OwnLineAlways), ownLine);
  StringList onRow = html;
  onRow.back() += "</table>";
  EXPECT_EQ(SmallTable(HtmlRenderer(), TTableEnd::OnLastRow), onRow);
}

TEST(ReportRenderers, LineEndsOfBodyAndTemplate) {
  struct Case {
    const char* line;
    const char* body;
    const char* templateLine;
  };
  const Case cases[] = {
      {"", "<br/>", "<br/>"},
      {"text", "text<br/>", "text<br/>"},
      {"<tr>", "<tr>", "<tr>"},
      // Only a template line names a keyword.
      {"$WYKAZ_WSP", "$WYKAZ_WSP<br/>", "$WYKAZ_WSP"},
  };
  for (const Case& c : cases) {
    std::string body = c.line, templ = c.line, plainBody = c.line, plainTempl = c.line;
    HtmlRenderer().EndLine(body);
    HtmlRenderer().EndTemplateLine(templ);
    PlainTextRenderer().EndLine(plainBody);
    PlainTextRenderer().EndTemplateLine(plainTempl);
    EXPECT_EQ(body, c.body);
    EXPECT_EQ(templ, c.templateLine);
    // Plain text has no line-end mark, so the expected value is the input itself.
    EXPECT_EQ(plainBody, c.line);
    EXPECT_EQ(plainTempl, c.line);
  }
  EXPECT_EQ(HtmlRenderer().Text("a<b"), "a&lt;b");
  EXPECT_EQ(PlainTextRenderer().Text("a<b"), "a<b");
}

TEST(ReportRenderers, UnderlineAndPage) {
  EXPECT_FALSE(PlainTextRenderer().UnderlinesLines());
  ASSERT_TRUE(HtmlRenderer().UnderlinesLines());
  // The line already carries its <br/>, and Underline wraps that too, so the tags close after the
  // break.
  std::string title = "RAPORT<br/>";
  HtmlRenderer().Underline(title);
  EXPECT_EQ(title, "<strong><u>RAPORT<br/></u></strong>");

  TReportLines plain = {"a"}, html = {"a"};
  PlainTextRenderer().WrapPage(plain);
  HtmlRenderer().WrapPage(html);
  EXPECT_EQ(plain, StringList{"a"});
  // WrapPage puts one entry before the body and two after it. The size is asserted first because
  // the checks below index all four entries.
  ASSERT_EQ(html.size(), 4u);
  // Only the two ends of the opening entry are compared: "<html>\r\n<head>" has 14 characters and
  // "\r\n<body>" has 8. What stands between them can change without failing here.
  EXPECT_EQ(html[0].substr(0, 14), "<html>\r\n<head>");
  EXPECT_EQ(html[0].substr(html[0].size() - 8), "\r\n<body>");
  EXPECT_EQ(html[1], "a");
  EXPECT_EQ(html[2], "</body>");
  EXPECT_EQ(html[3], "</html>");
}

TEST(ColumnTable, WidthsFollowTheDecimals) {
  struct Case {
    TColumn column;
    int caption, value;
  };
  const TColumnTable table{2, 4, 9};
  // The two widths of a column are not interchangeable: SlopeDistance has 13 for its caption and
  // 12 for its values, LastDeviation 0 and -7. As the cell test shows, -7 sets "0.015" as " 0.015
  // ", with a blank on either side.
  const Case cases[] = {
      {TColumn::PointName, 13, 13},   {TColumn::PlaneX, 12, 12},
      {TColumn::PlaneH, 10, 10},      {TColumn::Latitude, 14, 14},
      {TColumn::IncrementY, 10, 10},  {TColumn::GeocentricZ, 12, 12},
      {TColumn::Deviation, 7, -7},    {TColumn::LastDeviation, 0, -7},
      {TColumn::SlopeDistance, 13, 12}, {TColumn::Code, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(table.CaptionWidth(c.column), c.caption) << static_cast<int>(c.column);
    EXPECT_EQ(table.ValueWidth(c.column), c.value) << static_cast<int>(c.column);
  }
}

}  // namespace
}  // namespace kelvano

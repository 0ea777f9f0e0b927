/*
 * Computes where the lines of a text report fall on its pages, without drawing anything.
 * WidestLine measures the text, ReportPageLayout derives margins, font size and capacity from the
 * sheet and that width, and GenerateReportPages cuts the line count into ranges that refer back to
 * the caller's list.
 */
#include "services/report_pages.h"

#include <algorithm>
#include <cmath>

#include "infra/language.h"

namespace kelvano {

namespace {

// The small addition keeps a quotient that should be whole from dropping by one through rounding.
// A4 upright at 6 points: 516.28 / 3.6 = 143.4, so 143 columns. Too narrow a page gives 0.
int ColumnsAt(double fontSize, double textWidth) {
  return std::max(0, static_cast<int>(std::floor(textWidth / (fontSize * kReportCharAdvancePerPt) + 1e-9)));
}

}  // namespace

TReportPageLayout ReportPageLayout(double width, double height, std::size_t widestLine) {
  TReportPageLayout layout;
  layout.pageWidth = width;
  layout.pageHeight = height;
  layout.landscape = width > height;
  layout.leftMargin = std::round(height * 0.08);
  layout.bottomMargin = std::round(height * 0.05);
  layout.topMargin = std::round(height * (layout.landscape ? 0.08 : 0.05));
  layout.fontSize = layout.landscape ? 8 : 6;
  const double textWidth = width - layout.leftMargin - kRightReservePt;
  // Smaller in tenths of a point until the widest line fits.
  int tenths = static_cast<int>(std::lround(layout.fontSize * 10));
  // Whole tenths avoid the drift of repeatedly subtracting 0.1. For 150 characters on A4 upright,
  // 5.8 points gives 148 columns and 5.7 gives 150, so the loop stops at 57.
  while (tenths > kMinReportFontPt * 10 &&
         static_cast<std::size_t>(ColumnsAt(tenths / 10.0, textWidth)) < widestLine)
    --tenths;
  layout.fontSize = tenths / 10.0;
  layout.lineHeight = layout.fontSize * kReportLineHeightPerPt;
  const double textHeight = height - layout.topMargin - layout.bottomMargin;
  // At least one line, even on a sheet lower than its margins. A4 upright at 6 points: 757.89 /
  // 6.7968 gives 111 lines.
  layout.linesPerPage = std::max(1, static_cast<int>(std::floor(textHeight / layout.lineHeight)));
  layout.columns = ColumnsAt(layout.fontSize, textWidth);
  return layout;
}

std::size_t WidestLine(const std::vector<std::string>& lines) {
  std::size_t widest = 0;
  for (const std::string& line : lines) {
    std::size_t end = line.size();
    while (end > 0 && (line[end - 1] == ' ' || line[end - 1] == '\t' || line[end - 1] == '\r')) --end;
    // Characters, not bytes: the continuation bytes of UTF-8 start with the bits 10.
    std::size_t characters = 0;
    // "łąka" is six bytes but counts as 4.
    for (std::size_t i = 0; i < end; ++i)
      if ((static_cast<unsigned char>(line[i]) & 0xC0) != 0x80) ++characters;
    widest = std::max(widest, characters);
  }
  return widest;
}

TReportPages GenerateReportPages(std::size_t lineCount, const TReportPageLayout& layout) {
  TReportPages result;
  result.layout = layout;
  // A layout filled in by hand may hold 0 or less; without this minimum the loop would never
  // advance.
  const std::size_t perPage = static_cast<std::size_t>(std::max(1, layout.linesPerPage));
  std::size_t first = 0;
  // The body runs once even for no lines, which yields the single empty page. With 111 lines per
  // page, 223 lines give pages of 111, 111 and 1.
  do {
    const std::size_t count = std::min(perPage, lineCount - first);
    result.pages.push_back({first, count});
    first += count;
  } while (first < lineCount);
  return result;
}

TReportPages GenerateReportPages(const std::vector<std::string>& lines, double width,
                                 double height) {
  return GenerateReportPages(lines.size(), ReportPageLayout(width, height, WidestLine(lines)));
}

TReportPages GenerateA4ReportPages(const std::vector<std::string>& lines, bool landscape) {
  return landscape ? GenerateReportPages(lines, kA4LongSidePt, kA4ShortSidePt)
                   : GenerateReportPages(lines, kA4ShortSidePt, kA4LongSidePt);
}

std::string PageOfPagesText(int page, int total) {
  std::string text = Tr("msgPageOfPages", "Strona %d z %d");
  // Each pass fills the first placeholder still left, so the page must come before the total. A
  // translation with fewer placeholders leaves out the rest.
  for (const int number : {page, total}) {
    const std::size_t at = text.find("%d");
    if (at == std::string::npos) break;
    text.replace(at, 2, std::to_string(number));
  }
  return text;
}

}  // namespace kelvano

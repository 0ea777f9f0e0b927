// The pages of a printed text report: the report's lines laid out on sheets in a fixed-pitch
// font, one line under the other from a top margin, without wrapping. The print preview of the
// desktop program, its printouts and the PDF reports of both programs use this one layout, so
// a page holds the same lines whatever draws it.
//
// All lengths are in points (1/72 inch). The margins derive from the page height H, also the
// left one: left 8 % of H, bottom 5 %, top 8 % in landscape and 5 % in portrait, each rounded
// to a whole point. The font is 8 points in landscape and 6 points in portrait (143 characters
// across an A4 sheet upright, 162 on its side). A line is as high as the font's text
// (Courier's ascent and descent, 1.1328 of the size).
//
// Lines are never wrapped, and never cut by the page edge either: when the widest line of a
// report would not fit between the left margin and the printable edge (kRightReservePt inside
// the sheet), the font of the whole report is made smaller, in steps of a tenth of a point,
// until it does (down to kMinReportFontPt; only a line wider than that is cut).
//
// Plain values and functions of them: safe to use from several threads at once.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kelvano {

// A4 in points.
constexpr double kA4ShortSidePt = 595.27559;  // 210 mm
constexpr double kA4LongSidePt = 841.88976;   // 297 mm

// The report font: the text view's fixed-pitch family and the share of the size that a
// character advances and that a line takes (Courier New and its metric twins).
constexpr const char* kReportFontFamily = "Courier New";
constexpr double kReportCharAdvancePerPt = 0.6;
constexpr double kReportLineHeightPerPt = 1.1328;
// What printers leave unprinted at the paper's edge: a line must end this far inside it.
constexpr double kRightReservePt = 12;
constexpr double kMinReportFontPt = 4;

struct TReportPageLayout {
  double pageWidth = 0;
  double pageHeight = 0;
  bool landscape = false;
  double leftMargin = 0;
  double topMargin = 0;
  double bottomMargin = 0;
  double fontSize = 0;    // points
  double lineHeight = 0;  // points from one line's top to the next one's
  int linesPerPage = 1;
  // Whole characters of the report font between the left margin and the printable edge.
  int columns = 0;

  // The top of the line with this index on its page.
  double LineTop(int indexOnPage) const { return topMargin + lineHeight * indexOnPage; }
  // The top of the page-number line: half a line under the last line's place.
  double FooterTop() const { return pageHeight - bottomMargin + lineHeight * 0.5; }
};

// The layout of a page `width` × `height` points (landscape when it is wider than high) for a
// report whose widest line has `widestLine` characters (0: the sizes above as they stand).
TReportPageLayout ReportPageLayout(double width, double height, std::size_t widestLine = 0);
// The characters of the widest line, trailing blanks left out (they need no room).
std::size_t WidestLine(const std::vector<std::string>& lines);

// The lines of one page: `lineCount` report lines from `firstLine` on.
struct TReportPage {
  std::size_t firstLine = 0;
  std::size_t lineCount = 0;
};

struct TReportPages {
  TReportPageLayout layout;
  std::vector<TReportPage> pages;  // never empty: an empty report has one empty page
};

// Lays `lineCount` report lines out on pages of `layout`, full pages of
// layout.linesPerPage lines and the rest on the last one. A report that fills its last page
// exactly ends there (no empty sheet after it).
TReportPages GenerateReportPages(std::size_t lineCount, const TReportPageLayout& layout);
// The report's lines on pages of `width` × `height` points, the font fitted to its widest line.
TReportPages GenerateReportPages(const std::vector<std::string>& lines, double width,
                                 double height);
// The same on an A4 sheet upright or on its side.
TReportPages GenerateA4ReportPages(const std::vector<std::string>& lines, bool landscape);

// "Strona N z M" (message msgPageOfPages) for page `page` (from 1) of `total`.
std::string PageOfPagesText(int page, int total);

}  // namespace kelvano

// Draws the pages of a text report (services/report_pages.h) with QPainter: on the screen of
// the print preview, on a printer, into a PDF, SVG or picture of one page. The page looks as
// the command's PDF report does: the lines from the layout's margins in the report font, the
// frame of the printer's margins, "Strona N z M" under the text.
#pragma once

#include <QImage>
#include <QRectF>
#include <QStringList>

#include "services/report_pages.h"

class QPainter;

namespace kelvano::shell {

struct ReportPageSet {
  QStringList lines;
  TReportPages pages;
  // The page bounds inside the printer's margins in points (drawn as a frame); empty for none.
  QRectF frame;

  int PageCount() const { return static_cast<int>(pages.pages.size()); }
};

// Paints page `index` (from 0) of `set` on `painter`, whose device shows `devicePerPoint`
// units per point with the page's corner at its origin.
void PaintReportPage(QPainter& painter, const ReportPageSet& set, int index, double devicePerPoint);

// Page `index` as a white picture at `dotsPerInch`.
QImage ReportPageImage(const ReportPageSet& set, int index, double dotsPerInch);

// The report font at `size` points, drawn `scale` times larger (whole pixel sizes keep the
// character advances of small sizes exact when the painter scales them down again).
QFont ReportPageFont(double size, int scale);

}  // namespace kelvano::shell

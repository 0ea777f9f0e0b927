/*
 * Paints one page of a laid-out text report in hundredths of a point, so the same drawing serves
 * any device: the caller gives only the device units per point. ReportPageImage makes a white
 * picture of the page's size and lets PaintReportPage fill it, which takes its font from
 * ReportPageFont, built large and scaled down by the painter.
 */
#include "shell/report_page_painter.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

#include "shell/qt_text.h"

namespace kelvano::shell {

namespace {

// The painter draws in hundredths of a point.
constexpr int kUnitsPerPoint = 100;

}  // namespace

QFont ReportPageFont(double size, int scale) {
  QFont font(kReportFontFamily);
  font.setFamilies({kReportFontFamily, QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
  font.setStyleHint(QFont::Monospace);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setKerning(false);
  // A pixel size must be a whole number. At 100 units a point a 9.5 point font becomes 950, so two
  // decimals of the size survive the rounding.
  font.setPixelSize(static_cast<int>(std::lround(size * scale)));
  return font;
}

void PaintReportPage(QPainter& painter, const ReportPageSet& set, int index, double devicePerPoint) {
  // An index outside the pages paints nothing, which leaves ReportPageImage with a plain white
  // picture.
  if (index < 0 || index >= set.PageCount()) return;
  const TReportPageLayout& layout = set.pages.layout;
  const TReportPage& page = set.pages.pages[static_cast<std::size_t>(index)];
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setRenderHint(QPainter::TextAntialiasing);
  painter.scale(devicePerPoint / kUnitsPerPoint, devicePerPoint / kUnitsPerPoint);
  painter.setPen(QPen(Qt::black, 0.5 * kUnitsPerPoint));
  painter.setBrush(Qt::NoBrush);
  if (!set.frame.isEmpty()) {
    const QRectF frame = set.frame;
    painter.drawRect(QRectF(frame.topLeft() * kUnitsPerPoint, frame.size() * kUnitsPerPoint));
  }
  const QFont font = ReportPageFont(layout.fontSize, kUnitsPerPoint);
  painter.setFont(font);
  const QFontMetricsF metrics(font);
  const double ascent = metrics.ascent();
  for (std::size_t i = 0; i < page.lineCount; ++i) {
    const std::size_t line = page.firstLine + i;
    if (line >= static_cast<std::size_t>(set.lines.size())) break;
    const double top = layout.LineTop(static_cast<int>(i)) * kUnitsPerPoint;
    // drawText places the baseline at the given point, so the ascent is added to reach it from the
    // line's top.
    painter.drawText(QPointF(layout.leftMargin * kUnitsPerPoint, top + ascent),
                     set.lines[static_cast<qsizetype>(line)]);
  }
  const QString footer = Q(PageOfPagesText(index + 1, set.PageCount()));
  const double width = metrics.horizontalAdvance(footer);
  painter.drawText(QPointF((layout.pageWidth * kUnitsPerPoint - width) / 2,
                           layout.FooterTop() * kUnitsPerPoint + ascent),
                   footer);
  painter.restore();
}

QImage ReportPageImage(const ReportPageSet& set, int index, double dotsPerInch) {
  const TReportPageLayout& layout = set.pages.layout;
  const double perPoint = dotsPerInch / 72.0;
  // At least one dot each way, since an image without width or height is null. A width of 595
  // points at 96 dots an inch gives 793 dots.
  QImage image(std::max(1, static_cast<int>(std::lround(layout.pageWidth * perPoint))),
               std::max(1, static_cast<int>(std::lround(layout.pageHeight * perPoint))),
               QImage::Format_RGB32);
  const int dotsPerMeter = static_cast<int>(std::lround(dotsPerInch / 0.0254));
  image.setDotsPerMeterX(dotsPerMeter);
  image.setDotsPerMeterY(dotsPerMeter);
  image.fill(Qt::white);
  QPainter painter(&image);
  PaintReportPage(painter, set, index, perPoint);
  return image;
}

}  // namespace kelvano::shell

#include "shell/app_style.h"

#include <QApplication>
#include <QIcon>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QStyleFactory>

namespace kelvano::shell {

namespace {

const char* const kStyleSheet = R"(
QMenuBar { background: #dbe6f4; border-bottom: 1px solid #a9bfd6; }
QMenuBar::item:selected { background: #c2d5ec; }
QWidget#Panel1 { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #eef3fa, stop:1 #d5e2f1);
                 border-bottom: 1px solid #a9bfd6; }
QToolButton { padding: 3px 8px; }
QToolButton:hover { background: #fbe7a6; border: 1px solid #e0b94f; border-radius: 3px; }
QGroupBox { border: 1px solid #a9bfd6; border-radius: 4px; margin-top: 1.1em; padding-top: 4px; }
QGroupBox::title { subcontrol-origin: margin; left: 8px; padding: 0 3px; color: #1f4e79; }
QTabWidget::pane { border: 1px solid #a9bfd6; }
QPlainTextEdit#Memo2, QWebEngineView#WebBrowser1 { border: none; }
)";

}  // namespace

void ApplyVisualStyle(QApplication& app) {
  app.setStyle(QStyleFactory::create("Fusion"));
  QPalette palette;
  palette.setColor(QPalette::Window, QColor(0xe9, 0xef, 0xf7));
  palette.setColor(QPalette::WindowText, QColor(0x1b, 0x26, 0x33));
  palette.setColor(QPalette::Base, Qt::white);
  palette.setColor(QPalette::AlternateBase, QColor(0xf2, 0xf6, 0xfb));
  palette.setColor(QPalette::ToolTipBase, QColor(0xff, 0xfb, 0xe0));
  palette.setColor(QPalette::ToolTipText, QColor(0x1b, 0x26, 0x33));
  palette.setColor(QPalette::Text, QColor(0x1b, 0x26, 0x33));
  palette.setColor(QPalette::Button, QColor(0xcf, 0xdb, 0xea));
  palette.setColor(QPalette::ButtonText, QColor(0x1b, 0x26, 0x33));
  palette.setColor(QPalette::Highlight, QColor(0x3a, 0x6e, 0xa5));
  palette.setColor(QPalette::HighlightedText, Qt::white);
  palette.setColor(QPalette::Link, QColor(0x1f, 0x4e, 0x79));
  // The calls above, without a colour group, set a role for every group, including Disabled. These
  // three therefore have to come after them, or the grey would be overwritten.
  palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8a, 0x96, 0xa3));
  palette.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8a, 0x96, 0xa3));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8a, 0x96, 0xa3));
  app.setPalette(palette);
  app.setStyleSheet(kStyleSheet);
  app.setWindowIcon(ProgramIcon());
}

QIcon ProgramIcon() {
  QIcon icon;
  // Each size is painted separately rather than scaled from one image. All measures are fractions
  // of size, so the proportions stay equal: at 32 the corner radius is 5.76 and the arc's pen 2.24
  // pixels wide.
  for (int size : {16, 24, 32, 48, 64, 128, 256}) {
    QPixmap pixmap(size, size);
    // A new pixmap has undefined content, so it is cleared first; the area outside the rounded
    // corners stays transparent.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x1f, 0x4e, 0x79));
    painter.drawRoundedRect(QRectF(0, 0, size, size), size * 0.18, size * 0.18);
    // A satellite orbit over a survey mark.
    painter.setPen(QPen(QColor(0xfb, 0xd3, 0x6b), size * 0.07));
    painter.setBrush(Qt::NoBrush);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock: this arc
    // starts at 20 degrees and spans 140, ending at 160, which makes it the upper part of the
    // ellipse.
    painter.drawArc(QRectF(size * 0.18, size * 0.16, size * 0.64, size * 0.46), 20 * 16, 140 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    // A triangle standing on its tip, since y grows downwards: at size 100 the tip is at (50, 84)
    // and the upper corners are at (34, 52) and (66, 52).
    const QPointF mark[] = {{size * 0.5, size * 0.84}, {size * 0.34, size * 0.52}, {size * 0.66, size * 0.52}};
    painter.drawPolygon(mark, 3);
    icon.addPixmap(pixmap);
  }
  return icon;
}

}  // namespace kelvano::shell

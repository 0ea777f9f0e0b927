/*
 * Shows report pages on screen at a chosen zoom beside a strip of small page pictures, and prints,
 * exports or copies them. RegeneratePages measures the printer's paper, asks GeneratePagesCallback
 * for pages and redraws; screen, printer and export all draw from FDocument, which SetDocument
 * fills. FCurrentPage counts from 1, with 0 for no page, while the drawing functions and the
 * strip's rows count from 0. FZoom is the percentage in use, and FZoomState says whether it is
 * fixed or follows the window's size.
 */
#include "shell/print_preview.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <stdexcept>

#ifdef KELVANO_HAVE_QT_SVG
#include <QSvgGenerator>
#endif

#include "shell/message_boxes.h"
#include "shell/qt_text.h"

namespace kelvano::shell {

namespace {

// Widths in pixels, one for each status label; the loop in BuildWindow runs over exactly these
// seven, so both must change together.
constexpr int kPanelWidths[] = {150, 80, 200, 120, 120, 50, 50};
// Also sets the preview's share of the splitter: 792 - 161 = 631 pixels.
constexpr int kThumbnailStripWidth = 161;
// The resolutions of an exported and of a copied page picture.
constexpr double kPngDotsPerInch = 300;
constexpr double kClipboardDotsPerInch = 150;

// Screen pixels per point at 100 %.
double ScreenPixelsPerPoint(const QWidget* widget) {
  // Falls back to the primary screen, then to 96 dots per inch. At 96 a point is 1.33 pixels, so
  // an A4 page 595.28 points wide takes about 794.
  const QScreen* screen = widget->screen() ? widget->screen() : QApplication::primaryScreen();
  const double dpi = screen ? screen->logicalDotsPerInch() : 96.0;
  return dpi / 72.0;
}

}  // namespace

// The order matters: the paper is set before anything measures it, and BuildWindow creates the
// panels and actions that ZoomChanged and PageChanged use without checking.
TPrintPreviewFrm::TPrintPreviewFrm(QWidget* parent) : QDialog(parent), FPrinter(QPrinter::HighResolution) {
  setObjectName("PrintPreviewFrm");
  setWindowTitle("Podgląd wydruku");
  resize(792, 558);
  setWindowFlag(Qt::WindowMaximizeButtonHint);
  // Puts the origin at the corner of the paper instead of the printable area, so positions on the
  // page are measured from the sheet's edge.
  FPrinter.setFullPage(true);
  FPrinter.setPageSize(QPageSize(QPageSize::A4));
  FPrinter.setPageOrientation(QPageLayout::Portrait);
  BuildWindow();
  ZoomChanged();
  PageChanged();
  Action("ZoomBtn")->setToolTip("Dopasuj");  // until the zoom first changes
}

TPrintPreviewFrm::~TPrintPreviewFrm() = default;

// The dialog owns the action. The name is its key in FActions, so a second action with the same
// name would take the first one's place there.
QAction* TPrintPreviewFrm::AddAction(const char* name, const QString& hint) {
  auto* action = new QAction(hint, this);
  action->setObjectName(name);
  action->setToolTip(hint);
  FActions.insert(name, action);
  return action;
}

// Gives null for an unknown name, and the callers here do not check; a renamed action must be
// renamed in all of them.
QAction* TPrintPreviewFrm::Action(const QString& name) const { return FActions.value(name); }

// Each widget, menu and action gets a parent, which deletes it. Names given here are looked up
// again by PageChanged, ZoomChanged and RenderThumbnails.
void TPrintPreviewFrm::BuildWindow() {
  auto* toolbar = new QToolBar(this);
  toolbar->setObjectName("ToolBar1");
  const auto icon = [this](QStyle::StandardPixmap pixmap) { return style()->standardIcon(pixmap); };
  QAction* setup = AddAction("PrinterSetupBtn", "Ustawienia drukarki...");
  // The style's own icon is the fallback where the desktop has no icon theme with this name.
  setup->setIcon(QIcon::fromTheme("document-page-setup", icon(QStyle::SP_FileDialogDetailedView)));
  connect(setup, &QAction::triggered, this, &TPrintPreviewFrm::PrinterSetupClick);
  QAction* print = AddAction("PrintBtn", "Drukuj");
  print->setIcon(QIcon::fromTheme("document-print", icon(QStyle::SP_DialogOkButton)));
  connect(print, &QAction::triggered, this, &TPrintPreviewFrm::PrintClick);
  toolbar->addAction(setup);
  toolbar->addAction(print);
  toolbar->addSeparator();

  QAction* zoomOut = AddAction("ZoomOutBtn", "Pomniejsz");
  zoomOut->setText("−");
  connect(zoomOut, &QAction::triggered, this, &TPrintPreviewFrm::ZoomOut);
  QAction* zoom = AddAction("ZoomBtn", "Dopasuj");
  zoom->setText("⤢");
  connect(zoom, &QAction::triggered, this, &TPrintPreviewFrm::ZoomButtonClick);
  QAction* zoomIn = AddAction("ZoomInBtn", "Powiększ");
  zoomIn->setText("+");
  connect(zoomIn, &QAction::triggered, this, &TPrintPreviewFrm::ZoomIn);

  FZoomMenu = new QMenu(this);
  FZoomMenu->setObjectName("ZoomMenu");
  FZoomGroup = new QActionGroup(this);
  // Lets the group have no ticked entry at all, which is the case at a fixed zoom other than 100
  // %.
  FZoomGroup->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
  const struct {
    const char* name;
    const char* caption;
    ZoomState state;
  } zoomEntries[] = {{"ZoomActualSize", "Rozmiar oryginalny", ZoomState::Other},
                     {"ZoomPageWidth", "Szerokość strony", ZoomState::ToWidth},
                     {"ZoomPageHeight", "Wysokość strony", ZoomState::ToHeight},
                     {"ZoomWholePage", "Cała strona", ZoomState::ToFit}};
  for (const auto& entry : zoomEntries) {
    QAction* action = AddAction(entry.name, entry.caption);
    action->setCheckable(true);
    FZoomGroup->addAction(action);
    FZoomMenu->addAction(action);
    // Copied into a local so that the lambda holds the value itself; the table of entries is gone
    // once this method returns.
    const ZoomState state = entry.state;
    connect(action, &QAction::triggered, this, [this, state] {
      if (state == ZoomState::Other) {
        FZoomState = ZoomState::Other;
        SetZoom(100);
      } else {
        SetZoomMode(state);
      }
    });
  }
  toolbar->addAction(zoomOut);
  FZoomButton = new QToolButton(toolbar);
  FZoomButton->setObjectName("ZoomButton");
  FZoomButton->setDefaultAction(zoom);
  FZoomButton->setMenu(FZoomMenu);
  FZoomButton->setPopupMode(QToolButton::MenuButtonPopup);
  toolbar->addWidget(FZoomButton);
  toolbar->addAction(zoomIn);
  toolbar->addSeparator();

  const struct {
    const char* name;
    const char* hint;
    QStyle::StandardPixmap pixmap;
    int target;  // 0 first, -1 previous, 1 next, 2 last
  } pageEntries[] = {{"FirstPageBtn", "Pierwsza strona", QStyle::SP_MediaSkipBackward, 0},
                     {"PriorPageBtn", "Poprzednia strona", QStyle::SP_MediaSeekBackward, -1},
                     {"NextPageBtn", "Następna strona", QStyle::SP_MediaSeekForward, 1},
                     {"LastPageBtn", "Ostatnia strona", QStyle::SP_MediaSkipForward, 2}};
  for (const auto& entry : pageEntries) {
    QAction* action = AddAction(entry.name, entry.hint);
    action->setIcon(icon(entry.pixmap));
    const int target = entry.target;
    // The handlers need no range check, since SetCurrentPage clamps the number.
    connect(action, &QAction::triggered, this, [this, target] {
      switch (target) {
        case 0: SetCurrentPage(1); break;
        case -1: SetCurrentPage(FCurrentPage - 1); break;
        case 1: SetCurrentPage(FCurrentPage + 1); break;
        default: SetCurrentPage(PageCount()); break;
      }
    });
    toolbar->addAction(action);
  }

  FThumbnails = new QListWidget(this);
  FThumbnails->setObjectName("ThumbnailPreview");
  FThumbnails->setViewMode(QListView::IconMode);
  FThumbnails->setFlow(QListView::TopToBottom);
  FThumbnails->setWrapping(false);
  FThumbnails->setMovement(QListView::Static);
  FThumbnails->setResizeMode(QListView::Adjust);
  FThumbnails->setSpacing(6);
  FThumbnails->setMinimumWidth(50);
  FThumbnails->setStyleSheet("QListWidget::item:selected { border: 2px solid red; }");
  // Row -1 means no current item and is ignored. The comparison stops the circle when
  // SetCurrentPage itself moved the row, because the page is then already the current one.
  connect(FThumbnails, &QListWidget::currentRowChanged, this, [this](int row) {
    if (row >= 0 && row + 1 != FCurrentPage) SetCurrentPage(row + 1);
  });
  FThumbnailMenu = new QMenu(this);
  FThumbnailMenu->setObjectName("ThumbnailMenu");
  QAction* smaller = AddAction("ThumbnailsSmaller", "Pomniejsz miniatury");
  connect(smaller, &QAction::triggered, this, [this] { SetThumbnailZoom(FThumbnailZoom - 1); });
  QAction* larger = AddAction("ThumbnailsLarger", "Powiększ miniatury");
  connect(larger, &QAction::triggered, this, [this] { SetThumbnailZoom(FThumbnailZoom + 1); });
  FThumbnailMenu->addAction(smaller);
  FThumbnailMenu->addAction(larger);
  FThumbnails->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FThumbnails, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    FThumbnailMenu->popup(FThumbnails->viewport()->mapToGlobal(at));
  });

  FPreview = new QScrollArea(this);
  FPreview->setObjectName("PrintPreview");
  FPreview->setAlignment(Qt::AlignCenter);
  FPreview->setBackgroundRole(QPalette::Dark);
  FPageImage = new QLabel(FPreview);
  FPageImage->setObjectName("PageImage");
  // The scroll area is not set to resize its widget, so RenderCurrentPage must size the label; the
  // scroll bars follow that size.
  FPreview->setWidget(FPageImage);
  FPageMenu = new QMenu(this);
  FPageMenu->setObjectName("PageMenu");
  QAction* exportPage = AddAction("ExportPage", "Eksportuj stronę...");
  connect(exportPage, &QAction::triggered, this, &TPrintPreviewFrm::ExportPageClick);
  QAction* copyPage = AddAction("CopyPage", "Kopiuj do schowka");
  connect(copyPage, &QAction::triggered, this, &TPrintPreviewFrm::CopyPageToClipboard);
  FPageMenu->addAction(exportPage);
  FPageMenu->addAction(copyPage);
  FPreview->setContextMenuPolicy(Qt::CustomContextMenu);
  connect(FPreview, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
    FPageMenu->popup(FPreview->mapToGlobal(at));
  });

  auto* splitter = new QSplitter(this);
  splitter->setObjectName("Splitter1");
  splitter->addWidget(FThumbnails);
  splitter->addWidget(FPreview);
  // The strip cannot be dragged shut, and extra width goes to the preview.
  splitter->setCollapsible(0, false);
  splitter->setStretchFactor(1, 1);
  splitter->setSizes({kThumbnailStripWidth, 792 - kThumbnailStripWidth});

  auto* status = new QStatusBar(this);
  status->setObjectName("StatusBar1");
  status->setSizeGripEnabled(false);
  for (int i = 0; i < 7; ++i) {
    auto* panel = new QLabel(status);
    panel->setObjectName(QString("StatusPanel%1").arg(i));
    panel->setFixedWidth(kPanelWidths[i]);
    status->addWidget(panel);
    FPanels << panel;
  }

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolbar);
  layout->addWidget(splitter, 1);
  layout->addWidget(status);
}

// The printer's document name is the only place the title is kept; exported files take it from
// there through Title.
void TPrintPreviewFrm::SetTitle(const QString& title) { FPrinter.setDocName(title); }
QString TPrintPreviewFrm::Title() const { return FPrinter.docName(); }

namespace {

// Qt gives points rounded to whole ones; millimetres keep the paper's own size (A4 is
// 595.28 × 841.89 points).
QRectF PointsOf(const QRectF& millimetres) {
  // An inch is 72 points or 25.4 mm, so 210 mm × 72 / 25.4 gives 595.28 points.
  constexpr double kPointsPerMm = 72.0 / 25.4;
  return QRectF(millimetres.topLeft() * kPointsPerMm, millimetres.size() * kPointsPerMm);
}

}  // namespace

// The full rectangle already respects the orientation, so width and height are swapped for
// landscape.
QSizeF TPrintPreviewFrm::PageSizePoints() const {
  return PointsOf(FPrinter.pageLayout().fullRect(QPageLayout::Millimeter)).size();
}

// Changes the printer's layout only; the pages stay as they are until RegeneratePages runs.
void TPrintPreviewFrm::SetLandscape(bool landscape) {
  FPrinter.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

bool TPrintPreviewFrm::Landscape() const {
  return FPrinter.pageLayout().orientation() == QPageLayout::Landscape;
}

// Stores the pages without drawing them. RegeneratePages draws after its callback; a call at any
// other time shows nothing new until the next redraw.
void TPrintPreviewFrm::SetDocument(const QStringList& lines, const TReportPages& pages) {
  FDocument.lines = lines;
  FDocument.pages = pages;
  FDocument.frame = FPageBoundsAfterMargin;
}

// The guard keeps the method from entering itself, for example when the callback opens a window
// and closing it activates this dialog again.
void TPrintPreviewFrm::RegeneratePages() {
  if (FGenerating) return;
  FGenerating = true;
  // Measured before the callback, so that pages are made for the paper set now and SetDocument has
  // a current frame to store.
  FPageBoundsAfterMargin = PointsOf(FPrinter.pageLayout().paintRect(QPageLayout::Millimeter));
  FDocument.frame = FPageBoundsAfterMargin;
  try {
    if (GeneratePagesCallback) GeneratePagesCallback(*this);
  } catch (const std::exception&) {
    // The preview keeps whatever pages were made.
  }
  // Reached after a caught exception too, so one failed run does not block the next.
  FGenerating = false;
  RenderThumbnails();
  // The document may have become shorter: page 5 of what are now 3 pages becomes page 3, and
  // without pages the range shrinks to 0.
  SetCurrentPage(std::clamp(FCurrentPage, PageCount() > 0 ? 1 : 0, PageCount()));
  PageChanged();
  // SetCurrentPage returns without drawing when the number is unchanged, yet the page's content
  // may be new.
  RenderCurrentPage();
}

void TPrintPreviewFrm::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  RegeneratePages();
}

void TPrintPreviewFrm::changeEvent(QEvent* event) {
  QDialog::changeEvent(event);
  // Edits made in the text view meanwhile are shown at every activation.
  if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
    RegeneratePages();
}

void TPrintPreviewFrm::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  // A fixed zoom does not depend on the window's size, so the costly redraw is left out for it.
  if (FZoomState != ZoomState::Other) ZoomChanged();
}

// Clamps the number to the existing pages, or to 0 when there are none, and brings strip, buttons
// and picture into line with it.
void TPrintPreviewFrm::SetCurrentPage(int page) {
  const int count = PageCount();
  page = count == 0 ? 0 : std::clamp(page, 1, count);
  // With no pages this compares 0 with row -1, so the empty state also counts as unchanged.
  if (page == FCurrentPage && FThumbnails->currentRow() == page - 1) {
    PageChanged();
    return;
  }
  // Set before the row is moved: the row's signal calls back at once and must find the new page
  // already current.
  FCurrentPage = page;
  if (FThumbnails->currentRow() != page - 1) FThumbnails->setCurrentRow(page - 1);
  PageChanged();
  RenderCurrentPage();
}

// Updates text and buttons but draws nothing. At page 0 of 0 each comparison is false, so all of
// these actions are disabled.
void TPrintPreviewFrm::PageChanged() {
  FPanels[0]->setText(Q(PageOfPagesText(FCurrentPage, PageCount())));
  Action("FirstPageBtn")->setEnabled(FCurrentPage > 1);
  Action("PriorPageBtn")->setEnabled(FCurrentPage > 1);
  Action("NextPageBtn")->setEnabled(FCurrentPage < PageCount());
  Action("LastPageBtn")->setEnabled(FCurrentPage < PageCount());
  const bool page = FCurrentPage > 0;
  Action("ExportPage")->setEnabled(page);
  Action("CopyPage")->setEnabled(page);
  Action("PrintBtn")->setEnabled(page);
}

// The value lasts only while the state is Other; in a fitted state ZoomChanged replaces it at
// once. Callers leaving such a state therefore set Other first.
void TPrintPreviewFrm::SetZoom(int percent) {
  FZoom = std::clamp(percent, kMinZoom, kMaxZoom);
  ZoomChanged();
}

void TPrintPreviewFrm::SetZoomMode(ZoomState state) {
  FZoomState = state;
  ZoomChanged();
}

// Goes round from 100 % to page width, page height, whole page and back to 100 %. Any other fixed
// zoom returns to 100 % first. The hints in ZoomChanged name the next step and must follow this
// order.
void TPrintPreviewFrm::ZoomButtonClick() {
  switch (FZoomState) {
    case ZoomState::Other:
      if (FZoom == 100) SetZoomMode(ZoomState::ToWidth);
      else SetZoom(100);
      break;
    case ZoomState::ToWidth: SetZoomMode(ZoomState::ToHeight); break;
    case ZoomState::ToHeight: SetZoomMode(ZoomState::ToFit); break;
    case ZoomState::ToFit:
      FZoomState = ZoomState::Other;
      SetZoom(100);
      break;
  }
}

void TPrintPreviewFrm::ZoomIn() {
  // Read before the state changes, so that stepping starts from the fitted percentage on screen.
  // ZoomOut does the same.
  const int zoom = EffectiveZoom();
  FZoomState = ZoomState::Other;
  SetZoom(zoom + kZoomStep);
}

void TPrintPreviewFrm::ZoomOut() {
  const int zoom = EffectiveZoom();
  FZoomState = ZoomState::Other;
  SetZoom(zoom - kZoomStep);
}

// For a page of 800 × 1100 pixels in a room of 600 × 500, width gives 75 and height 45; the whole
// page takes the smaller, 45. Rounding down keeps the page from outgrowing the room, and the
// result is then clamped to the zoom limits.
int TPrintPreviewFrm::EffectiveZoom() const {
  if (FZoomState == ZoomState::Other) return FZoom;
  const QSizeF page = PageSizePoints() * ScreenPixelsPerPoint(this);
  // Leaves 8 pixels free in each direction, so the fitted page does not touch the edges.
  const QSize room = FPreview->viewport()->size() - QSize(8, 8);
  // With no measurable page or room the last zoom is kept, which also avoids dividing by zero.
  if (page.isEmpty() || room.isEmpty()) return FZoom;
  const double toWidth = room.width() / page.width();
  const double toHeight = room.height() / page.height();
  double factor = toWidth;
  if (FZoomState == ZoomState::ToHeight) factor = toHeight;
  if (FZoomState == ZoomState::ToFit) factor = std::min(toWidth, toHeight);
  return std::clamp(static_cast<int>(std::floor(factor * 100)), kMinZoom, kMaxZoom);
}

// Has to run after each change of zoom, state or window size. In a fitted state it stores the
// computed percentage in FZoom, which the drawing and the buttons' limits then use.
void TPrintPreviewFrm::ZoomChanged() {
  if (FZoomState != ZoomState::Other) FZoom = EffectiveZoom();
  FPanels[1]->setText("%" + QString::number(FZoom));
  Action("ZoomOutBtn")->setEnabled(FZoom > kMinZoom);
  Action("ZoomInBtn")->setEnabled(FZoom < kMaxZoom);
  QString hint;
  QAction* checked = nullptr;
  switch (FZoomState) {
    case ZoomState::ToWidth:
      checked = Action("ZoomPageWidth");
      hint = QTr("msgZoomToPageHeight", "Dopasowanie do wysokości strony");
      break;
    case ZoomState::ToHeight:
      checked = Action("ZoomPageHeight");
      hint = QTr("msgZoomToWholePage", "Dopasowanie do całej strony");
      break;
    case ZoomState::ToFit:
      checked = Action("ZoomWholePage");
      hint = QTr("msgZoomActualSize", "Rozmiar oryginalny");
      break;
    case ZoomState::Other:
      if (FZoom == 100) {
        checked = Action("ZoomActualSize");
        hint = QTr("msgZoomToPageWidth", "Dopasowanie do szerokości strony");
      } else {
        hint = QTr("msgZoomActualSize", "Rozmiar oryginalny");
      }
      break;
  }
  // Also repairs the tick that a click on an already ticked entry removes. Setting the tick from
  // code does not emit triggered, so the zoom handlers do not run again.
  for (QAction* action : FZoomGroup->actions()) action->setChecked(action == checked);
  Action("ZoomBtn")->setToolTip(hint);
  RenderCurrentPage();
}

void TPrintPreviewFrm::RenderCurrentPage() {
  if (!FPageImage) return;
  // Without a page the old picture is removed and the label shrinks to nothing.
  if (FCurrentPage == 0) {
    FPageImage->setPixmap(QPixmap());
    FPageImage->resize(0, 0);
    return;
  }
  // The page is drawn afresh for the zoom instead of scaling a picture, so text stays sharp: at 96
  // dots per inch and 150 % it is drawn at 144.
  const double dpi = ScreenPixelsPerPoint(this) * 72.0 * FZoom / 100.0;
  const QImage image = ReportPageImage(FDocument, FCurrentPage - 1, dpi);
  FPageImage->setPixmap(QPixmap::fromImage(image));
  FPageImage->resize(image.size());
}

void TPrintPreviewFrm::RenderThumbnails() {
  // Clearing and refilling the list changes its current row, and without the blocker each change
  // would reach SetCurrentPage in the middle of the rebuild.
  const QSignalBlocker quiet(FThumbnails);
  FThumbnails->clear();
  const double dpi = ScreenPixelsPerPoint(this) * 72.0 * FThumbnailZoom / 100.0;
  QSize largest;
  for (int i = 0; i < PageCount(); ++i) {
    const QImage image = ReportPageImage(FDocument, i, dpi);
    largest = largest.expandedTo(image.size());
    auto* item = new QListWidgetItem(QIcon(QPixmap::fromImage(image)), QString::number(i + 1));
    item->setTextAlignment(Qt::AlignHCenter);
    FThumbnails->addItem(item);
  }
  // The list has one icon size for all items, so it takes the greatest width and height; a smaller
  // size would shrink the larger pages.
  FThumbnails->setIconSize(largest);
  if (FCurrentPage > 0) FThumbnails->setCurrentRow(FCurrentPage - 1);
  Action("ThumbnailsSmaller")->setEnabled(FThumbnailZoom > 1);
}

// Kept at 1 or more, as a size of 0 would leave nothing to draw. Each step draws the whole strip
// again.
void TPrintPreviewFrm::SetThumbnailZoom(int percent) {
  FThumbnailZoom = std::max(1, percent);
  RenderThumbnails();
}

void TPrintPreviewFrm::PrinterSetupClick() {
  QPageSetupDialog dialog(&FPrinter, this);
  dialog.setObjectName("PrinterSetupDialog1");
  if (dialog.exec() != QDialog::Accepted) return;
  // Set again in case the dialog replaced the layout, and before RegeneratePages measures it.
  FPrinter.setFullPage(true);
  RegeneratePages();
}

void TPrintPreviewFrm::PrintClick() {
  QPrintDialog dialog(&FPrinter, this);
  dialog.setObjectName("PrintDialog1");
  dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
  // The lower bound of 1 keeps the dialog's range valid even without pages.
  dialog.setMinMax(1, std::max(1, PageCount()));
  dialog.setFromTo(1, std::max(1, PageCount()));
  dialog.setPrintRange(QAbstractPrintDialog::AllPages);
  if (dialog.exec() != QDialog::Accepted) return;
  // All pages are the default; only an explicit range or the current page narrows it.
  int from = 1;
  int to = PageCount();
  if (FPrinter.printRange() == QPrinter::PageRange) {
    from = FPrinter.fromPage();
    to = FPrinter.toPage();
  } else if (FPrinter.printRange() == QPrinter::CurrentPage) {
    // Taken before the pages are made again, because that may move FCurrentPage.
    from = to = FCurrentPage;
  }
  FPrinter.setFullPage(true);
  // The paper may have changed in the dialog: the pages are laid out for it.
  RegeneratePages();
  // The range was chosen for the old layout. If 4 to 9 was asked for and 6 pages remain,
  // PrintPages prints 4 to 6.
  PrintPages(FPrinter, from, to);
}

// Cuts the range to the existing pages and returns without starting a job when nothing is left or
// the printer cannot be opened.
void TPrintPreviewFrm::PrintPages(QPrinter& printer, int from, int to) const {
  from = std::max(1, from);
  to = std::min(PageCount(), to);
  if (from > to) return;
  printer.setFullPage(true);
  QPainter painter;
  if (!painter.begin(&printer)) return;
  // Printer dots per point: 600 dots per inch give 8.33. PaintReportPage receives it as its scale.
  const double perPoint = printer.resolution() / 72.0;
  for (int page = from; page <= to; ++page) {
    // Beginning to paint opens the first sheet, so a new one is asked for only between pages;
    // otherwise the job would start with a blank sheet.
    if (page > from) printer.newPage();
    PaintReportPage(painter, FDocument, page - 1, perPoint);
  }
  painter.end();
}

QStringList TPrintPreviewFrm::ExportFilters() {
  // No Enhanced Metafiles: Qt writes none on any platform, so the vector formats it has are
  // offered instead.
  QStringList filters{"PDF (*.pdf)"};
#ifdef KELVANO_HAVE_QT_SVG
  filters << "SVG (*.svg)";
#endif
  filters << "PNG (*.png)";
  return filters;
}

// The file's suffix, in any letter case, selects the format. No current page, an unknown suffix
// and a failed write all throw, so returning normally means that the file exists.
void TPrintPreviewFrm::ExportPage(const QString& path) const {
  const int index = FCurrentPage - 1;
  if (index < 0) throw std::runtime_error(S(path) + ": no page to export");
  const TReportPageLayout& layout = FDocument.pages.layout;
  const QString suffix = QFileInfo(path).suffix().toLower();
  bool written = false;
  if (suffix == "pdf") {
    QPdfWriter writer(path);
    writer.setTitle(Title());
    writer.setCreator("Kelvano");
    writer.setResolution(1200);
    // The size comes from the document's own layout, not the printer's present paper. Portrait
    // leaves width and height unswapped, and the empty margins let the drawing cover the whole
    // sheet.
    writer.setPageLayout(QPageLayout(QPageSize(QSizeF(layout.pageWidth, layout.pageHeight),
                                               QPageSize::Point),
                                     QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (painter.begin(&writer)) {
      // 1200 dots per inch make 16.67 units per point, which places lines and text finely.
      PaintReportPage(painter, FDocument, index, writer.resolution() / 72.0);
      written = painter.end();
    }
#ifdef KELVANO_HAVE_QT_SVG
  } else if (suffix == "svg") {
    QSvgGenerator generator;
    generator.setFileName(path);
    generator.setTitle(Title());
    // At 72 dots per inch one unit is one point, hence the scale of 1.0 below. The size must be
    // whole numbers and is rounded up, while the view box keeps the exact measures.
    generator.setResolution(72);
    generator.setSize(QSize(static_cast<int>(std::ceil(layout.pageWidth)),
                            static_cast<int>(std::ceil(layout.pageHeight))));
    generator.setViewBox(QRectF(0, 0, layout.pageWidth, layout.pageHeight));
    QPainter painter;
    if (painter.begin(&generator)) {
      // SVG has no paper of its own; without this fill the page would be transparent.
      painter.fillRect(QRectF(0, 0, layout.pageWidth, layout.pageHeight), Qt::white);
      PaintReportPage(painter, FDocument, index, 1.0);
      written = painter.end();
    }
#endif
  } else if (suffix == "png") {
    // An A4 page becomes about 2480 × 3508 pixels.
    written = ReportPageImage(FDocument, index, kPngDotsPerInch).save(path, "PNG");
  } else {
    throw std::runtime_error(S(path) + ": a page is exported as .pdf, .svg or .png");
  }
  if (!written || !QFileInfo(path).isFile())
    throw std::runtime_error(S(path) + ": the page could not be written");
}

void TPrintPreviewFrm::ExportPageClick() {
  if (FCurrentPage == 0) return;
  QFileDialog dialog(this, QTr("msgSavePageAs", "Zapisz stronę jako"));
  dialog.setObjectName("SavePictureDialog1");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  const QStringList filters = ExportFilters();
  dialog.setNameFilters(filters);
  dialog.setDefaultSuffix("pdf");
  // Keeps the suffix added to a bare name in step with the chosen format, because ExportPage goes
  // by the suffix alone. "PNG (*.png)" is cut to "png)" and then to "png".
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString& filter) {
    dialog.setDefaultSuffix(filter.section("*.", 1).section(')', 0, 0));
  });
  QString path;
  // A hook takes the place of running the dialog; an empty path from it counts as cancelled.
  if (FileDialogHook) {
    path = FileDialogHook(dialog);
  } else if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    path = dialog.selectedFiles().first();
  }
  if (path.isEmpty()) return;
  // Failures become a message here, since an exception must not travel out of a slot into Qt's
  // event loop.
  try {
    ExportPage(path);
  } catch (const std::exception& e) {
    const_cast<TPrintPreviewFrm*>(this)->Message(Q(e.what()));
  }
}

// Copies a picture, about 1240 × 1754 pixels for A4, and leaves the clipboard untouched when there
// is no page.
void TPrintPreviewFrm::CopyPageToClipboard() const {
  if (FCurrentPage == 0) return;
  QApplication::clipboard()->setImage(
      ReportPageImage(FDocument, FCurrentPage - 1, kClipboardDotsPerInch));
}

// An index outside the panels gives an empty string.
QString TPrintPreviewFrm::StatusText(int panel) const {
  return panel >= 0 && panel < FPanels.size() ? FPanels[panel]->text() : QString();
}

// With a hook set, no modal box opens and the text goes to the hook instead.
void TPrintPreviewFrm::Message(const QString& text) {
  if (MessageHook) MessageHook(text);
  else ShowWarning(this, text);
}

}  // namespace kelvano::shell

// The print preview of a text-style report: the pages of the report page generator
// (services/report_pages.h) shown with thumbnails and zoom, printed as a page range, a page
// exported as PDF, SVG or PNG or copied to the clipboard as a picture.
#pragma once

#include <QDialog>
#include <QPrinter>

#include <functional>

#include "shell/report_page_painter.h"

class QAction;
class QActionGroup;
class QFileDialog;
class QLabel;
class QListWidget;
class QMenu;
class QScrollArea;
class QToolButton;

namespace kelvano::shell {

class TPrintPreviewFrm : public QDialog {
  Q_OBJECT

 public:
  enum class ZoomState { Other, ToWidth, ToHeight, ToFit };
  static constexpr int kMinZoom = 10;
  static constexpr int kMaxZoom = 400;
  static constexpr int kZoomStep = 10;

  explicit TPrintPreviewFrm(QWidget* parent = nullptr);
  ~TPrintPreviewFrm() override;

  // The page generator, set by the main window before each showing: lays the report out on
  // the preview's pages (SetDocument) for the paper of PageSizePoints.
  std::function<void(TPrintPreviewFrm& preview)> GeneratePagesCallback;

  // The print job's title (the raw file's name).
  void SetTitle(const QString& title);
  QString Title() const;
  // The paper of the printer in points (width × height: landscape when wider).
  QSizeF PageSizePoints() const;
  // The page bounds inside the printer's margins, in points from the paper's corner.
  QRectF PageBoundsAfterMargin() const { return FPageBoundsAfterMargin; }
  void SetLandscape(bool landscape);
  bool Landscape() const;

  // The pages made by the generator: `lines` laid out as `pages` says.
  void SetDocument(const QStringList& lines, const TReportPages& pages);
  const ReportPageSet& Document() const { return FDocument; }
  // Runs the generator again (it reads the text view anew); an error inside it leaves the
  // pages made so far.
  void RegeneratePages();

  int PageCount() const { return FDocument.PageCount(); }
  int CurrentPage() const { return FCurrentPage; }  // from 1; 0 without pages
  void SetCurrentPage(int page);

  int Zoom() const { return FZoom; }
  ZoomState ZoomMode() const { return FZoomState; }
  void SetZoom(int percent);
  void SetZoomMode(ZoomState state);
  // The zoom button: 100 % → page width → page height → whole page → 100 %.
  void ZoomButtonClick();
  void ZoomIn();
  void ZoomOut();
  int ThumbnailZoom() const { return FThumbnailZoom; }
  void SetThumbnailZoom(int percent);

  void PrinterSetupClick();
  void PrintClick();
  // Prints pages `from`..`to` (from 1) on `printer`.
  void PrintPages(QPrinter& printer, int from, int to) const;
  // Saves the current page as PDF, SVG or PNG (by the extension); throws naming the file.
  void ExportPage(const QString& path) const;
  void ExportPageClick();
  void CopyPageToClipboard() const;
  // The file types of "Eksportuj stronę...".
  static QStringList ExportFilters();

  QString StatusText(int panel) const;
  QAction* Action(const QString& name) const;
  QMenu* ZoomMenu() const { return FZoomMenu; }
  QMenu* PageMenu() const { return FPageMenu; }
  QMenu* ThumbnailMenu() const { return FThumbnailMenu; }
  QListWidget* ThumbnailPreview() const { return FThumbnails; }

  // Tests: the save dialog's answer instead of showing it; messages instead of boxes.
  std::function<QString(QFileDialog& dialog)> FileDialogHook;
  std::function<void(const QString& text)> MessageHook;

 protected:
  void showEvent(QShowEvent* event) override;
  void changeEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QAction* AddAction(const char* name, const QString& hint);
  void BuildWindow();
  void PageChanged();
  void ZoomChanged();
  int EffectiveZoom() const;
  void RenderCurrentPage();
  void RenderThumbnails();
  void Message(const QString& text);

  QPrinter FPrinter;
  QRectF FPageBoundsAfterMargin;
  ReportPageSet FDocument;
  int FCurrentPage = 0;
  int FZoom = 100;
  ZoomState FZoomState = ZoomState::Other;
  int FThumbnailZoom = 15;
  bool FGenerating = false;

  QMap<QString, QAction*> FActions;
  QToolButton* FZoomButton = nullptr;
  QMenu* FZoomMenu = nullptr;
  QActionGroup* FZoomGroup = nullptr;
  QMenu* FPageMenu = nullptr;
  QMenu* FThumbnailMenu = nullptr;
  QListWidget* FThumbnails = nullptr;
  QScrollArea* FPreview = nullptr;
  QLabel* FPageImage = nullptr;
  QList<QLabel*> FPanels;
};

}  // namespace kelvano::shell

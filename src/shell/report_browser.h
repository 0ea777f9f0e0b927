// The HTML view of the report: a browser engine (Qt WebEngine) showing the page file written
// for it, as a web browser shows it. The engine reads, lays out and paints the page in its own
// processes, so a large report never holds up the window. Every command that asks the page
// something (find, text, printing) answers through a callback.
#pragma once

#include <QPageLayout>
#include <QWebEngineView>

#include <functional>
#include <memory>

class QPrinter;
class QWebEngineProfile;

namespace kelvano::shell {

// What the browser engine needs before the QApplication is made (shared OpenGL contexts).
void PrepareBrowserEngine();

class ReportBrowser : public QWebEngineView {
  Q_OBJECT
  // The page and anchor last asked for (the engine's own url() follows a little later and
  // keeps no anchor reached by a jump).
  Q_PROPERTY(QUrl url READ ShownUrl)

 public:
  explicit ReportBrowser(QWidget* parent = nullptr);
  ~ReportBrowser() override;

  // Loads the page file `path` afresh (it may have been rewritten since it was last shown)
  // and then shows `anchor` ("#" + a name written as <a name="...">, or empty for the top).
  // PageShown tells when it is on screen.
  void ShowPage(const QString& path, const QString& anchor);
  // Scrolls the page shown to the anchor `name` (without "#"); `done` (may be empty) learns
  // whether the page holds it.
  void JumpToAnchor(const QString& name, std::function<void(bool found)> done = {});
  // Whether a page is being loaded (a jump asked meanwhile waits for it).
  bool IsLoading() const { return FLoading; }
  // The page file last shown with the anchor last jumped to ("file:///...#name").
  QUrl ShownUrl() const { return FShownUrl; }

  // The next match of `text` (`backward`: the one before), highlighted and scrolled into
  // view; after the last match the first comes again. `done` (may be empty) learns how many
  // matches the page holds and which one (from 1) is highlighted.
  void Find(const QString& text, bool matchCase, bool backward,
            std::function<void(int matches, int activeMatch)> done = {});
  void CopySelection();
  void SelectAllText();
  // Reads the page file again, keeping the place shown.
  void Refresh();
  // The text of the page as the engine shows it.
  void PageText(std::function<void(const QString& text)> done) const;

  // Prints the page on `printer` (kept until the job ends), once a page being loaded is in.
  // A printer that prints to a PDF file gets the engine's own PDF, whose text can be
  // searched and copied. One job at a time: another one meanwhile is refused (done(false)).
  void Print(std::shared_ptr<QPrinter> printer, std::function<void(bool ok)> done = {});
  // Writes the page as a PDF file with `layout` (A4 portrait with 10 mm margins when
  // invalid), once a page being loaded is in; `done` (may be empty) learns whether the file
  // was written.
  void PrintToPdf(const QString& path, std::function<void(bool ok)> done = {},
                  const QPageLayout& layout = QPageLayout());

 signals:
  // A ShowPage ended: the page is loaded (ok) and scrolled to its anchor, or it failed (the
  // file could not be read, or the engine gave up on it, e.g. out of memory on a huge page).
  void PageShown(bool ok);

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dragMoveEvent(QDragMoveEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void LoadFinished(bool ok);
  void PdfPrintingFinished(const QString& path, bool ok);
  void StartPrint(std::shared_ptr<QPrinter> printer, std::function<void(bool)> done);
  void StartPrintToPdf(const QString& path, std::function<void(bool)> done,
                       const QPageLayout& layout);
  bool JobUnderWay() const { return FPrinter || !FPdfPath.isEmpty() || FJobAfterLoad; }

  QWebEngineProfile* FProfile;
  bool FLoading = false;
  QString FPendingAnchor;
  QUrl FShownUrl;
  std::function<void(bool)> FPdfDone;
  QString FPdfPath;
  std::shared_ptr<QPrinter> FPrinter;
  std::function<void(bool)> FPrintDone;
  // A print job asked for while a page loads; it starts (or fails) with the page.
  std::function<void(bool loaded)> FJobAfterLoad;
};

}  // namespace kelvano::shell

// The HTML view of the report: a browser engine (Qt WebEngine) showing the page file written
// for it, as a web browser shows it. The engine reads, lays out and paints the page in its own
// processes, so a large report never holds up the window. Every command that asks the page
// something (find, text, printing) answers through a callback.
//
// A large page (more than about 3000 lines in its body) is shown in parts: the engine gets a
// window of the report, its head and one slice of its body (see report_slices.h), with links
// to the other parts above and below. The page file stays whole. Jumping to an anchor loads the
// part that holds it; find goes through the whole report, from part to part; select all
// selects the whole report (the part shown is highlighted, and copying then gives the whole
// report); printing prints the whole report, a part at a time, into one document.
#pragma once

#include <QPageLayout>
#include <QPointer>
#include <QWebEngineView>

#include <functional>
#include <memory>
#include <vector>

class QPrinter;
class QProgressDialog;
class QTemporaryDir;
class QThread;
class QWebEngineProfile;

namespace kelvano::shell {

struct ReportParts;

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

  // Body lines per part of a large page (for the next page shown; tests make it small).
  static constexpr int kDefaultLinesPerPart = 1000;
  void SetLinesPerPart(int lines) { FLinesPerPart = lines; }
  // How many parts the page shown has (1: it is shown whole) and which one is on screen.
  int PartCount() const;
  int CurrentPart() const { return FPart; }
  // Shows part `index` of the page from its top.
  void ShowPart(int index, std::function<void(bool ok)> done = {});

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
  // matches the page holds and which one (from 1) is highlighted (in a page shown in parts:
  // in the whole report, as far as the parts' text tells).
  void Find(const QString& text, bool matchCase, bool backward,
            std::function<void(int matches, int activeMatch)> done = {});
  // Copies the selection; after SelectAllText, the whole report (its text and its HTML).
  void CopySelection();
  void SelectAllText();
  // Reads the page file again, keeping the place shown.
  void Refresh();
  // The text of the page (of the part shown) as the engine shows it.
  void PageText(std::function<void(const QString& text)> done) const;

  // Prints the page on `printer` (kept until the job ends), once a page being loaded is in.
  // A printer that prints to a PDF file gets the engine's own PDF, whose text can be
  // searched and copied. One job at a time: another one meanwhile is refused (done(false)).
  // A page shown in parts is printed whole, a part at a time, with a progress window that
  // can cancel it (done(false)).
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
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void PartsMade(int generation, std::shared_ptr<ReportParts> parts, const QUrl& whole);
  // Runs `work` in a thread of its own, then `then` here.
  void RunWorker(std::function<void()> work, std::function<void()> then);
  // Makes the index of the parts shown (their text and anchors) in a worker.
  void IndexParts();
  // Whether `work` has to wait for the parts' index (it is then done once the index is in).
  bool WaitingForIndex(std::function<void()> work);
  void LoadPart(int index, std::function<void(bool)> done);
  // `work` once the load under way ends (after what already waits for it).
  void AfterLoad(std::function<void(bool)> work);
  void FindInParts(const QString& text, bool matchCase, bool backward,
                   std::function<void(int, int)> done);
  void EngineFind(const QString& text, bool matchCase, bool backward,
                  std::function<void(int, int)> done);
  void PrintParts(std::shared_ptr<QPrinter> printer, const QString& pdfPath,
                  const QPageLayout& layout, std::function<void(bool)> done);
  void PrintedParts(bool ok, const QByteArray& pdf);
  bool Sliced() const;
  void LoadUrl(const QUrl& url);
  void LoadFinished(bool ok);
  void PdfPrintingFinished(const QString& path, bool ok);
  void StartPrint(std::shared_ptr<QPrinter> printer, std::function<void(bool)> done);
  void StartPrintToPdf(const QString& path, std::function<void(bool)> done,
                       const QPageLayout& layout);
  bool JobUnderWay() const {
    return FPrinter || !FPdfPath.isEmpty() || FJobAfterLoad || FPartsPrint;
  }

  QWebEngineProfile* FProfile;
  bool FLoading = false;
  // The load under way is a ShowPage's (it ends with PageShown).
  bool FShowingPage = false;
  QString FPendingAnchor;
  QUrl FShownUrl;
  // The page file or part last given to the engine (empty: whatever load ends next), and
  // whether the load under way has been given to it yet.
  QUrl FRequestedUrl;
  bool FLoadIssued = false;
  bool FRequestStarted = false;
  int FLoadRetries = 0;
  std::function<void(bool)> FPdfDone;
  QString FPdfPath;
  std::shared_ptr<QPrinter> FPrinter;
  std::function<void(bool)> FPrintDone;
  // A print job asked for while a page loads; it starts (or fails) with the page.
  std::function<void(bool loaded)> FJobAfterLoad;

  // The page in parts (null while none is shown in parts), made in a worker thread.
  int FLinesPerPart = kDefaultLinesPerPart;
  std::shared_ptr<ReportParts> FParts;
  std::vector<std::function<void()>> FAfterIndex;
  int FPart = 0;
  int FGeneration = 0;
  std::unique_ptr<QTemporaryDir> FPartFolder;
  std::vector<QThread*> FWorkers;
  // What the next end of a load goes on with (a part loaded for a jump or a find).
  std::function<void(bool)> FAfterPartLoad;
  // The last find in the part shown: its text and the engine's answer.
  QString FFindText;
  bool FFindMatchCase = false;
  int FFindPart = -1;
  int FFindMatches = 0;
  int FFindActive = 0;
  // Select all asked for the whole report.
  bool FWholeReportSelected = false;
  QPointer<QObject> FKeyWatched;
  // A whole print of a page in parts.
  QObject* FPartsPrint = nullptr;
  QPointer<QProgressDialog> FPrintProgress;
  std::shared_ptr<QPrinter> FPartsPrinter;
  QString FPartsPdfPath;
  std::function<void(bool)> FPartsPrintDone;
};

}  // namespace kelvano::shell

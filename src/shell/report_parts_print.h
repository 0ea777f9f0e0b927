// Prints a report shown in parts whole: each part's page is loaded into a page of the browser
// engine that is never shown and printed to PDF, one after the other, so the engine never holds
// more than one part; the parts' documents are then joined into one (in a worker thread).
// On a printer that is not a PDF file the joined document's pages are painted one at a time
// between events, so the window stays responsive throughout.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QPageLayout>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <vector>

class QEventLoop;
class QPrinter;
class QThread;
class QWebEnginePage;
class QWebEngineProfile;

namespace kelvano::shell {

class ReportPartsPrint : public QObject {
  Q_OBJECT

 public:
  ReportPartsPrint(QWebEngineProfile* profile, std::vector<QUrl> parts, const QPageLayout& layout,
                   const QString& title, QObject* parent = nullptr);
  ~ReportPartsPrint() override;

  void Start();
  // Stops the job; Finished(false) follows.
  void Cancel();

  // Paints the pages of the PDF document `pdf` on `printer`, a page between events; `done`
  // learns whether all were painted. The returned object (owned by `parent`) can be deleted
  // to stop.
  static QObject* PaintPdfOnPrinter(const QByteArray& pdf, std::shared_ptr<QPrinter> printer,
                                    std::function<void(int page, int pages)> progress,
                                    std::function<void(bool ok)> done, QObject* parent);

 signals:
  // Parts printed so far (the joining counts as the last step).
  void Progress(int done, int total);
  // The whole report as one PDF document (empty when it failed or was cancelled).
  void Finished(bool ok, const QByteArray& pdf);

 private:
  void PrintNext();
  void Fail();

  QWebEnginePage* FPage;
  std::vector<QUrl> FParts;
  QPageLayout FLayout;
  QString FTitle;
  std::size_t FNext = 0;
  std::vector<QByteArray> FDocuments;
  QThread* FJoiner = nullptr;
  bool FEnded = false;
  // A part's PDF is being made by the engine (and who waits for it at the end).
  bool FPrinting = false;
  QEventLoop* FWaitingForPrint = nullptr;
};

}  // namespace kelvano::shell

/*
 * Prints the parts through a chain of asynchronous steps: PrintNext loads a part, the load signal
 * starts printToPdf, and its callback stores the PDF and calls PrintNext again, until no part is
 * left and a worker thread joins the documents. FEnded is the gate of the chain: whoever sets it
 * first decides the outcome, and later callbacks see it and return. PaintPdfOnPrinter stands apart
 * from that chain and paints a finished PDF through PdfPainting, which deletes itself at the end.
 */
#include "shell/report_parts_print.h"

#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QPrinter>
#include <QThread>
#include <QTimer>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>

#include "shell/pdf_join.h"

namespace kelvano::shell {

ReportPartsPrint::ReportPartsPrint(QWebEngineProfile* profile, std::vector<QUrl> parts,
                                   const QPageLayout& layout, const QString& title, QObject* parent)
    : QObject(parent),
      FPage(new QWebEnginePage(profile, this)),
      FParts(std::move(parts)),
      FLayout(layout),
      FTitle(title) {
  connect(FPage, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    if (FEnded) return;
    if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
      Fail();
    } else if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) {
      FPrinting = true;
      FPage->printToPdf(
          [this, guard = QPointer<ReportPartsPrint>(this)](const QByteArray& pdf) {
            // The guard is empty once the object is gone. The print is marked as over and a
            // waiting destructor released before FEnded is looked at, because that destructor has
            // already set FEnded and would otherwise wait for its timer.
            if (!guard) return;
            FPrinting = false;
            if (FWaitingForPrint) FWaitingForPrint->quit();
            if (FEnded) return;
            if (pdf.isEmpty()) {
              Fail();
              return;
            }
            FDocuments.push_back(pdf);
            ++FNext;
            emit Progress(static_cast<int>(FNext), static_cast<int>(FParts.size()) + 1);
            PrintNext();
          },
          FLayout);
    }
  });
  connect(FPage, &QWebEnginePage::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
            if (status != QWebEnginePage::NormalTerminationStatus) Fail();
          });
}

ReportPartsPrint::~ReportPartsPrint() {
  // Set first, so that callbacks run by the event loop below can end the wait but start no further
  // part and emit nothing.
  FEnded = true;
  // A part being printed is finished first (for a few seconds at most): the engine must not
  // lose its page under a PDF job.
  if (FPrinting) {
    QEventLoop wait;
    FWaitingForPrint = &wait;
    QTimer::singleShot(10000, &wait, &QEventLoop::quit);
    wait.exec();
    FWaitingForPrint = nullptr;
  }
  if (FJoiner) FJoiner->wait();
}

void ReportPartsPrint::Start() {
  // With three parts the total is 4: 0 of 4 here, 1 to 3 as the parts are printed, and 4 of 4 when
  // the joining ends.
  emit Progress(0, static_cast<int>(FParts.size()) + 1);
  PrintNext();
}

void ReportPartsPrint::Cancel() { Fail(); }

void ReportPartsPrint::Fail() {
  if (FEnded) return;
  FEnded = true;
  FPage->triggerAction(QWebEnginePage::Stop);
  emit Finished(false, QByteArray());
}

void ReportPartsPrint::PrintNext() {
  if (FNext < FParts.size()) {
    FPage->load(FParts[FNext]);
    return;
  }
  // All parts are printed: join them away from the window's thread.
  auto joined = std::make_shared<std::optional<QByteArray>>();
  // The worker holds its own documents and title and does not touch this object; the shared
  // pointer keeps the result alive for both lambdas.
  FJoiner = QThread::create([documents = std::move(FDocuments), title = FTitle, joined] {
    *joined = JoinPdfDocuments(documents, title);
  });
  FDocuments.clear();
  // With this object as context the handler runs in its thread after the worker has ended, so
  // reading the result needs no lock. A job cancelled meanwhile drops it.
  connect(FJoiner, &QThread::finished, this, [this, joined] {
    FJoiner->deleteLater();
    FJoiner = nullptr;
    if (FEnded) return;
    FEnded = true;
    emit Progress(static_cast<int>(FParts.size()) + 1, static_cast<int>(FParts.size()) + 1);
    if (*joined) emit Finished(true, **joined);
    else emit Finished(false, QByteArray());
  });
  FJoiner->start();
}

namespace {

// Paints a PDF document's pages on a printer, one page per turn of the event loop.
class PdfPainting : public QObject {
 public:
  PdfPainting(const QByteArray& pdf, std::shared_ptr<QPrinter> printer,
              std::function<void(int, int)> progress, std::function<void(bool)> done,
              QObject* parent)
      : QObject(parent),
        FBytes(pdf),
        FPrinter(std::move(printer)),
        FProgress(std::move(progress)),
        FDone(std::move(done)) {
    FBuffer.setData(FBytes);
    FBuffer.open(QIODevice::ReadOnly);
    FDocument.load(&FBuffer);
    if (FDocument.status() != QPdfDocument::Status::Ready || FDocument.pageCount() == 0 ||
        !FPainter.begin(FPrinter.get())) {
      // Reported on a later turn of the event loop, so `done` does not run before the caller has
      // the returned object.
      QTimer::singleShot(0, this, [this] { End(false); });
      return;
    }
    QTimer::singleShot(0, this, [this] { PaintNext(); });
  }
  ~PdfPainting() override {
    if (FPainter.isActive()) FPainter.end();
    // Deletion midway reports false. End has already taken the callback out, so after a normal end
    // nothing is called a second time.
    if (auto done = std::exchange(FDone, nullptr)) done(false);
  }

 private:
  void PaintNext() {
    // Beginning the painter opened the first page, so only the later ones ask the printer for a
    // new page.
    if (FPage > 0 && !FPrinter->newPage()) {
      End(false);
      return;
    }
    // At most 300 dots an inch: enough for a report's text, and a page's image stays small.
    const QRect target = FPainter.viewport();
    const QSizeF points = FDocument.pagePointSize(FPage);
    const double dpi = std::min(300, FPrinter->resolution());
    // At 300 dots an inch a page of 595 by 842 points becomes 2479 by 3508 pixels.
    const QSize pixels = (points * dpi / 72.0).toSize();
    const QImage image = FDocument.render(FPage, pixels);
    if (image.isNull()) {
      End(false);
      return;
    }
    const QSizeF fitted = QSizeF(image.size()).scaled(QSizeF(target.size()), Qt::KeepAspectRatio);
    FPainter.drawImage(QRectF(QPointF(target.topLeft()), fitted), image);
    ++FPage;
    if (FProgress) FProgress(FPage, FDocument.pageCount());
    if (FPage == FDocument.pageCount()) End(true);
    else QTimer::singleShot(0, this, [this] { PaintNext(); });
  }
  void End(bool ok) {
    if (FPainter.isActive()) FPainter.end();
    if (auto done = std::exchange(FDone, nullptr)) done(ok);
    deleteLater();
  }

  QByteArray FBytes;
  QBuffer FBuffer;
  QPdfDocument FDocument;
  std::shared_ptr<QPrinter> FPrinter;
  QPainter FPainter;
  std::function<void(int, int)> FProgress;
  std::function<void(bool)> FDone;
  int FPage = 0;
};

}  // namespace

QObject* ReportPartsPrint::PaintPdfOnPrinter(const QByteArray& pdf, std::shared_ptr<QPrinter> printer,
                                             std::function<void(int, int)> progress,
                                             std::function<void(bool)> done, QObject* parent) {
  return new PdfPainting(pdf, std::move(printer), std::move(progress), std::move(done), parent);
}

}  // namespace kelvano::shell

#include "shell/report_browser.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPrinter>
#include <QTimer>
#include <QWebEngineFindTextResult>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace kelvano::shell {

namespace {

// The report's own pages open in the view; a link to anything else (a web address in a
// template) opens in the desktop's browser.
class ReportPage : public QWebEnginePage {
 public:
  using QWebEnginePage::QWebEnginePage;

 protected:
  bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override {
    if (type == NavigationTypeLinkClicked && !url.isLocalFile()) {
      QDesktopServices::openUrl(url);
      return false;
    }
    return QWebEnginePage::acceptNavigationRequest(url, type, isMainFrame);
  }
};

// `text` as a JavaScript string literal.
QString ScriptString(const QString& text) {
  const QByteArray array = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(array.mid(1, array.size() - 2));
}

QPageLayout DefaultPdfLayout() {
  return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                     QPageLayout::Millimeter);
}

}  // namespace

void PrepareBrowserEngine() { QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts); }

ReportBrowser::ReportBrowser(QWidget* parent) : QWebEngineView(parent) {
  // A profile without storage: the report pages leave no cache or history on disk.
  FProfile = new QWebEngineProfile(this);
  setPage(new ReportPage(FProfile, this));
  settings()->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
  settings()->setAttribute(QWebEngineSettings::PluginsEnabled, false);
  // Files dropped on the report go to the window, which opens them.
  setAcceptDrops(false);
  // A load stopped by the next one (the page shown again before it was in) is no failure.
  connect(page(), &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
    if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus) LoadFinished(true);
    else if (info.status() == QWebEngineLoadingInfo::LoadFailedStatus) LoadFinished(false);
  });
  connect(this, &QWebEngineView::pdfPrintingFinished, this, &ReportBrowser::PdfPrintingFinished);
  connect(this, &QWebEngineView::printFinished, this, [this](bool ok) {
    FPrinter.reset();
    if (auto done = std::exchange(FPrintDone, nullptr)) done(ok);
  });
  // The engine's page process ended (out of memory on a huge page, or a crash): the load
  // under way fails instead of waiting for ever; the next page starts a new process.
  connect(this, &QWebEngineView::renderProcessTerminated, this,
          [this](QWebEnginePage::RenderProcessTerminationStatus status, int) {
            if (status == QWebEnginePage::NormalTerminationStatus) return;
            if (FLoading) LoadFinished(false);
            if (!FPdfPath.isEmpty()) PdfPrintingFinished(FPdfPath, false);
            if (FPrinter) {
              FPrinter.reset();
              if (auto done = std::exchange(FPrintDone, nullptr)) done(false);
            }
          });
}

ReportBrowser::~ReportBrowser() {
  // A print still being written is finished first (for a few seconds at most): the engine
  // must not lose its page under it. Nobody is told of the end: the window is going.
  FPdfDone = nullptr;
  FPrintDone = nullptr;
  FJobAfterLoad = nullptr;
  if (!FPdfPath.isEmpty() || FPrinter) {
    QEventLoop wait;
    connect(this, &QWebEngineView::pdfPrintingFinished, &wait, &QEventLoop::quit);
    connect(this, &QWebEngineView::printFinished, &wait, &QEventLoop::quit);
    connect(this, &QWebEngineView::renderProcessTerminated, &wait, &QEventLoop::quit);
    QTimer::singleShot(10000, &wait, &QEventLoop::quit);
    wait.exec();
  }
  // The page goes before its profile.
  delete page();
}

void ReportBrowser::ShowPage(const QString& path, const QString& anchor) {
  FPendingAnchor = anchor.startsWith('#') ? anchor.mid(1) : QString();
  FLoading = true;
  // Without its anchor, so that the engine always reads the file again (a change of anchor
  // alone would only scroll the old page).
  const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
  FShownUrl = url;
  if (!FPendingAnchor.isEmpty()) FShownUrl.setFragment(FPendingAnchor);
  load(url);
}

void ReportBrowser::LoadFinished(bool ok) {
  if (!FLoading) return;  // a link followed inside the page
  FLoading = false;
  if (auto job = std::exchange(FJobAfterLoad, nullptr)) job(ok);
  const QString anchor = std::exchange(FPendingAnchor, QString());
  if (!ok || anchor.isEmpty()) {
    emit PageShown(ok);
    return;
  }
  JumpToAnchor(anchor, [this](bool) { emit PageShown(true); });
}

void ReportBrowser::JumpToAnchor(const QString& name, std::function<void(bool)> done) {
  FShownUrl.setFragment(name.isEmpty() ? QString() : name);
  if (FLoading) {
    // The page that is coming is the one to scroll.
    FPendingAnchor = name;
    if (done) done(true);
    return;
  }
  const QString script = QStringLiteral(
                             "(function(name) {"
                             "  var target = document.getElementById(name) ||"
                             "      document.getElementsByName(name)[0];"
                             "  if (!target) return false;"
                             "  target.scrollIntoView();"
                             "  return true;"
                             "})(%1)")
                             .arg(ScriptString(name));
  page()->runJavaScript(script, [done](const QVariant& found) {
    if (done) done(found.toBool());
  });
}

void ReportBrowser::Find(const QString& text, bool matchCase, bool backward,
                         std::function<void(int, int)> done) {
  QWebEnginePage::FindFlags flags;
  if (matchCase) flags |= QWebEnginePage::FindCaseSensitively;
  if (backward) flags |= QWebEnginePage::FindBackward;
  findText(text, flags, [done](const QWebEngineFindTextResult& result) {
    if (done) done(result.numberOfMatches(), result.activeMatch());
  });
}

void ReportBrowser::CopySelection() { triggerPageAction(QWebEnginePage::Copy); }

void ReportBrowser::SelectAllText() { triggerPageAction(QWebEnginePage::SelectAll); }

void ReportBrowser::Refresh() { triggerPageAction(QWebEnginePage::Reload); }

void ReportBrowser::PageText(std::function<void(const QString&)> done) const {
  page()->toPlainText(done);
}

void ReportBrowser::Print(std::shared_ptr<QPrinter> printer, std::function<void(bool)> done) {
  if (JobUnderWay()) {
    if (done) done(false);
    return;
  }
  if (FLoading) {
    FJobAfterLoad = [this, printer, done](bool loaded) {
      if (loaded) StartPrint(printer, done);
      else if (done) done(false);
    };
    return;
  }
  StartPrint(std::move(printer), std::move(done));
}

void ReportBrowser::StartPrint(std::shared_ptr<QPrinter> printer, std::function<void(bool)> done) {
  if (printer->outputFormat() == QPrinter::PdfFormat && !printer->outputFileName().isEmpty()) {
    StartPrintToPdf(printer->outputFileName(), std::move(done), printer->pageLayout());
    return;
  }
  FPrinter = std::move(printer);
  FPrintDone = std::move(done);
  QWebEngineView::print(FPrinter.get());
}

void ReportBrowser::PrintToPdf(const QString& path, std::function<void(bool)> done,
                               const QPageLayout& layout) {
  if (JobUnderWay()) {
    if (done) done(false);
    return;
  }
  if (FLoading) {
    FJobAfterLoad = [this, path, done, layout](bool loaded) {
      if (loaded) StartPrintToPdf(path, done, layout);
      else if (done) done(false);
    };
    return;
  }
  StartPrintToPdf(path, std::move(done), layout);
}

void ReportBrowser::StartPrintToPdf(const QString& path, std::function<void(bool)> done,
                                    const QPageLayout& layout) {
  FPdfPath = QFileInfo(path).absoluteFilePath();
  FPdfDone = std::move(done);
  QWebEngineView::printToPdf(FPdfPath, layout.isValid() ? layout : DefaultPdfLayout());
}

void ReportBrowser::PdfPrintingFinished(const QString& path, bool ok) {
  if (FPdfPath.isEmpty()) return;
  FPdfPath.clear();
  if (auto done = std::exchange(FPdfDone, nullptr)) done(ok && QFileInfo(path).isFile());
}

void ReportBrowser::dragEnterEvent(QDragEnterEvent* event) { event->ignore(); }
void ReportBrowser::dragMoveEvent(QDragMoveEvent* event) { event->ignore(); }
void ReportBrowser::dropEvent(QDropEvent* event) { event->ignore(); }

}  // namespace kelvano::shell

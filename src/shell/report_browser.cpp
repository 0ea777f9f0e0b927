#include "shell/report_browser.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMimeData>
#include <QPrinter>
#include <QProgressDialog>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWebEngineFindTextResult>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "infra/system_utils.h"
#include "shell/qt_text.h"
#include "shell/report_parts_print.h"
#include "shell/report_slices.h"

namespace kelvano::shell {

// A page in parts: the cut page, and the file of each part's page.
struct ReportParts {
  SlicedReport report;
  std::vector<QString> files;
};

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

// `text` as a CSS string, every character beyond ASCII escaped (whatever the page's code page).
QByteArray CssString(const QString& text) {
  QByteArray css = "\"";
  for (const char32_t c : text.toUcs4()) {
    if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') css += static_cast<char>(c);
    else css += "\\" + QByteArray::number(static_cast<uint>(c), 16) + " ";
  }
  return css + "\"";
}

// The captions of the links between the parts of a page (made where the language is known).
struct PartCaptions {
  QString first, previous, next, last, partOf;
};

PartCaptions CurrentPartCaptions() {
  return {QTr("msgHtmlPartFirst", "|« Pierwsza część"), QTr("msgHtmlPartPrevious", "‹ Poprzednia część"),
          QTr("msgHtmlPartNext", "Następna część ›"), QTr("msgHtmlPartLast", "Ostatnia część »|"),
          QTr("msgHtmlPartOf", "Część %1 z %2")};
}

// The bar of links to the other parts, above and below a part. Its captions are drawn by the
// style sheet, so that find, select all and copy never meet them; it is not printed.
QByteArray PartBar(const std::vector<QString>& files, int index, const PartCaptions& captions,
                   const char* where) {
  const int count = static_cast<int>(files.size());
  auto link = [&](const char* kind, int target) -> QByteArray {
    if (target < 0 || target >= count || target == index)
      return QByteArray("<span class=\"kelvano-part-") + kind + " kelvano-part-off\"></span>";
    return QByteArray("<a class=\"kelvano-part-") + kind + "\" href=\"" +
           QUrl::fromLocalFile(files[static_cast<std::size_t>(target)]).toEncoded() + "\"></a>";
  };
  QByteArray bar = "<div class=\"kelvano-parts\" id=\"kelvano-parts-";
  bar += where;
  bar += "\" style=\"font:9pt arial;margin:6px 0;padding:4px 0\">";
  bar += "<style>.kelvano-parts a,.kelvano-parts span{margin-right:1.6em}"
         ".kelvano-part-off{color:#999}"
         "@media print{.kelvano-parts{display:none}}";
  bar += ".kelvano-part-first::before{content:" + CssString(captions.first) + "}";
  bar += ".kelvano-part-previous::before{content:" + CssString(captions.previous) + "}";
  bar += ".kelvano-part-next::before{content:" + CssString(captions.next) + "}";
  bar += ".kelvano-part-last::before{content:" + CssString(captions.last) + "}";
  bar += ".kelvano-part-of::before{content:" +
         CssString(QString(captions.partOf).arg(index + 1).arg(count)) + "}";
  bar += "</style>";
  bar += link("first", 0) + link("previous", index - 1) + "<span class=\"kelvano-part-of\"></span>" +
         link("next", index + 1) + link("last", count - 1);
  bar += "</div>\r\n";
  return bar;
}

// Reads and cuts the page file `path` and writes its parts' pages to `folder` (named after
// `generation`, the older generations' files removed), with the parts' index when `indexed`;
// null when the file cannot be read.
std::shared_ptr<ReportParts> MakeParts(const QString& path, int linesPerPart, const QString& folder,
                                       int generation, const PartCaptions& captions, bool indexed) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return nullptr;
  auto parts = std::make_shared<ReportParts>();
  parts->report = indexed ? SliceReportPage(file.readAll(), linesPerPart)
                          : CutReportPage(file.readAll(), linesPerPart);
  if (!parts->report.IsSliced() || folder.isEmpty()) return parts;
  const QString prefix = QString::number(generation) + "-";
  // The generation before stays: a link followed in its parts may still be loading.
  const QString previousPrefix = QString::number(generation - 1) + "-";
  QDir dir(folder);
  for (const QString& old : dir.entryList({"*.html"}, QDir::Files))
    if (!old.startsWith(prefix) && !old.startsWith(previousPrefix)) dir.remove(old);
  const int count = static_cast<int>(parts->report.slices.size());
  for (int i = 0; i < count; ++i) parts->files.push_back(dir.filePath(prefix + QString::number(i) + ".html"));
  for (int i = 0; i < count; ++i) {
    QSaveFile out(parts->files[static_cast<std::size_t>(i)]);
    if (!out.open(QIODevice::WriteOnly)) return nullptr;
    out.write(parts->report.SlicePage(i, PartBar(parts->files, i, captions, "top"),
                                      PartBar(parts->files, i, captions, "bottom")));
    if (!out.commit()) return nullptr;
  }
  return parts;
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
    const QUrl url = info.url().adjusted(QUrl::RemoveFragment);
    if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
      if (FLoadIssued && url == FRequestedUrl) FRequestStarted = true;
      // Which part is coming (a link between the parts followed, too).
      if (FParts) {
        const auto& files = FParts->files;
        const auto found = std::find(files.begin(), files.end(), info.url().toLocalFile());
        if (found != files.end()) FPart = static_cast<int>(found - files.begin());
      }
      FWholeReportSelected = false;
    } else if (info.status() == QWebEngineLoadingInfo::LoadStoppedStatus) {
      // The load asked for was stopped by another one (a link followed meanwhile): that one's
      // end is the end of it.
      if (FLoadIssued && url == FRequestedUrl) FRequestedUrl = QUrl();
    } else if (info.status() == QWebEngineLoadingInfo::LoadSucceededStatus ||
               info.status() == QWebEngineLoadingInfo::LoadFailedStatus) {
      // Only the end of the load asked for last ends it (not one of a link followed before,
      // nor one ending while the next page is still being cut).
      if (!FLoadIssued) return;
      if (!FRequestedUrl.isEmpty() && url != FRequestedUrl) {
        // A link's load that was ending when the engine was given ours can swallow it: ours
        // is given again when it has not started a while later.
        if (!FRequestStarted && FLoadRetries < 3) {
          ++FLoadRetries;
          QTimer::singleShot(500, this, [this, wanted = FRequestedUrl] {
            if (FLoading && FLoadIssued && !FRequestStarted && FRequestedUrl == wanted) load(wanted);
          });
        }
        return;
      }
      LoadFinished(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
    }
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
  FAfterPartLoad = nullptr;
  FPartsPrintDone = nullptr;
  delete FPartsPrint;
  FPartsPrint = nullptr;
  delete FPrintProgress;
  if (!FPdfPath.isEmpty() || FPrinter) {
    QEventLoop wait;
    connect(this, &QWebEngineView::pdfPrintingFinished, &wait, &QEventLoop::quit);
    connect(this, &QWebEngineView::printFinished, &wait, &QEventLoop::quit);
    connect(this, &QWebEngineView::renderProcessTerminated, &wait, &QEventLoop::quit);
    QTimer::singleShot(10000, &wait, &QEventLoop::quit);
    wait.exec();
  }
  for (QThread* worker : FWorkers) {
    worker->disconnect(this);
    worker->wait();
    delete worker;
  }
  // The page goes before its profile.
  delete page();
}

bool ReportBrowser::Sliced() const { return FParts && FParts->report.IsSliced(); }

int ReportBrowser::PartCount() const {
  return Sliced() ? static_cast<int>(FParts->report.slices.size()) : 1;
}

void ReportBrowser::ShowPage(const QString& path, const QString& anchor) {
  FPendingAnchor = anchor.startsWith('#') ? anchor.mid(1) : QString();
  FLoading = true;
  FLoadIssued = false;
  FShowingPage = true;
  // Work waiting for a part of the page before is not done on this one.
  FAfterPartLoad = nullptr;
  FFindPart = -1;
  // Without its anchor, so that the engine always reads the file again (a change of anchor
  // alone would only scroll the old page).
  const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
  FShownUrl = url;
  if (!FPendingAnchor.isEmpty()) FShownUrl.setFragment(FPendingAnchor);
  // The file is read and cut away from the window's thread; a large page is then shown in parts.
  if (!FPartFolder) {
    try {
      FPartFolder = std::make_unique<QTemporaryDir>(Q(PrivateTempFolder() + "parts-XXXXXX"));
    } catch (const std::exception&) {
      FPartFolder = std::make_unique<QTemporaryDir>();
    }
  }
  const int generation = ++FGeneration;
  const QString file = url.toLocalFile();
  const QString folder = FPartFolder->isValid() ? FPartFolder->path() : QString();
  const int linesPerPart = FLinesPerPart;
  const PartCaptions captions = CurrentPartCaptions();
  // Without an anchor to reach, the first part is shown before the parts' index is made.
  const bool indexed = !FPendingAnchor.isEmpty();
  auto made = std::make_shared<std::shared_ptr<ReportParts>>();
  RunWorker([=] { *made = MakeParts(file, linesPerPart, folder, generation, captions, indexed); },
            [this, made, generation, url] { PartsMade(generation, *made, url); });
}

void ReportBrowser::RunWorker(std::function<void()> work, std::function<void()> then) {
  QThread* worker = QThread::create(std::move(work));
  FWorkers.push_back(worker);
  connect(worker, &QThread::finished, this, [this, worker, then] {
    FWorkers.erase(std::remove(FWorkers.begin(), FWorkers.end(), worker), FWorkers.end());
    worker->deleteLater();
    then();
  });
  worker->start();
}

void ReportBrowser::IndexParts() {
  std::shared_ptr<ReportParts> parts = FParts;
  auto index = std::make_shared<SlicedReportIndex>();
  RunWorker([parts, index] { *index = IndexReportSlices(parts->report); },
            [this, parts, index] {
              if (FParts != parts) return;  // a newer page came meanwhile
              FParts->report.TakeIndex(std::move(*index));
              // What waited for the index.
              for (auto& work : std::exchange(FAfterIndex, {})) work();
            });
}

bool ReportBrowser::WaitingForIndex(std::function<void()> work) {
  if (!Sliced() || FParts->report.indexed) return false;
  FAfterIndex.push_back(std::move(work));
  return true;
}

void ReportBrowser::PartsMade(int generation, std::shared_ptr<ReportParts> parts,
                              const QUrl& whole) {
  // A newer page was asked for, or the load already ended (the engine's process went).
  if (generation != FGeneration || !FLoading) return;
  if (!parts || !parts->report.IsSliced() || parts->files.empty()) {
    // Shown whole, as the engine reads it (a file it cannot read fails there).
    FParts.reset();
    FPart = 0;
    LoadUrl(whole);
    return;
  }
  FParts = std::move(parts);
  FAfterIndex.clear();
  int part = FParts->report.SliceOfAnchor(FPendingAnchor);
  if (part < 0) part = 0;
  FPart = part;
  LoadUrl(QUrl::fromLocalFile(FParts->files[static_cast<std::size_t>(part)]));
  if (!FParts->report.indexed) IndexParts();
}

void ReportBrowser::LoadUrl(const QUrl& url) {
  FRequestedUrl = url.adjusted(QUrl::RemoveFragment);
  FLoadIssued = true;
  FRequestStarted = false;
  FLoadRetries = 0;
  load(url);
}

void ReportBrowser::LoadPart(int index, std::function<void(bool)> done) {
  FLoading = true;
  FPart = index;
  FAfterPartLoad = std::move(done);
  LoadUrl(QUrl::fromLocalFile(FParts->files[static_cast<std::size_t>(index)]));
}

void ReportBrowser::ShowPart(int index, std::function<void(bool)> done) {
  if (!Sliced() || index < 0 || index >= PartCount()) {
    if (done) done(false);
    return;
  }
  if (FLoading) {
    AfterLoad([this, index, done](bool) { ShowPart(index, done); });
    return;
  }
  LoadPart(index, [this, done](bool ok) {
    if (ok) page()->runJavaScript("window.scrollTo(0, 0)");
    if (done) done(ok);
  });
}

void ReportBrowser::LoadFinished(bool ok) {
  // The engine's widget that takes the keys may be new with a new page process.
  if (QWidget* keys = focusProxy(); keys && FKeyWatched != keys) {
    keys->installEventFilter(this);
    FKeyWatched = keys;
  }
  if (!FLoading) return;  // a link followed inside the page
  FLoading = false;
  FLoadIssued = false;
  if (auto job = std::exchange(FJobAfterLoad, nullptr)) job(ok);
  // What waited for this load (a part loaded for a jump or a find, or work asked for meanwhile).
  auto next = std::exchange(FAfterPartLoad, nullptr);
  if (!std::exchange(FShowingPage, false)) {
    if (next) next(ok);
    return;
  }
  // A ShowPage ends: at its anchor, then told.
  auto shown = [this, next](bool result) {
    emit PageShown(result);
    if (next) next(result);
  };
  const QString anchor = std::exchange(FPendingAnchor, QString());
  if (!ok || anchor.isEmpty()) {
    shown(ok);
    return;
  }
  JumpToAnchor(anchor, [shown](bool) { shown(true); });
}

void ReportBrowser::AfterLoad(std::function<void(bool)> work) {
  auto previous = std::exchange(FAfterPartLoad, nullptr);
  FAfterPartLoad = [previous, work](bool ok) {
    if (previous) previous(ok);
    work(ok);
  };
}

void ReportBrowser::JumpToAnchor(const QString& name, std::function<void(bool)> done) {
  FShownUrl.setFragment(name.isEmpty() ? QString() : name);
  if (FLoading && FShowingPage) {
    // The page that is coming is the one to scroll.
    FPendingAnchor = name;
    if (done) done(true);
    return;
  }
  if (FLoading) {
    AfterLoad([this, name, done](bool) { JumpToAnchor(name, done); });
    return;
  }
  if (WaitingForIndex([this, name, done] { JumpToAnchor(name, done); })) return;
  const int part = Sliced() ? FParts->report.SliceOfAnchor(name) : -1;
  if (part >= 0 && part != FPart) {
    LoadPart(part, [this, name, done](bool ok) {
      if (!ok) {
        if (done) done(false);
        return;
      }
      JumpToAnchor(name, done);
    });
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

void ReportBrowser::EngineFind(const QString& text, bool matchCase, bool backward,
                               std::function<void(int, int)> done) {
  QWebEnginePage::FindFlags flags;
  if (matchCase) flags |= QWebEnginePage::FindCaseSensitively;
  if (backward) flags |= QWebEnginePage::FindBackward;
  findText(text, flags, [done](const QWebEngineFindTextResult& result) {
    if (done) done(result.numberOfMatches(), result.activeMatch());
  });
}

void ReportBrowser::Find(const QString& text, bool matchCase, bool backward,
                         std::function<void(int, int)> done) {
  if (FLoading && (Sliced() || FShowingPage)) {
    // In the page or part that is coming.
    AfterLoad([this, text, matchCase, backward, done](bool) { Find(text, matchCase, backward, done); });
    return;
  }
  if (!Sliced() || text.isEmpty()) {
    EngineFind(text, matchCase, backward, std::move(done));
    return;
  }
  FindInParts(text, matchCase, backward, std::move(done));
}

void ReportBrowser::FindInParts(const QString& text, bool matchCase, bool backward,
                                std::function<void(int, int)> done) {
  if (WaitingForIndex([this, text, matchCase, backward, done] {
        Find(text, matchCase, backward, done);
      }))
    return;
  const Qt::CaseSensitivity sensitivity = matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
  // The parts' text writes non-breaking spaces as the browser finds them: as blanks.
  const QString sought = QString(text).replace(QChar(0x00A0), ' ');
  const auto& slices = FParts->report.slices;
  const int count = static_cast<int>(slices.size());
  std::vector<int> matches(static_cast<std::size_t>(count));
  int total = 0;
  for (int i = 0; i < count; ++i) {
    matches[static_cast<std::size_t>(i)] =
        static_cast<int>(QString(slices[static_cast<std::size_t>(i)].text)
                             .replace(QChar(0x00A0), ' ')
                             .count(sought, sensitivity));
    total += matches[static_cast<std::size_t>(i)];
  }
  const bool again = text == FFindText && matchCase == FFindMatchCase && FFindPart == FPart;
  FFindText = text;
  FFindMatchCase = matchCase;
  // The part shown goes on while it has matches ahead; otherwise the next part that has some.
  const bool atEdge = again && (FFindMatches == 0 || (backward ? FFindActive <= 1
                                                               : FFindActive >= FFindMatches));
  const bool stay = total == 0 || (matches[static_cast<std::size_t>(FPart)] > 0 && !atEdge);
  auto answer = [this, matches, done](int found, int active) {
    FFindPart = FPart;
    FFindMatches = found;
    FFindActive = active;
    if (!done) return;
    int before = 0, others = 0;
    for (int i = 0; i < static_cast<int>(matches.size()); ++i) {
      if (i < FPart) before += matches[static_cast<std::size_t>(i)];
      if (i != FPart) others += matches[static_cast<std::size_t>(i)];
    }
    done(others + found, found == 0 ? 0 : before + active);
  };
  if (stay) {
    EngineFind(text, matchCase, backward, answer);
    return;
  }
  int target = FPart;
  for (int step = 1; step <= count; ++step) {
    const int candidate = ((FPart + (backward ? -step : step)) % count + count) % count;
    if (matches[static_cast<std::size_t>(candidate)] > 0) {
      target = candidate;
      break;
    }
  }
  if (target == FPart) {
    EngineFind(text, matchCase, backward, answer);
    return;
  }
  LoadPart(target, [this, text, matchCase, backward, answer](bool ok) {
    if (!ok) {
      answer(0, 0);
      return;
    }
    // A part just loaded may not be searchable at once (a busy machine): the engine is asked
    // again for a little while when it finds none of what the part's text holds.
    auto ask = std::make_shared<std::function<void(int)>>();
    *ask = [this, text, matchCase, backward, answer, ask](int attempt) {
      EngineFind(text, matchCase, backward, [this, answer, ask, attempt](int found, int active) {
        if (found == 0 && attempt < 20) {
          QTimer::singleShot(100, this, [ask, attempt] { (*ask)(attempt + 1); });
          return;
        }
        *ask = nullptr;  // ends the cycle of the function holding itself
        answer(found, active);
      });
    };
    (*ask)(0);
  });
}

void ReportBrowser::CopySelection() {
  if (!Sliced() || !FWholeReportSelected) {
    triggerPageAction(QWebEnginePage::Copy);
    return;
  }
  // The whole report, while the selection made by select all stands (a click in the page
  // ends it).
  page()->runJavaScript(
      "(function() {"
      "  var selection = window.getSelection();"
      "  var whole = document.body ? document.body.innerText.length : 0;"
      "  return selection && selection.toString().length >= whole * 0.95;"
      "})()",
      [this, guard = QPointer<ReportBrowser>(this)](const QVariant& whole) {
        if (!guard) return;
        if (!whole.toBool() || !Sliced()) {
          FWholeReportSelected = false;
          triggerPageAction(QWebEnginePage::Copy);
          return;
        }
        if (WaitingForIndex([this] { CopySelection(); })) return;
        auto* data = new QMimeData;
        data->setText(FParts->report.WholeText());
        data->setHtml(FParts->report.WholePage());
        QGuiApplication::clipboard()->setMimeData(data);
      });
}

void ReportBrowser::SelectAllText() {
  if (!Sliced()) {
    triggerPageAction(QWebEnginePage::SelectAll);
    return;
  }
  // The part shown is highlighted (whether or not the page has the focus); copying then
  // takes the whole report.
  FWholeReportSelected = true;
  page()->runJavaScript(
      "(function() {"
      "  var range = document.createRange();"
      "  range.selectNodeContents(document.body);"
      "  var selection = window.getSelection();"
      "  selection.removeAllRanges();"
      "  selection.addRange(range);"
      "})()");
}

void ReportBrowser::Refresh() {
  if (!Sliced()) {
    triggerPageAction(QWebEnginePage::Reload);
    return;
  }
  if (FLoading) return;  // what is coming is read afresh anyway
  // The file again, cut afresh, at the same part and place.
  const int part = FPart;
  const QString path = FShownUrl.adjusted(QUrl::RemoveFragment).toLocalFile();
  page()->runJavaScript("window.scrollY", [this, part, path, guard = QPointer<ReportBrowser>(this)](
                                              const QVariant& scrolled) {
    if (!guard || FLoading) return;
    const QUrl shown = FShownUrl;
    FPendingAnchor.clear();
    FLoading = true;
    FLoadIssued = false;
    const int generation = ++FGeneration;
    const QString folder = FPartFolder->path();
    const int linesPerPart = FLinesPerPart;
    const PartCaptions captions = CurrentPartCaptions();
    auto made = std::make_shared<std::shared_ptr<ReportParts>>();
    const double y = scrolled.toDouble();
    RunWorker([=] { *made = MakeParts(path, linesPerPart, folder, generation, captions, true); },
              [this, made, generation, part, y, shown] {
                if (generation != FGeneration || !FLoading) return;
                FShownUrl = shown;
                if (!*made || !(*made)->report.IsSliced()) {
                  FParts.reset();
                  FAfterPartLoad = [](bool) {};
                  LoadUrl(shown.adjusted(QUrl::RemoveFragment));
                  return;
                }
                FParts = *made;
                FAfterIndex.clear();
                LoadPart(std::min(part, PartCount() - 1), [this, y](bool ok) {
                  if (ok) page()->runJavaScript(QString("window.scrollTo(0, %1)").arg(y));
                });
              });
  });
}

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
  if (Sliced()) {
    const QPageLayout layout = printer->pageLayout();
    PrintParts(std::move(printer), QString(), layout, std::move(done));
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
  if (Sliced()) {
    PrintParts(nullptr, QFileInfo(path).absoluteFilePath(), layout.isValid() ? layout : DefaultPdfLayout(),
               std::move(done));
    return;
  }
  FPdfPath = QFileInfo(path).absoluteFilePath();
  FPdfDone = std::move(done);
  QWebEngineView::printToPdf(FPdfPath, layout.isValid() ? layout : DefaultPdfLayout());
}

void ReportBrowser::PrintParts(std::shared_ptr<QPrinter> printer, const QString& pdfPath,
                               const QPageLayout& layout, std::function<void(bool)> done) {
  std::vector<QUrl> urls;
  for (const QString& file : FParts->files) urls.push_back(QUrl::fromLocalFile(file));
  const QString title = printer ? printer->docName() : QFileInfo(pdfPath).completeBaseName();
  auto* job = new ReportPartsPrint(FProfile, std::move(urls), layout, title, this);
  FPartsPrint = job;
  FPartsPrinter = std::move(printer);
  FPartsPdfPath = pdfPath;
  FPartsPrintDone = std::move(done);
  // A long job shows how far it is, and can be cancelled.
  auto* progress = new QProgressDialog(window());
  progress->setObjectName("HtmlPrintProgress");
  progress->setWindowTitle(QTr("msgKvPrint", "Kelvano - wydruk"));
  progress->setLabelText(QTr("msgHtmlPrinting", "Drukowanie raportu..."));
  progress->setCancelButtonText(QTr("msgHtmlPrintCancel", "Anuluj"));
  progress->setAutoClose(false);
  progress->setAutoReset(false);
  progress->setMinimumDuration(1000);
  progress->setRange(0, static_cast<int>(FParts->files.size()) + 1);
  progress->setValue(0);
  FPrintProgress = progress;
  connect(progress, &QProgressDialog::canceled, job, &ReportPartsPrint::Cancel);
  connect(job, &ReportPartsPrint::Progress, progress, [progress](int done, int total) {
    progress->setMaximum(total);
    progress->setValue(done);
  });
  connect(job, &ReportPartsPrint::Finished, this, &ReportBrowser::PrintedParts);
  job->Start();
}

void ReportBrowser::PrintedParts(bool ok, const QByteArray& pdf) {
  if (FPartsPrint) FPartsPrint->deleteLater();
  FPartsPrint = nullptr;
  auto done = std::exchange(FPartsPrintDone, nullptr);
  auto printer = std::exchange(FPartsPrinter, nullptr);
  const QString path = std::exchange(FPartsPdfPath, QString());
  auto finish = [this, done](bool written) {
    if (FPrintProgress) FPrintProgress->deleteLater();
    if (done) done(written);
  };
  if (!ok) {
    finish(false);
    return;
  }
  if (!printer) {
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(pdf) == pdf.size() && file.commit();
    finish(written);
    return;
  }
  // On paper: the joined document's pages, one between events.
  if (FPrintProgress) FPrintProgress->setLabelText(QTr("msgHtmlPrinting", "Drukowanie raportu..."));
  QPointer<QProgressDialog> progress = FPrintProgress;
  FPartsPrint = ReportPartsPrint::PaintPdfOnPrinter(
      pdf, printer,
      [progress](int page, int pages) {
        if (!progress) return;
        progress->setMaximum(pages);
        progress->setValue(page);
      },
      [this, finish, guard = QPointer<ReportBrowser>(this)](bool painted) {
        if (!guard) return;
        FPartsPrint = nullptr;
        finish(painted);
      },
      this);
  if (FPrintProgress)
    connect(FPrintProgress, &QProgressDialog::canceled, FPartsPrint, &QObject::deleteLater);
}

void ReportBrowser::PdfPrintingFinished(const QString& path, bool ok) {
  if (FPdfPath.isEmpty()) return;
  FPdfPath.clear();
  if (auto done = std::exchange(FPdfDone, nullptr)) done(ok && QFileInfo(path).isFile());
}

bool ReportBrowser::eventFilter(QObject* watched, QEvent* event) {
  // Select all and copy typed in the page of a report in parts act on the whole report.
  if (Sliced() && (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress)) {
    auto* key = static_cast<QKeyEvent*>(event);
    const bool selectAll = key->matches(QKeySequence::SelectAll);
    const bool copy = key->matches(QKeySequence::Copy);
    if (selectAll || copy) {
      if (event->type() == QEvent::ShortcutOverride) {
        event->accept();
        return true;
      }
      if (selectAll) SelectAllText();
      else CopySelection();
      return true;
    }
  }
  return QWebEngineView::eventFilter(watched, event);
}

void ReportBrowser::dragEnterEvent(QDragEnterEvent* event) { event->ignore(); }
void ReportBrowser::dragMoveEvent(QDragMoveEvent* event) { event->ignore(); }
void ReportBrowser::dropEvent(QDropEvent* event) { event->ignore(); }

}  // namespace kelvano::shell

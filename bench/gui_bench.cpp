// The desktop program on large generated jobs: the time from opening a file to its report on
// screen, against the `kelvano report` command's time for the same report, and the longest
// pause of the window's event loop meanwhile (the longest gap between the ticks of a 5 ms
// timer). first_screen: text style, the first slice of the text in the view; HTML style, the
// engine's first paint of the page. complete: the whole text in the view, and in HTML style
// also the whole page laid out by the engine (the run's end; a large page is shown in parts,
// and "parts" tells how many: the first part laid out). A page the engine gives up on is
// marked "page failed".
//   QT_QPA_PLATFORM=offscreen kelvano_bench_gui [POINTS...]     (default 10000 100000)
// Targets: text style within 1.5x the command's time, HTML style within 3x, no pause over
// 100 ms. Each figure is the best of KELVANO_BENCH_RUNS runs (default 1).
// KELVANO_BENCH_STYLE=text (or html) measures that style only.
// KELVANO_BENCH_PDF=1 also prints each HTML report whole to PDF from the view ("Zapisz raport
// jako PDF..."): the time, the longest pause meanwhile, the file's size and the largest memory
// of the program and its browser-engine processes together.
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEnginePage>

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "bench/large_jobs.h"
#include "infra/app_settings.h"
#include "infra/language.h"
#include "shell/main_window.h"
#include "shell/report_browser.h"
#include "shell/setup_window.h"

namespace {

using kelvano::shell::TGpsRawOpFrm;

struct TFigures {
  double commandMs = 0;
  double firstScreenMs = 0;
  double completeMs = 0;
  double longestPauseMs = 0;
  bool ok = false;
  bool pageOk = true;
  int parts = 1;
  // The whole report printed to PDF (KELVANO_BENCH_PDF=1).
  double pdfMs = 0;
  double pdfPauseMs = 0;
  qint64 pdfBytes = 0;
  qint64 pdfPeakRssKb = 0;
};

// The resident memory of this process and of its children (the browser engine's), in KiB.
qint64 ProcessTreeRssKb() {
  const QString self = QString::number(::getpid());
  qint64 total = 0;
  QDirIterator processes("/proc", QDir::Dirs | QDir::NoDotAndDotDot);
  while (processes.hasNext()) {
    const QString folder = processes.next();
    QFile status(folder + "/status");
    if (!status.open(QIODevice::ReadOnly)) continue;
    const QString text = QString::fromLatin1(status.readAll());
    const bool ours = QFileInfo(folder).fileName() == self ||
                      text.contains(QRegularExpression("\\nPPid:\\s+" + self + "\\n"));
    if (!ours) continue;
    const QRegularExpressionMatch rss = QRegularExpression("VmRSS:\\s+(\\d+)").match(text);
    if (rss.hasMatch()) total += rss.captured(1).toLongLong();
  }
  return total;
}

double CommandMs(const QString& cli, const QString& job, const QString& settings, bool html) {
  QProcess command;
  command.setStandardOutputFile(QProcess::nullDevice());
  QElapsedTimer clock;
  clock.start();
  command.start(cli, {"report", job, html ? "--html" : "--text", "--settings", settings});
  if (!command.waitForFinished(-1) || command.exitCode() != 0) return -1;
  return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

// Opens `job` in a fresh window and measures the time to its report on screen.
TFigures OpenInWindow(const QString& job, bool html) {
  TFigures figures;
  TGpsRawOpFrm window({}, nullptr);
  window.resize(1000, 700);
  window.show();
  window.FormShow();
  window.SetupForm()->Control(html ? "RadioButtonHtmlMode" : "RadioButtonTxtMode")
      ->setProperty("checked", true);
  // Let the window and the browser engine settle before the clock starts.
  QElapsedTimer settle;
  settle.start();
  while (settle.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 50);

  QElapsedTimer clock, sinceTick;
  qint64 longestGap = 0;
  QTimer ticker;
  ticker.setInterval(5);
  QObject::connect(&ticker, &QTimer::timeout, [&] {
    longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
    sinceTick.restart();
  });
  QEventLoop loop;
  QObject::connect(&window, &TGpsRawOpFrm::ReportFinished, &loop, [&](bool shown) {
    figures.ok = shown;
    figures.completeMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
    loop.quit();
  });
  QObject::connect(window.WebBrowser1(), &kelvano::shell::ReportBrowser::PageShown, &loop,
                   [&](bool ok) { figures.pageOk = ok; });
  QObject::connect(window.Memo2(), &QPlainTextEdit::textChanged, &loop, [&] {
    if (figures.firstScreenMs == 0 && !html)
      figures.firstScreenMs = static_cast<double>(clock.nsecsElapsed()) / 1e6;
  });
  window.MessageHook = [](const QString& text) {
    std::fprintf(stderr, "message: %s\n", qPrintable(text));
  };
  ticker.start();
  const double openedAt = static_cast<double>(QDateTime::currentMSecsSinceEpoch());
  clock.start();
  sinceTick.start();
  window.OpenRawFile(job);
  loop.exec();
  // The gap that ends with the report on screen counts too.
  longestGap = std::max(longestGap, sinceTick.nsecsElapsed());
  figures.longestPauseMs = static_cast<double>(longestGap) / 1e6;
  figures.parts = window.WebBrowser1()->PartCount();
  if (html && figures.pageOk && qEnvironmentVariableIntValue("KELVANO_BENCH_PDF") == 1) {
    QTemporaryDir pdfFolder;
    const QString pdf = pdfFolder.filePath("report.pdf");
    QEventLoop printed;
    qint64 pdfGap = 0;
    QElapsedTimer pdfClock, sincePdfTick, sinceSample;
    QTimer pdfTicker;
    pdfTicker.setInterval(5);
    QObject::connect(&pdfTicker, &QTimer::timeout, [&] {
      pdfGap = std::max(pdfGap, sincePdfTick.nsecsElapsed());
      sincePdfTick.restart();
      if (sinceSample.elapsed() >= 250) {
        figures.pdfPeakRssKb = std::max(figures.pdfPeakRssKb, ProcessTreeRssKb());
        sinceSample.restart();
        sincePdfTick.restart();  // the sampling is the benchmark's own pause
      }
    });
    pdfClock.start();
    sincePdfTick.start();
    sinceSample.start();
    pdfTicker.start();
    window.WebBrowser1()->PrintToPdf(pdf, [&](bool ok) {
      if (ok) figures.pdfBytes = QFileInfo(pdf).size();
      printed.quit();
    });
    printed.exec();
    figures.pdfMs = static_cast<double>(pdfClock.nsecsElapsed()) / 1e6;
    figures.pdfPauseMs = static_cast<double>(pdfGap) / 1e6;
  }
  if (html && figures.pageOk) {
    // The page's first paint, on the same clock as the opening (it may come a little after the
    // load's end).
    for (int attempt = 0; attempt < 20 && figures.firstScreenMs == 0; ++attempt) {
      QEventLoop paint;
      window.WebBrowser1()->page()->runJavaScript(
          "(function() {"
          "  var entries = performance.getEntriesByName('first-contentful-paint');"
          "  return entries.length ? performance.timeOrigin + entries[0].startTime : 0;"
          "})()",
          [&](const QVariant& at) {
            if (at.toDouble() > 0) figures.firstScreenMs = at.toDouble() - openedAt;
            paint.quit();
          });
      paint.exec();
      if (figures.firstScreenMs == 0) {
        QElapsedTimer wait;
        wait.start();
        while (wait.elapsed() < 100) QApplication::processEvents(QEventLoop::AllEvents, 20);
      }
    }
  }
  return figures;
}

}  // namespace

int main(int argc, char* argv[]) {
  // Like the tests, the benchmark may run without a display or GPU, as root.
  if (!qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
  if (!qEnvironmentVariableIsSet("QTWEBENGINE_CHROMIUM_FLAGS"))
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--disable-gpu --disable-dev-shm-usage");
  kelvano::shell::PrepareBrowserEngine();
  QApplication app(argc, argv);
  QApplication::setApplicationDisplayName("Kelvano");

  std::vector<int> counts;
  for (int i = 1; i < argc; ++i) counts.push_back(std::atoi(argv[i]));
  if (counts.empty()) counts = {10000, 100000};
  const int runs = std::max(1, std::atoi(qgetenv("KELVANO_BENCH_RUNS").constData()));
  const QString cli = QDir(QApplication::applicationDirPath()).filePath("kelvano");
  const QByteArray onlyStyle = qgetenv("KELVANO_BENCH_STYLE").toLower();

  QTemporaryDir folder;
  const QString settings = folder.filePath("kelvano.ini");
  kelvano::SetAppIniFileName(settings.toStdString());
  kelvano::SetupLanguage("", std::vector<std::string>{});

  std::printf("%-7s %7s %-5s %8s %13s %6s %12s %6s %14s %6s\n", "job", "points", "style",
              "command", "first_screen", "ratio", "complete", "ratio", "longest_pause", "parts");
  for (const int count : counts) {
    for (const bool jobXml : {false, true}) {
      const QString job = folder.filePath(QString("job_%1.%2").arg(count).arg(jobXml ? "jxl" : "rw5"));
      std::ofstream(job.toStdString(), std::ios::binary)
          << (jobXml ? kelvano::bench::MakeJobXml(count) : kelvano::bench::MakeRw5Job(count));
      for (const bool html : {false, true}) {
        if (!onlyStyle.isEmpty() && onlyStyle != (html ? "html" : "text")) continue;
        TFigures best;
        for (int run = 0; run < runs; ++run) {
          const double command = CommandMs(cli, job, settings, html);
          TFigures figures = OpenInWindow(job, html);
          figures.commandMs = command;
          if (run == 0 || figures.completeMs < best.completeMs) best = figures;
          best.commandMs = run == 0 ? command : std::min(best.commandMs, command);
          best.longestPauseMs = std::max(best.longestPauseMs, figures.longestPauseMs);
        }
        std::printf("%-7s %7d %-5s %5.0f ms %10.0f ms %6.2f %9.0f ms %6.2f %11.0f ms %6d%s%s\n",
                    jobXml ? "JobXML" : "RW5", count, html ? "HTML" : "text", best.commandMs,
                    best.firstScreenMs, best.firstScreenMs / best.commandMs, best.completeMs,
                    best.completeMs / best.commandMs, best.longestPauseMs, html ? best.parts : 0,
                    best.ok && best.commandMs > 0 ? "" : "  (failed)",
                    best.pageOk ? "" : "  (page failed)");
        if (best.pdfMs > 0)
          std::printf("        whole report to PDF: %.0f ms, longest pause %.0f ms, %lld bytes, "
                      "peak memory %lld MiB (program and engine)\n",
                      best.pdfMs, best.pdfPauseMs, static_cast<long long>(best.pdfBytes),
                      static_cast<long long>(best.pdfPeakRssKb / 1024));
        std::fflush(stdout);
      }
    }
  }
  kelvano::SetAppIniFileName("");
  return 0;
}

// The HTML view on the browser engine: the page of a report, its point anchors, find and
// printing to PDF; a large page shown in parts (a small part size set here), how the page is
// cut into parts, and the parts' PDF documents joined.
#include <QClipboard>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTimer>
#include <QWebEnginePage>

#include <csignal>
#include <optional>

#include "shell/pdf_join.h"
#include "shell/report_browser.h"
#include "shell/report_parts_print.h"
#include "shell/report_slices.h"
#include "shell/setup_window.h"
#include "shell_test_support.h"

namespace kelvano::shell::test {

namespace {

// An RW5 job of `points` rover points named PT001, PT002, ... (long enough to scroll).
QString WriteJob(const SettingsSandbox& sandbox, int points) {
  QString job =
      "JB,NMHTML_JOB,DT03-02-2025,TM09:00:00\r\n"
      "MO,AD0,UN2,SF1.00000000,EC0,EO0.0,AU0\r\n"
      "--SurvCE Version 6.09\r\n"
      "--User Defined: POLAND/PL-2000/Strefa 7\r\n"
      "--DT03-02-2025\r\n"
      "--TM09:01:00\r\n"
      "BP,PN500,LA52.200000000000,LN21.000000000000,EL150.0000,AG1.5000,PA0.1000,ATAPC,SRBASE,--\r\n"
      "--GS,PN500,N 5786000.0000,E 7500000.0000,EL118.0000,--BASE\r\n"
      "LS,HR2.1000\r\n";
  for (int i = 1; i <= points; ++i) {
    const QString name = QString("PT%1").arg(i, 3, 10, QChar('0'));
    job += QString("GPS,PN%1,LA52.1999%2,LN21.0000%2,EL149.9000,--\r\n").arg(name).arg(i, 4, 10, QChar('0'));
    job += QString("--GS,PN%1,N 5785997.%2,E 7500003.%2,EL117.9000,--\r\n").arg(name).arg(i, 4, 10, QChar('0'));
    job += "--HRMS Avg: 0.0080 SD: 0.0006 Min: 0.0074 Max: 0.0093\r\n"
           "--VRMS Avg: 0.0130 SD: 0.0009 Min: 0.0119 Max: 0.0148\r\n"
           "--PDOP Avg: 1.3000 Min: 1.3000 Max: 1.3000\r\n"
           "--Number of Satellites Avg: 19 Min: 19 Max: 20\r\n";
  }
  const QString path = sandbox.Path("html_job.rw5");
  QFile file(path);
  file.open(QIODevice::WriteOnly);
  file.write(job.toLatin1());
  return path;
}

QVariant RunScript(ReportBrowser& view, const QString& script) {
  QVariant value;
  WaitForCallback([&](auto done) {
    view.page()->runJavaScript(script, [&value, done](const QVariant& result) {
      value = result;
      done();
    });
  });
  return value;
}

// The view's answer to a jump to the anchor `name`; none when it never answered.
std::optional<bool> JumpAnswer(ReportBrowser& view, const QString& name) {
  std::optional<bool> found;
  WaitForCallback([&](auto done) {
    view.JumpToAnchor(name, [&found, done](bool result) {
      found = result;
      done();
    });
  });
  return found;
}

// One step of find: the matches in the whole report and the one now active; none when the
// view never answered.
struct TFindAnswer {
  int count = 0;
  int current = 0;
};
std::optional<TFindAnswer> FindAnswer(ReportBrowser& view, const QString& text, bool backward) {
  std::optional<TFindAnswer> answer;
  WaitForCallback([&](auto done) {
    view.Find(text, true, backward, [&answer, done](int count, int current) {
      answer = TFindAnswer{count, current};
      done();
    });
  });
  return answer;
}

// The text of a PDF file (poppler-utils' pdftotext).
QString PdfText(const QString& pdf) {
  QProcess pdftotext;
  pdftotext.start("pdftotext", {"-layout", pdf, "-"});
  if (!pdftotext.waitForFinished(60000)) return QString();
  return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

// Shows the window on screen with the HTML style chosen; false when it never appeared.
bool ShowInHtmlStyle(TGpsRawOpFrm& window) {
  window.resize(700, 420);
  window.show();
  if (!QTest::qWaitForWindowExposed(&window)) return false;
  window.FormShow();
  window.SetupForm()->Control("RadioButtonHtmlMode")->setProperty("checked", true);
  return true;
}

// A window showing the 80-point job in HTML style, its page cut into parts of 20 lines.
struct PartsWindow {
  SettingsSandbox sandbox;
  TGpsRawOpFrm window{{}, nullptr};
  QStringList messages;

  bool Open() {
    window.MessageHook = [this](const QString& text) { messages << text; };
    if (!ShowInHtmlStyle(window)) return false;
    window.WebBrowser1()->SetLinesPerPart(20);
    return OpenAndWait(window, WriteJob(sandbox, 80));
  }
  ReportBrowser& View() { return *window.WebBrowser1(); }
};

// The point names PT001 .. PT080 that `text` lacks.
QStringList MissingPoints(const QString& text) {
  QStringList missing;
  for (int i = 1; i <= 80; ++i) {
    const QString name = QString("PT%1").arg(i, 3, 10, QChar('0'));
    if (!text.contains(name)) missing << name;
  }
  return missing;
}

// A report page: a few heading lines, a table of `rows` points (one row a line) and a line after.
QByteArray ReportPage(int rows, const QByteArray& charset = "utf-8") {
  QByteArray page = "<html>\r\n<head>\r\n<meta http-equiv=\"content-type\" content=\"text/html;charset=" +
                    charset + "\" />\r\n</head>\r\n<body>\r\nHEADING<br/>\r\n<br/>\r\n";
  page += "<table border=\"1\"><tr><td>Nr</td><td>x</td></tr>\r\n";
  for (int i = 1; i <= rows; ++i)
    page += "<tr><td><a name=\"P" + QByteArray::number(i) + "\"></a>P" + QByteArray::number(i) +
            "</td><td>" + QByteArray::number(1000 + i) + ".000</td></tr>\r\n";
  page += "</table>\r\nAFTER<br/>\r\n</body>\r\n</html>\r\n";
  return page;
}

int Occurrences(const QString& text, const QString& pattern) {
  return static_cast<int>(text.count(QRegularExpression(pattern)));
}

}  // namespace

class HtmlViewTest : public QObject {
  Q_OBJECT

 private slots:
  void HtmlRepUpdateJumpsToAPointsAnchor() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    QVERIFY(ShowInHtmlStyle(window));
    QVERIFY(OpenAndWait(window, WriteJob(sandbox, 80)));
    ReportBrowser& view = *window.WebBrowser1();
    QVERIFY(window.HtmlViewActive());
    QCOMPARE(view.PartCount(), 1);  // a small report is shown whole
    QVERIFY(PageText(view).contains("HTML_JOB"));
    const QString anchorTop =
        "document.getElementsByName('PT050')[0].getBoundingClientRect().top";
    QVERIFY(RunScript(view, anchorTop).toDouble() > 400);  // below the visible part at first

    QSignalSpy shown(&view, &ReportBrowser::PageShown);
    window.HtmlRepUpdate("#PT050");
    // The page on screen holds the text: a jump without a reload.
    QTRY_VERIFY_WITH_TIMEOUT(view.page()->scrollPosition().y() > 0, 10000);
    QCOMPARE(shown.size(), 0);
    QVERIFY(qAbs(RunScript(view, anchorTop).toDouble()) < 2);

    // A changed text is written and read again before the jump, e.g. the quality report.
    window.Memo2()->appendPlainText("<a name=\"qualityreport\"></a><p>QUALITY_PART</p>");
    window.HtmlRepUpdate("#qualityreport");
    QVERIFY(shown.wait(20000));
    QVERIFY(shown.first().first().toBool());
    QVERIFY(PageText(view).contains("QUALITY_PART"));
    QTRY_VERIFY_WITH_TIMEOUT(view.page()->scrollPosition().y() > 0, 10000);
    // At the anchor, or as far as the page goes when the anchor is near its end.
    QVERIFY(RunScript(view,
                      "(function() {"
                      "  var top = document.getElementsByName('qualityreport')[0]"
                      "      .getBoundingClientRect().top;"
                      "  var end = document.scrollingElement.scrollHeight - window.innerHeight;"
                      "  return Math.abs(top) < 2 || window.scrollY >= end - 20;"
                      "})()").toBool());

    QCOMPARE(JumpAnswer(view, "NO_SUCH_POINT"), std::optional<bool>(false));
  }

  void FindSelectsTheNextMatchInThePage() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    QStringList messages;
    window.MessageHook = [&](const QString& text) { messages << text; };
    QVERIFY(ShowInHtmlStyle(window));
    QVERIFY(OpenAndWait(window, WriteJob(sandbox, 80)));
    ReportBrowser& view = *window.WebBrowser1();

    window.FindRequest("pt061", false);  // match case off
    QTRY_VERIFY_WITH_TIMEOUT(view.page()->scrollPosition().y() > 0, 10000);
    // Find next goes on from the match found last (PT061 is the second of PT06x).
    QList<int> active;
    int matches = 0;
    for (int i = 0; i < 3; ++i) {
      const std::optional<TFindAnswer> answer = FindAnswer(view, "PT06", false);
      QVERIFY(answer);
      matches = answer->count;
      active << answer->current;
    }
    QCOMPARE(matches, 10);  // PT060 .. PT069
    QCOMPARE(active, (QList<int>{2, 3, 4}));
    QVERIFY(messages.isEmpty());

    window.FindRequest("zzz-none", false);
    QTRY_COMPARE_WITH_TIMEOUT(messages, QStringList{"Nie znaleziono tekstu \"zzz-none\""}, 10000);
    QVERIFY(messages.size() == 1);
    window.FindRequest("pt061", true);  // match case on: none
    QTRY_COMPARE_WITH_TIMEOUT(messages.size(), 2, 10000);
  }

  void PrintToPdfWritesThePointNames() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    window.SetupForm()->Control("RadioButtonHtmlMode")->setProperty("checked", true);
    QVERIFY(OpenAndWait(window, WriteJob(sandbox, 80)));
    ReportBrowser& view = *window.WebBrowser1();

    // Straight to a file, and through a printer that prints to a PDF file.
    const QString direct = sandbox.Path("direct.pdf");
    const QString printed = sandbox.Path("printed.pdf");
    bool directOk = false, printedOk = false;
    QVERIFY(WaitForCallback([&](auto done) {
      view.PrintToPdf(direct, [&directOk, done](bool ok) {
        directOk = ok;
        done();
      });
    }));
    auto printer = std::make_shared<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(printed);
    QVERIFY(WaitForCallback([&](auto done) {
      view.Print(printer, [&printedOk, done](bool ok) {
        printedOk = ok;
        done();
      });
    }));
    QVERIFY(directOk);
    QVERIFY(printedOk);
    for (const QString& pdf : {direct, printed}) {
      QProcess pdftotext;
      pdftotext.start("pdftotext", {"-layout", pdf, "-"});
      QVERIFY2(pdftotext.waitForFinished(20000), "pdftotext (poppler-utils) is needed");
      const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
      QVERIFY2(text.contains("HTML_JOB"), qPrintable(pdf));
      for (const char* name : {"PT001", "PT040", "PT080", "500"})
        QVERIFY2(text.contains(name), qPrintable(pdf + ": " + name));
      // The page's own code page: "Układ" arrives whole.
      QVERIFY2(text.contains("Układ"), qPrintable(pdf));
    }

    // One job at a time: a second one while the first runs is refused, not lost silently.
    bool second = true;
    int answers = 0;
    view.PrintToPdf(sandbox.Path("a.pdf"), [&](bool) { ++answers; });
    view.PrintToPdf(sandbox.Path("b.pdf"), [&](bool ok) {
      second = ok;
      ++answers;
    });
    QVERIFY(!second);
    QTRY_COMPARE_WITH_TIMEOUT(answers, 2, 20000);
  }

  void PageLoadsEndOnceWhateverBecomesOfThem() {
    SettingsSandbox sandbox;
    const QString page = sandbox.Path("page.html");
    QFile file(page);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("<html><body><p>PAGE_TEXT</p></body></html>");
    file.close();
    ReportBrowser view;
    QSignalSpy shown(&view, &ReportBrowser::PageShown);

    // Shown again before it was in: one end, a good one.
    view.ShowPage(page, QString());
    view.ShowPage(page, QString());
    QVERIFY(shown.wait(20000));
    QTest::qWait(200);
    QCOMPARE(shown.size(), 1);
    QCOMPARE(shown.takeFirst().first().toBool(), true);

    // A file that cannot be read fails.
    view.ShowPage(sandbox.Path("missing.html"), QString());
    QVERIFY(shown.wait(20000));
    QCOMPARE(shown.takeFirst().first().toBool(), false);

    // The engine's page process ending (as on a page too large for its memory) fails the
    // load under way instead of leaving it open for ever, and the next page is shown.
    view.ShowPage(page, QString());
    QVERIFY(shown.wait(20000));
    shown.clear();
    const qint64 pid = view.page()->renderProcessPid();
    QVERIFY(pid > 0);
    QSignalSpy ended(&view, &QWebEngineView::renderProcessTerminated);
    view.ShowPage(page, QString());
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    QTRY_VERIFY_WITH_TIMEOUT(ended.size() == 1, 20000);
    QTRY_COMPARE_WITH_TIMEOUT(shown.size(), 1, 20000);
    QTest::qWait(100);
    QCOMPARE(shown.size(), 1);
    shown.clear();
    view.ShowPage(page, QString());
    QVERIFY(shown.wait(20000));
    QCOMPARE(shown.takeFirst().first().toBool(), true);
    QVERIFY(PageText(view).contains("PAGE_TEXT"));
  }
};

static RegisterTest<HtmlViewTest> registered("HtmlViewTest");

class HtmlViewPartsTest : public QObject {
  Q_OBJECT

 private slots:
  void AnchorJumpLoadsThePartHoldingIt() {
    PartsWindow parts;
    QVERIFY(parts.Open());
    ReportBrowser& view = parts.View();
    QVERIFY2(view.PartCount() >= 4, qPrintable(QString::number(view.PartCount())));
    QCOMPARE(view.CurrentPart(), 0);
    QString text = PageText(view);
    QVERIFY(text.contains("HTML_JOB"));
    QVERIFY(!text.contains("PT070"));

    QSignalSpy shown(&view, &ReportBrowser::PageShown);
    parts.window.HtmlRepUpdate("#PT070");
    QTRY_VERIFY_WITH_TIMEOUT(view.CurrentPart() > 0 && !view.IsLoading(), 10000);
    // At the anchor, or as far as the part goes when the anchor is near its end.
    const QString atAnchor =
        "(function() {"
        "  var top = document.getElementsByName('PT070')[0].getBoundingClientRect().top;"
        "  var end = document.scrollingElement.scrollHeight - window.innerHeight;"
        "  return window.scrollY > 0 && (Math.abs(top) < 2 || window.scrollY >= end - 2);"
        "})()";
    QTRY_VERIFY_WITH_TIMEOUT(RunScript(view, atAnchor).toBool(), 10000);
    QCOMPARE(shown.size(), 0);  // a jump, the page file not read again
    text = PageText(view);
    QVERIFY(!text.contains("PT001"));
    QVERIFY(!text.contains("HTML_JOB"));
    QVERIFY(text.contains("PT070"));
    // The part opens its table again with the header row, and closes it.
    QCOMPARE(RunScript(view, "document.querySelectorAll('table').length").toInt(), 1);
    const QString header = RunScript(view, "document.querySelector('table').rows[0].innerText").toString();
    QVERIFY2(header.contains("Nr") && header.contains("Czas"), qPrintable(header));
    QCOMPARE(view.ShownUrl().fragment(), QString("PT070"));

    // The links between the parts lead on and back.
    view.ShowPart(1);
    QTRY_VERIFY_WITH_TIMEOUT(view.CurrentPart() == 1 && !view.IsLoading(), 10000);
    const int part = view.CurrentPart();
    QSignalSpy loaded(&view, &QWebEngineView::loadFinished);
    RunScript(view, "document.querySelector('#kelvano-parts-top .kelvano-part-next').click()");
    QVERIFY(loaded.wait(10000));
    QCOMPARE(view.CurrentPart(), part + 1);
    RunScript(view, "document.querySelector('#kelvano-parts-bottom .kelvano-part-first').click()");
    QTRY_COMPARE_WITH_TIMEOUT(view.CurrentPart(), 0, 10000);

    // A changed text read again before the jump: the quality report at the end.
    parts.window.Memo2()->appendPlainText("<a name=\"qualityreport\"></a><p>QUALITY_PART</p>");
    parts.window.HtmlRepUpdate("#qualityreport");
    QVERIFY(shown.wait(20000));
    QVERIFY(shown.first().first().toBool());
    QCOMPARE(view.CurrentPart(), view.PartCount() - 1);
    QVERIFY2(PageText(view).contains("QUALITY_PART"), qPrintable(PageText(view).right(300)));

    QCOMPARE(JumpAnswer(view, "NO_SUCH_POINT"), std::optional<bool>(false));
    QVERIFY(parts.messages.isEmpty());
  }

  void FindGoesThroughTheWholeReport() {
    PartsWindow parts;
    QVERIFY(parts.Open());
    ReportBrowser& view = parts.View();
    QCOMPARE(view.CurrentPart(), 0);
    // From the first part to the part of PT070 and on to the part of PT079, then round.
    QList<int> active;
    QStringList shownPoints;
    int matches = 0;
    for (int i = 0; i < 11; ++i) {
      const std::optional<TFindAnswer> answer = FindAnswer(view, "PT07", false);
      QVERIFY(answer);
      matches = answer->count;
      active << answer->current;
      QCOMPARE(matches, 10);
      const QString point = QString("PT07%1").arg(i % 10);
      QVERIFY2(PageText(view).contains(point), qPrintable(point));
    }
    QCOMPARE(active, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 1}));
    const int partOfPt070 = view.CurrentPart();
    QVERIFY(partOfPt070 > 0);

    // Backwards from PT070 into the part before.
    const std::optional<TFindAnswer> backwards = FindAnswer(view, "PT06", true);
    QVERIFY(backwards);
    matches = backwards->count;
    QCOMPARE(matches, 10);
    QVERIFY(PageText(view).contains("PT069"));

    // The window's find command: a match in a later part, and a text in none.
    parts.window.FindRequest("pt003", false);
    QTRY_VERIFY_WITH_TIMEOUT(view.CurrentPart() < partOfPt070 && !view.IsLoading(), 10000);
    QVERIFY(PageText(view).contains("PT003"));
    parts.window.FindRequest("zzz-none", false);
    QTRY_VERIFY_WITH_TIMEOUT(!parts.messages.isEmpty(), 10000);
    QVERIFY2(parts.messages == QStringList{"Nie znaleziono tekstu \"zzz-none\""},
             qPrintable(parts.messages.join('|')));
  }

  void PdfOfAPageInPartsHoldsTheWholeReport() {
    PartsWindow parts;
    QVERIFY(parts.Open());
    ReportBrowser& view = parts.View();
    QVERIFY(view.PartCount() >= 4);
    const QString direct = parts.sandbox.Path("direct.pdf");
    const QString printed = parts.sandbox.Path("printed.pdf");
    bool directOk = false, printedOk = false;
    QVERIFY(WaitForCallback([&](auto done) {
      view.PrintToPdf(direct, [&directOk, done](bool ok) {
        directOk = ok;
        done();
      });
    }, 60000));
    auto printer = std::make_shared<QPrinter>();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(printed);
    QVERIFY(WaitForCallback([&](auto done) {
      view.Print(printer, [&printedOk, done](bool ok) {
        printedOk = ok;
        done();
      });
    }, 60000));
    QVERIFY(directOk);
    QVERIFY(printedOk);
    for (const QString& pdf : {direct, printed}) {
      const QString text = PdfText(pdf);
      QVERIFY2(text.contains("HTML_JOB"), qPrintable(pdf));
      QVERIFY2(text.contains("Układ"), qPrintable(pdf));
      QVERIFY2(MissingPoints(text).isEmpty(), qPrintable(pdf + ": " + MissingPoints(text).join(' ')));
      // The bar of links between the parts is not printed.
      QVERIFY2(!text.contains("Następna"), qPrintable(pdf));
    }
    // The part on screen stays.
    QCOMPARE(view.CurrentPart(), 0);
    QVERIFY(PageText(view).contains("HTML_JOB"));

    // On paper the joined document's pages are painted one by one: as many pages.
    QFile joined(direct);
    QVERIFY(joined.open(QIODevice::ReadOnly));
    auto paper = std::make_shared<QPrinter>();
    paper->setOutputFormat(QPrinter::PdfFormat);  // a printer whose pages can be counted
    paper->setOutputFileName(parts.sandbox.Path("paper.pdf"));
    bool painted = false;
    int pagesPainted = 0;
    QVERIFY(WaitForCallback([&](auto done) {
      ReportPartsPrint::PaintPdfOnPrinter(
          joined.readAll(), paper, [&pagesPainted](int page, int) { pagesPainted = page; },
          [&painted, done](bool ok) {
            painted = ok;
            done();
          },
          &view);
    }, 60000));
    QVERIFY(painted);
    auto pageCount = [](const QString& pdf) {
      QProcess info;
      info.start("pdfinfo", {pdf});
      info.waitForFinished(20000);
      const QRegularExpressionMatch pages =
          QRegularExpression("Pages:\\s+(\\d+)").match(QString::fromUtf8(info.readAllStandardOutput()));
      return pages.hasMatch() ? pages.captured(1).toInt() : -1;
    };
    QVERIFY(pageCount(direct) > 1);
    QCOMPARE(pagesPainted, pageCount(direct));
    QCOMPARE(pageCount(parts.sandbox.Path("paper.pdf")), pageCount(direct));
  }

  void SelectAllCopiesTheWholeReport() {
    PartsWindow parts;
    QVERIFY(parts.Open());
    ReportBrowser& view = parts.View();
    QGuiApplication::clipboard()->clear();
    parts.window.Action("Zaznaczwszystko1")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(RunScript(view, "window.getSelection().toString().length").toInt() > 100, 10000);
    parts.window.Action("Kopiuj1")->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(QGuiApplication::clipboard()->text().contains("PT080"), 10000);
    const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
    QVERIFY(MissingPoints(copied->text()).isEmpty());
    QVERIFY(copied->text().contains("HTML_JOB"));
    QVERIFY(!copied->text().contains("Następna"));
    QVERIFY(copied->html().contains("<a name=\"PT080\">"));
    // Rows as lines, cells separated by tabs (as a spreadsheet takes them).
    QVERIFY2(copied->text().contains(QRegularExpression("\nPT040\t[^\n]*\t")),
             qPrintable(copied->text().left(2000)));

    // A selection of the user's own copies what it holds.
    QGuiApplication::clipboard()->clear();
    QVERIFY(WaitForCallback([&](auto done) { view.JumpToAnchor("PT002", [done](bool) { done(); }); }));
    RunScript(view,
              "(function() {"
              "  var cell = document.getElementsByName('PT002')[0].parentNode;"
              "  var range = document.createRange();"
              "  range.selectNodeContents(cell);"
              "  var selection = window.getSelection();"
              "  selection.removeAllRanges();"
              "  selection.addRange(range);"
              "})()");
    QTRY_VERIFY_WITH_TIMEOUT(view.selectedText() == "PT002", 10000);
    parts.window.activateWindow();
    view.setFocus();
    parts.window.Action("Kopiuj1")->trigger();
    QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::clipboard()->text(), QString("PT002"), 10000);
  }
};

static RegisterTest<HtmlViewPartsTest> registeredParts("HtmlViewPartsTest");

class ReportSlicesTest : public QObject {
  Q_OBJECT

 private slots:
  void SmallPagesStayWhole() {
    // Up to three parts' lines (the rows and five lines more) a page is shown as it is.
    for (const auto& [rows, perSlice, sliced] :
         std::vector<std::tuple<int, int, bool>>{{10, 100, false}, {25, 10, false}, {26, 10, true}}) {
      const SlicedReport report = SliceReportPage(ReportPage(rows), perSlice);
      QVERIFY2(report.IsSliced() == sliced, qPrintable(QString::number(rows)));
    }
  }

  void SlicesEndBetweenRowsAndReopenTheTable() {
    const SlicedReport report = SliceReportPage(ReportPage(50), 10);
    QVERIFY(report.slices.size() >= 4);
    QString all;
    for (int i = 0; i < static_cast<int>(report.slices.size()); ++i) {
      const QString page = QString::fromUtf8(report.SlicePage(i, "<p>TOP</p>", "<p>BOTTOM</p>"));
      // Every part a whole page: the head, the bar above and below, and as many tables
      // closed as opened, each opened with the header row.
      QVERIFY(page.startsWith("<html>\r\n<head>"));
      QVERIFY(page.endsWith("<p>BOTTOM</p></body>\r\n</html>\r\n"));
      QVERIFY(page.contains("<body>\r\n<p>TOP</p>"));
      QCOMPARE(Occurrences(page, "<table"), Occurrences(page, "</table>"));
      QCOMPARE(Occurrences(page, "<table"), Occurrences(page, "<table border=\"1\"><tr><td>Nr</td><td>x</td></tr>"));
      QCOMPARE(Occurrences(page, "<tr>"), Occurrences(page, "</tr>"));
      all += report.slices[static_cast<std::size_t>(i)].text;
    }
    // Each point once, in order, in the parts' text; the heading once.
    QCOMPARE(Occurrences(all, "HEADING"), 1);
    int last = -1;
    for (int i = 1; i <= 50; ++i) {
      const QRegularExpression row(QString("\\nP%1\\t%2\\.000\\n").arg(i).arg(1000 + i));
      QCOMPARE(Occurrences(all, row.pattern()), 1);
      const int at = static_cast<int>(all.indexOf(row));
      QVERIFY(at > last);
      last = at;
      QCOMPARE(report.SliceOfAnchor(QString("P%1").arg(i)) >= 0, true);
    }
    QCOMPARE(report.WholeText(), all);
    QCOMPARE(report.SliceOfAnchor("P1"), 0);
    QCOMPARE(report.SliceOfAnchor("P50"), static_cast<int>(report.slices.size()) - 1);
    QCOMPARE(report.SliceOfAnchor("NONE"), -1);
  }

  void NoCutInsideARowOrANestedTable() {
    QByteArray page = "<html><head></head>\r\n<body>\r\n<table><tr><td>H</td></tr>\r\n";
    // Rows written over two lines, then a table inside a cell.
    for (int i = 0; i < 20; ++i) page += "<tr><td>A" + QByteArray::number(i) + "</td>\r\n<td>B</td></tr>\r\n";
    page += "<tr><td><table><tr><td>I</td></tr>\r\n";
    for (int i = 0; i < 20; ++i) page += "<tr><td>N" + QByteArray::number(i) + "</td></tr>\r\n";
    page += "</table></td></tr>\r\n</table>\r\n</body></html>\r\n";
    const SlicedReport report = SliceReportPage(page, 3);
    QVERIFY(report.IsSliced());
    for (const ReportSlice& slice : report.slices) {
      const QByteArray bytes = page.mid(slice.ranges.front().first);
      // A part begins at a row's start (or after the table), never at its second line, and
      // never inside the inner table.
      QVERIFY2(!bytes.startsWith("<td>B"), bytes.left(40).constData());
      QVERIFY2(!bytes.startsWith("<tr><td>N"), bytes.left(40).constData());
    }
  }

  void AnchorsAndTextAsTheBrowserShowsThem() {
    QByteArray page = ReportPage(30);
    // A name with an entity, an id, and the quality report added after the page's end.
    page.replace("<a name=\"P3\">", "<a name=\"P&amp;3\">");
    page.replace("AFTER<br/>", "<p id=\"summary\">AFTER</p>");
    page += "<br/>\r\n<a name=\"qualityreport\"></a>\r\nQUALITY<br/>\r\n";
    const SlicedReport report = SliceReportPage(page, 10);
    const int lastSlice = static_cast<int>(report.slices.size()) - 1;
    QCOMPARE(report.SliceOfAnchor("P&3"), 0);
    QCOMPARE(report.SliceOfAnchor("summary"), lastSlice);
    QCOMPARE(report.SliceOfAnchor("qualityreport"), lastSlice);
    const QString lastPage = QString::fromUtf8(report.SlicePage(lastSlice));
    QVERIFY(lastPage.contains("QUALITY"));
    QVERIFY(lastPage.endsWith("</body>\r\n</html>\r\n"));
    QVERIFY(!QString::fromUtf8(report.SlicePage(0)).contains("QUALITY"));

    for (const auto& [html, text] : std::vector<std::pair<QString, QString>>{
             {"<tr><td>A&nbsp;B</td><td>C</td></tr>", QString("A") + QChar(0x00A0) + "B\tC\n"},
             {"x  \r\n  y<br/>z", "x y\nz"},
             {"<strong>&lt;b&gt;&amp;&quot;1&quot;&#65;&#x42;</strong>", "<b>&\"1\"AB"},
             {"<a name=\"n\"></a>P1", "P1"}})
      QCOMPARE(VisibleTextOfHtml(html), text);
  }

  void APageInItsOwnCodePage() {
    // "Układ" in windows-1250 (ł is 0xB3).
    QByteArray page = ReportPage(30, "windows-1250");
    page.replace("HEADING", "Uk\xB3" "ad");
    const SlicedReport report = SliceReportPage(page, 10);
    QVERIFY(report.slices.front().text.contains(QString::fromUtf8("Układ")));
    QVERIFY(report.WholePage().contains(QString::fromUtf8("Układ")));
    // The parts keep the page's bytes.
    QVERIFY(report.SlicePage(0).contains("Uk\xB3" "ad"));
  }

  void JoiningRefusesWhatIsNotAPdf() {
    QString error;
    QVERIFY(!JoinPdfDocuments({QByteArray("not a pdf")}, QString(), &error));
    QVERIFY(error.contains("document 1"));
    QVERIFY(!JoinPdfDocuments({QByteArray("%PDF-1.4\nstartxref\n999999\n%%EOF")}, QString(), &error));
  }
};

static RegisterTest<ReportSlicesTest> registeredSlices("ReportSlicesTest");


}  // namespace kelvano::shell::test

#include "html_view_test.moc"

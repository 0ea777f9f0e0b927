// The print preview and the PDF of the text report: the pages of the report page generator,
// their margins in both orientations, the zoom cycle, page navigation, printing and exporting
// pages, and "Zapisz raport jako PDF..." read back with a text extractor.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTimer>

#include <cmath>

#include "shell/print_preview.h"
#include "shell/setup_window.h"
#include "shell_test_support.h"
#include "support/pdf_text.h"

namespace kelvano::shell::test {

namespace {

// A report of `count` numbered lines as wide as the point table.
QString NumberedReport(int count) {
  QStringList lines;
  // Labels count from 1, so the label of a page's first line shows where the page break fell: with
  // 111 lines on a page, page 2 opens with L0112.
  for (int i = 1; i <= count; ++i) {
    // One arg() call fills both places marked %1, so the number stands at the start and at the
    // very end of the line. A line cut off at the right edge would lose its ending, which the PDF
    // test would notice. Padding to four digits (7 becomes 0007) keeps the lines equally wide up
    // to 9999, and the Polish letters show that text outside ASCII survives.
    lines << QString("L%1        15:20:21 Fix    114.026    -22.064    -64.799    7645033.677  "
                     "2616985.236  -1.495   10  16  1.2  0.006  0.009  Wysokość_żółć_%1")
                 .arg(i, 4, 10, QChar('0'));
  }
  return lines.join('\n');
}

// Gives the lines as UTF-8 strings, the form in which the PDF helpers take them. Empty lines are
// kept, and an empty text gives one empty line.
std::vector<std::string> StdLines(const QString& text) {
  std::vector<std::string> lines;
  for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
  return lines;
}

// The preview of the window's text view, laid out as the main window lays it out.
struct PreviewOf {
  explicit PreviewOf(TGpsRawOpFrm& window) {
    // The callback keeps a reference to the window, so the window has to be declared first and
    // outlive this object. It is set before the first RegeneratePages and called again by later
    // ones, which is how a test can change the text and see new pages.
    preview.GeneratePagesCallback = [&window](TPrintPreviewFrm& p) { window.GenerateReportPages(p); };
    preview.RegeneratePages();
  }
  TPrintPreviewFrm preview;
};

// The box around the dark pixels of an image.
QRect InkBounds(const QImage& image) {
  // Starts as a null rectangle, which a union ignores, so the first dark pixel alone sets the box.
  // An image with no dark pixel gives the null rectangle back.
  QRect box;
  // Grey values run from 0 to 255 and count as ink below 128, so the pale half of a smoothed
  // letter edge does not widen the box.
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (qGray(image.pixel(x, y)) < 128) box |= QRect(x, y, 1, 1);
  return box;
}

}  // namespace

// Qt Test runs the private slots in the order of their declaration. Since the class has Q_OBJECT
// in a .cpp file, the generated .moc file must be included at the end or the build fails to link.
class PrintPreviewTest : public QObject {
  Q_OBJECT

 private slots:
  void AOneLineReportIsOnePage() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.Memo2()->setPlainText("Raport GNSS");
    PreviewOf of(window);
    QCOMPARE(of.preview.PageCount(), 1);
    QCOMPARE(of.preview.CurrentPage(), 1);
    QCOMPARE(of.preview.StatusText(0), QString("Strona 1 z 1"));
    // The first page is also the last one here, so both directions must be off at once.
    QVERIFY(!of.preview.Action("NextPageBtn")->isEnabled());
    QVERIFY(!of.preview.Action("PriorPageBtn")->isEnabled());
  }

  // The margins, the left one included, are shares of the page height rounded to whole points. A
  // page 842 points high gives round(67.36) = 67 on the left and round(42.1) = 42 at the bottom;
  // one 595 points high gives 48 and 30.
  void MarginsAndFontFollowThePageHeightInBothOrientations() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    // Equal capitals give the ink a straight left edge and a width that can be worked out: 9.6 *
    // 0.6 * 6 = 34.56 points at font size 6, and 46.08 points at size 8.
    window.Memo2()->setPlainText("MMMMMMMMMM\nMMMMMMMMMM");
    PreviewOf of(window);
    for (const bool landscape : {false, true}) {
      of.preview.SetLandscape(landscape);
      of.preview.RegeneratePages();
      // Read after RegeneratePages, so that the layout belongs to the orientation just set and not
      // to the previous round of the loop.
      const TReportPageLayout& layout = of.preview.Document().pages.layout;
      const double h = of.preview.PageSizePoints().height();
      QCOMPARE(layout.landscape, landscape);
      QCOMPARE(layout.leftMargin, std::round(h * 0.08));
      QCOMPARE(layout.topMargin, std::round(h * (landscape ? 0.08 : 0.05)));
      QCOMPARE(layout.bottomMargin, std::round(h * 0.05));
      QCOMPARE(layout.fontSize, landscape ? 8.0 : 6.0);
      // The text as drawn starts at the margins: a page at 144 dpi (2 pixels a point)
      // without the printer's frame.
      ReportPageSet page = of.preview.Document();
      // Cleared in a copy of the document, so the preview keeps its own frame. Left in, the
      // frame's lines would count as ink and the box would measure them instead of the text.
      page.frame = QRectF();
      const QImage image = ReportPageImage(page, 0, 144);
      // Leaves out the lowest quarter of the page, so that nothing drawn at its foot can stretch
      // the box downwards or sideways.
      const QRect ink = InkBounds(image.copy(0, 0, image.width(), image.height() * 3 / 4));
      // Dividing by 2 turns pixels at 144 dpi into points. The 1.5 points of tolerance cover the
      // blank strip beside a letter and the smoothing of its edge.
      QVERIFY2(std::abs(ink.left() / 2.0 - layout.leftMargin) <= 1.5,
               qPrintable(QString::number(ink.left())));
      // A capital starts a little below the top of its line, so the ink may begin anywhere in the
      // upper half of the first line but not above the margin.
      QVERIFY2(ink.top() / 2.0 >= layout.topMargin &&
                   ink.top() / 2.0 <= layout.topMargin + layout.lineHeight * 0.5,
               qPrintable(QString::number(ink.top())));
      // Ten capitals: nine advances of 0.6 of the font size and one letter's ink.
      QVERIFY2(std::abs(ink.width() / 2.0 - 9.6 * 0.6 * layout.fontSize) <= 1.5,
               qPrintable(QString::number(ink.width())));
    }
  }

  void TheZoomButtonCyclesAndNamesItsNextStep() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.Memo2()->setPlainText("x");
    PreviewOf of(window);
    TPrintPreviewFrm& p = of.preview;
    using Z = TPrintPreviewFrm::ZoomState;
    QCOMPARE(p.Zoom(), 100);
    QCOMPARE(p.StatusText(1), QString("%100"));
    // A row holds the state after one click, the menu entry then checked and the hint then shown.
    // The hint belongs to the following click: after the fit to width it already offers the
    // height, and the last row's hint leads back to the first row.
    const struct {
      Z state;
      const char* checked;
      const char* hint;
    } steps[] = {{Z::ToWidth, "ZoomPageWidth", "Dopasowanie do wysokości strony"},
                 {Z::ToHeight, "ZoomPageHeight", "Dopasowanie do całej strony"},
                 {Z::ToFit, "ZoomWholePage", "Rozmiar oryginalny"},
                 {Z::Other, "ZoomActualSize", "Dopasowanie do szerokości strony"}};
    for (const auto& step : steps) {
      p.ZoomButtonClick();
      QCOMPARE(p.ZoomMode(), step.state);
      QCOMPARE(p.Action("ZoomBtn")->toolTip(), QString::fromUtf8(step.hint));
      // Going through all four entries proves that the expected one is checked and that the other
      // three are not.
      for (const char* entry : {"ZoomActualSize", "ZoomPageWidth", "ZoomPageHeight", "ZoomWholePage"})
        QCOMPARE(p.Action(entry)->isChecked(), QString(entry) == step.checked);
    }
    // The fourth click has brought the zoom back to the original size, so the steps below start
    // from a known 100 %.
    QCOMPARE(p.Zoom(), 100);
    p.ZoomIn();
    QCOMPARE(p.Zoom(), 110);
    QCOMPARE(p.StatusText(1), QString("%110"));
    // ZoomActualSize was checked at 100 %, yet at 110 % no entry is, although neither zoom is a
    // fit to the page: the check mark depends on the percentage too.
    for (QAction* entry : p.ZoomMenu()->actions()) QVERIFY(!entry->isChecked());
    QCOMPARE(p.Action("ZoomBtn")->toolTip(), QString("Rozmiar oryginalny"));
    p.ZoomButtonClick();  // any other zoom: back to the original size
    QCOMPARE(p.Zoom(), 100);
    QCOMPARE(p.ZoomMode(), Z::Other);
    // Both ends of the range are tried, since a zoom button has to go off exactly when its next
    // step would leave the range.
    p.SetZoom(TPrintPreviewFrm::kMaxZoom);
    QVERIFY(!p.Action("ZoomInBtn")->isEnabled());
    p.SetZoom(TPrintPreviewFrm::kMinZoom);
    QVERIFY(!p.Action("ZoomOutBtn")->isEnabled());
    // The thumbnails: 15 %, one smaller down to 1.
    QCOMPARE(p.ThumbnailZoom(), 15);
    p.Action("ThumbnailsSmaller")->trigger();
    QCOMPARE(p.ThumbnailZoom(), 14);
    // Set directly to the lower limit, which saves triggering the action fourteen times.
    p.SetThumbnailZoom(1);
    QVERIFY(!p.Action("ThumbnailsSmaller")->isEnabled());
  }

  void PagesAreNavigatedAndEditsInTheTextViewShown() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.Memo2()->setPlainText(NumberedReport(300));
    PreviewOf of(window);
    TPrintPreviewFrm& p = of.preview;
    // 300 lines fill two pages of 111 and leave 78 for the third.
    QCOMPARE(p.PageCount(), 3);  // 111 lines a page upright
    QCOMPARE(p.ThumbnailPreview()->count(), 3);
    p.Action("NextPageBtn")->trigger();
    QCOMPARE(p.StatusText(0), QString("Strona 2 z 3"));
    QVERIFY(p.Action("FirstPageBtn")->isEnabled());
    // Rows of the thumbnail list count from 0 and pages from 1, so row 1 is page 2.
    QCOMPARE(p.ThumbnailPreview()->currentRow(), 1);
    p.Action("LastPageBtn")->trigger();
    QCOMPARE(p.CurrentPage(), 3);
    QVERIFY(!p.Action("NextPageBtn")->isEnabled());
    // The link works both ways: choosing a thumbnail has to turn the page, just as turning the
    // page moved the thumbnail.
    p.ThumbnailPreview()->setCurrentRow(0);
    QCOMPARE(p.CurrentPage(), 1);
    // An edit made in the text view before printing is printed.
    window.Memo2()->setPlainText(NumberedReport(300) + "\n" + NumberedReport(10));
    // The preview does not follow the edit by itself in this test; the regeneration asks the
    // window for its text again.
    p.RegeneratePages();
    QCOMPARE(p.PageCount(), 3);
    // The single line break between the two parts makes 300 + 10 lines. Their 310 lines still fit
    // on three pages, since 3 * 111 = 333, so the line count shows that the edit arrived.
    QCOMPARE(p.Document().lines.size(), 310);
    window.Memo2()->setPlainText(NumberedReport(340));
    p.RegeneratePages();
    // 340 lines are 7 more than three full pages hold, which calls for a fourth.
    QCOMPARE(p.PageCount(), 4);
  }

  void AReportFilledInBlocksIsPrintedLineByLine() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    // Takes the other way into the text view, Fill followed by FinishFill, in place of
    // setPlainText. The preview is made after FinishFill, when the text is complete.
    window.TextView()->Fill(NumberedReport(300));
    window.TextView()->FinishFill();
    PreviewOf of(window);
    QCOMPARE(of.preview.PageCount(), 3);  // 111 lines a page upright, as line by line
    QCOMPARE(of.preview.Document().lines.size(), 300);
    // Index 200 is the line labelled L0201, from the middle of the report. Comparing its text
    // catches lines that were shifted or joined, which the count alone might miss.
    QCOMPARE(of.preview.Document().lines[200], NumberedReport(300).split('\n')[200]);
  }

  void APageRangeIsPrintedAndAPageExported() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.Memo2()->setPlainText(NumberedReport(300));
    PreviewOf of(window);
    TPrintPreviewFrm& p = of.preview;
    p.SetTitle("job");
    // Without the tools the checks of the PDF text are left out one by one. A QSKIP here would
    // also drop the checks of pictures, messages and the clipboard, which do not need them.
    const bool poppler = kelvano::test::HavePopplerTools();

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(sandbox.Path("range.pdf"));
    printer.setPageSize(QPageSize(QPageSize::A4));
    p.PrintPages(printer, 2, 3);
    QVERIFY(QFileInfo(sandbox.Path("range.pdf")).isFile());
    if (poppler) {
      const std::string range = sandbox.Path("range.pdf").toStdString();
      QCOMPARE(kelvano::test::PdfInfo(range, "Pages"), std::string("2"));
      const std::vector<std::string> text = kelvano::test::PdfTextLines(range);
      QCOMPARE(kelvano::test::Words(text.front()).substr(0, 5), std::string("L0112"));
    }

    p.SetCurrentPage(2);
    QStringList offered;
    // The hook answers for the user: it sees the dialog as the preview has set it up and returns
    // the path to write to. Keeping the filters lets the test check which formats were offered.
    p.FileDialogHook = [&](QFileDialog& dialog) {
      offered = dialog.nameFilters();
      return sandbox.Path("page2.pdf");
    };
    p.Action("ExportPage")->trigger();
    QVERIFY(!offered.join(" ").contains("emf", Qt::CaseInsensitive));
    QVERIFY(offered.join(" ").contains("*.png"));
    QVERIFY(QFileInfo(sandbox.Path("page2.pdf")).isFile());
    if (poppler) {
      const std::string page2 = sandbox.Path("page2.pdf").toStdString();
      QCOMPARE(kelvano::test::PdfInfo(page2, "Pages"), std::string("1"));
      const std::vector<std::string> text = kelvano::test::PdfTextLines(page2);
      QCOMPARE(kelvano::test::Words(text.front()).substr(0, 5), std::string("L0112"));
      // A page exported alone keeps its number within the whole report and does not become page 1
      // of 1.
      QVERIFY(std::find(text.begin(), text.end(), "Strona 2 z 3") != text.end());
    }
    // The extension of the path decides the format, so the same call also writes the picture and,
    // where built in, the SVG drawing.
    p.ExportPage(sandbox.Path("page2.png"));
    const QImage png(sandbox.Path("page2.png"));
    // 210 mm / 25.4 * 300 gives 2480 pixels across, and 297 mm gives 3508 down.
    QCOMPARE(png.size(), QSize(2480, 3508));  // A4 at 300 dpi
#ifdef KELVANO_HAVE_QT_SVG
    QVERIFY(offered.join(" ").contains("*.svg"));
    p.ExportPage(sandbox.Path("page2.svg"));
    QFile svg(sandbox.Path("page2.svg"));
    QVERIFY(svg.open(QIODevice::ReadOnly));
    // The label can be found in the file because the text is written as characters, not as
    // outlines or a picture.
    QVERIFY(svg.readAll().contains("L0112"));
#endif
    QStringList messages;
    p.MessageHook = [&](const QString& text) { messages << text; };
    // Returns an extension that the dialog did not offer, as a user might type it. The export has
    // to report this once and leave no file behind.
    p.FileDialogHook = [&](QFileDialog&) { return sandbox.Path("page2.emf"); };
    p.Action("ExportPage")->trigger();
    QCOMPARE(messages.size(), 1);
    QVERIFY(!QFileInfo(sandbox.Path("page2.emf")).exists());

    p.Action("CopyPage")->trigger();
    const QImage copied = QApplication::clipboard()->image();
    // Checked before the sizes are compared, because a null image has height 0 and the ratio below
    // divides by it.
    QVERIFY(!copied.isNull());
    // An A4 sheet upright: 1 to the square root of 2.
    QVERIFY(std::abs(double(copied.width()) / copied.height() - M_SQRT1_2) < 0.002);
  }

  void PrintOpensThePreviewOfTheTextView() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    QVERIFY(OpenAndWait(window, sandbox.Fixture("job1.rw5")));
    int pages = 0;
    QString title;
    // Queued before the action is triggered, because a modal preview holds up the code after
    // trigger() until it closes. The timer fires in the preview's own event loop, notes what it
    // shows and closes it; without reject() the test would hang.
    QTimer::singleShot(0, [&] {
      auto* preview = qobject_cast<TPrintPreviewFrm*>(QApplication::activeModalWidget());
      // With no preview open the values keep their initial state, so the comparisons after the
      // trigger fail. They are made there because a failing check inside the lambda would leave
      // the lambda alone, not the test.
      if (preview) {
        pages = preview->PageCount();
        title = preview->Title();
        preview->reject();
      }
    });
    window.Action("Drukuj1")->trigger();
    QVERIFY(window.PrintPreview());
    QCOMPARE(pages, 1);
    QCOMPARE(title, QString("job1"));
  }

  void ThePdfOfA300LineReportHoldsEveryLineWhole() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    QVERIFY(OpenAndWait(window, sandbox.Fixture("job1.rw5")));
    window.UpdateMenuStates();
    QVERIFY(window.Action("MenuItemSaveReportPdf")->isEnabled());
    // The text as shown, edits included.
    const QString report = NumberedReport(300);
    window.Memo2()->setPlainText(report);
    const QString path = sandbox.Path("report.pdf");
    // Gives a path only to a dialog that proposes the pdf suffix. For any other dialog the answer
    // is empty, so no file appears and the next check fails.
    window.FileDialogHook = [&](QFileDialog& dialog) {
      return dialog.defaultSuffix() == "pdf" ? path : QString();
    };
    window.Action("MenuItemSaveReportPdf")->trigger();
    QVERIFY(QFileInfo(path).isFile());
    // QSKIP leaves the whole test function, so the checks that need no tools stand above it.
    if (!kelvano::test::HavePopplerTools()) QSKIP(kelvano::test::kNoPopplerTools);
    const std::string pdf = path.toStdString();
    const std::vector<std::string> lines = StdLines(report);
    // The helper returns the lines that it did not find whole, so an empty list means that none
    // was cut, wrapped or lost.
    QCOMPARE(kelvano::test::LinesNotWholeInPdf(lines, kelvano::test::PdfTextLines(pdf)),
             std::vector<std::string>{});
    QCOMPARE(kelvano::test::PdfInfo(pdf, "Title"), std::string("job1"));
    // As many pages as the preview of the same text.
    PreviewOf of(window);
    QCOMPARE(kelvano::test::PdfInfo(pdf, "Pages"), std::to_string(of.preview.PageCount()));
  }

  void TheHtmlReportIsPrintedToPdfByItsView() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    QWidget* html = window.SetupForm()->Control("RadioButtonHtmlMode");
    QVERIFY(html);
    // Set before the file is opened, because the report is made in the style chosen at that time.
    html->setProperty("checked", true);
    QVERIFY(OpenAndWait(window, sandbox.Fixture("job1.rw5")));
    QVERIFY(window.HtmlViewActive());
    const QString path = sandbox.Path("report-html.pdf");
    window.FileDialogHook = [&](QFileDialog&) { return path; };
    QStringList messages;
    window.MessageHook = [&](const QString& text) { messages << text; };
    window.Action("MenuItemSaveReportPdf")->trigger();
    // The view may write the file in the background.
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(path).size() > 0, 30000);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    if (!kelvano::test::HavePopplerTools()) QSKIP(kelvano::test::kNoPopplerTools);
    // A file that has grown beyond 0 bytes may still be incomplete. The page count stays empty
    // until the tool can read the document, so this waits for a finished PDF before reading its
    // text.
    QTRY_VERIFY_WITH_TIMEOUT(kelvano::test::PdfInfo(path.toStdString(), "Pages") != "", 10000);
    // The dash sends the text to standard output, and UTF-8 is asked for so that the Polish
    // heading can be compared.
    const std::string text =
        kelvano::test::CommandOutput("pdftotext -enc UTF-8 " + kelvano::test::QuotedPath(path.toStdString()) + " -");
    QVERIFY2(text.find("SHELL_JOB") != std::string::npos, text.c_str());
    QVERIFY2(text.find("Układ współrzędnych") != std::string::npos, text.c_str());
  }

  void TheCommandsPdfHasThePreviewsPages() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    const QString raw = QString(KELVANO_SOURCE_DATA_DIR) + "/demo/demo.rw5";
    QVERIFY(OpenAndWait(window, raw));
    PreviewOf of(window);
    for (const bool landscape : {false, true}) {
      of.preview.SetLandscape(landscape);
      of.preview.RegeneratePages();
      const QString pdf = sandbox.Path(landscape ? "demo-landscape.pdf" : "demo.pdf");
      // The command gets the sandbox's settings file, so that its report does not depend on the
      // settings of the user who runs the tests.
      QStringList args{"report", raw, "--settings", QString::fromStdString(sandbox.IniPath()),
                       "--pdf", "-o", pdf};
      if (landscape) args << "--landscape";
      QProcess command;
      command.start(KELVANO_CLI_PATH, args);
      // Waits for the process to end, up to 30 seconds, since its exit code and its file mean
      // nothing before that.
      QVERIFY(command.waitForFinished(30000));
      QCOMPARE(command.exitCode(), 0);
      // Without the tools the test ends here in the first round, after the upright PDF has been
      // made, and the landscape one is not tried.
      if (!kelvano::test::HavePopplerTools()) QSKIP(kelvano::test::kNoPopplerTools);
      QCOMPARE(kelvano::test::PdfInfo(pdf.toStdString(), "Pages"),
               std::to_string(of.preview.PageCount()));
    }
  }
};

// A static object, so its constructor registers the class before main starts running tests.
static RegisterTest<PrintPreviewTest> registered("PrintPreviewTest");

}  // namespace kelvano::shell::test

#include "print_preview_test.moc"

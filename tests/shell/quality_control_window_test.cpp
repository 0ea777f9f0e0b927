/*
 * Checks the quality control window, which lists the report's points that break the ticked
 * criteria and then works on the main window's report. It can step through these points in the
 * text or HTML view, append its result to the report, or have the report made again without them.
 * It reads the report as shown and not the file, so the tests compare its Memo1 with the main
 * window's Memo2. The order matters: FormShow first, then the HTML style if wanted, then the file,
 * and the quality window last.
 */
#include <QAction>
#include <QCheckBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextBlock>
#include <QTextBrowser>

#include "shell/quality_control_window.h"
#include "shell/setup_window.h"
#include "shell/val_edit.h"
#include "shell_test_support.h"

namespace kelvano::shell::test {

namespace {

// qc_job.rw5: points 11 to 15; 12 has RMS2D 0.045, 15 has PDOP 4.6; 14 has PDOP exactly
// 4.0 and 5 satellites (both pass the defaults).
const QString kTwoFailing = QString::fromUtf8(
    "Raport z kontroli jakości\n"
    "=========================\n"
    "\n"
    "Kryteria kontroli jakości:\n"
    " RMS2D<=0,030, RMS1D<=0,050, PDOP<=4,000, Liczba satelitów>=5\n"
    "\n"
    "Punkty nie spełniające kryteriów:\n"
    " 12, 15");
const QString kAllPass =
    QString::fromUtf8("Wszystkie punkty spełniają kryteria kontroli jakości.");

// Has to be called before the file is opened, because the report is written in the style chosen at
// that time. Both buttons are set, so the result does not depend on them excluding each other.
void SetHtmlStyle(TGpsRawOpFrm& window) {
  window.SetupForm()->Control("RadioButtonHtmlMode")->setProperty("checked", true);
  window.SetupForm()->Control("RadioButtonTxtMode")->setProperty("checked", false);
}

// Opens the fixture and the quality window from its menu entry.
TQualityControlFrm* OpenQualityWindow(TGpsRawOpFrm& window, const SettingsSandbox& sandbox) {
  // Each step that fails gives a null pointer, which the calling test checks before it uses the
  // window.
  if (!OpenAndWait(window, sandbox.Fixture("qc_job.rw5"))) return nullptr;
  // Brings the menu entry up to date with the opened report before its state is read.
  window.UpdateMenuStates();
  if (!window.Action("Kontrolajakoci1")->isEnabled()) return nullptr;
  window.Action("Kontrolajakoci1")->trigger();
  // The form can be asked for while it is hidden, so its visibility, not the pointer, tells
  // whether the entry opened it.
  TQualityControlFrm* quality = window.QualityControlForm();
  return quality->isVisible() ? quality : nullptr;
}

// The text is empty when nothing is selected, so a step that selected nothing fails the comparison
// with the point's name.
QString SelectedReportLine(const TGpsRawOpFrm& window) {
  return window.Memo2()->textCursor().selectedText();
}

QString SelectedResultName(const TQualityControlFrm& quality) {
  return quality.Memo1()->textCursor().selectedText();
}

// The anchor the HTML view was sent to last (whichever browser control shows the page).
QString ShownAnchor(const TGpsRawOpFrm& window) {
  const QObject* view = window.WebBrowser1();
  // Reads the address by property name, so no browser class is needed. One kind of view has "url"
  // and a QTextBrowser has "source"; a missing property gives an empty address and leads to the
  // second try.
  QUrl shown = view->property("url").toUrl();
  if (shown.isEmpty()) shown = view->property("source").toUrl();
  // The fragment is the part after the # sign, which is the name of the anchor.
  return shown.fragment();
}

bool ReportHasRowOf(const TGpsRawOpFrm& window, const QString& point) {
  // The blank after the name keeps point 12 from matching a row of point 120.
  for (const QString& line : window.Memo2()->toPlainText().split('\n'))
    if (line.startsWith(point + ' ')) return true;
  return false;
}

}  // namespace

class QualityControlWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void EntryNeedsAReportWithQualityRows() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    window.UpdateMenuStates();
    QVERIFY(!window.Action("Kontrolajakoci1")->isEnabled());
    // Triggering a disabled action does nothing, so the window must still be hidden afterwards.
    window.Action("Kontrolajakoci1")->trigger();
    QVERIFY(!window.QualityControlForm()->isVisible());
  }

  void ControlsStartAtTheirDefaults() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    TQualityControlFrm& quality = *window.QualityControlForm();
    QCOMPARE(quality.windowTitle(), QString::fromUtf8("Kontrola jakości"));
    for (QCheckBox* box : {quality.CheckBoxRMS2D(), quality.CheckBoxRMS1D(), quality.CheckBoxPDOP(),
                           quality.CheckBoxSAT()})
      QVERIFY(box->isChecked());
    QCOMPARE(quality.CheckBoxSAT()->text(), QString::fromUtf8("Za mało satelitów"));
    QCOMPARE(quality.ValEditRMS2D()->text(), QString("0,030"));
    QCOMPARE(quality.ValEditRMS1D()->text(), QString("0,050"));
    QCOMPARE(quality.ValEditPDOP()->text(), QString("4,000"));
    QCOMPARE(quality.SpinEditSAT()->value(), 5);
    QCOMPARE(quality.SpinEditSAT()->minimum(), 1);
    QCOMPARE(quality.SpinEditSAT()->maximum(), 999);
    // No report has been read here, so there are no failing points to show or to leave out.
    QVERIFY(!quality.ButtonDeleteAndRefreshMain()->isEnabled());
    QVERIFY(!quality.ButtonShowPoint()->isEnabled());
    QCOMPARE(quality.BitBtn1()->text(),
             QString::fromUtf8("Dodaj raport z kontroli jakości do głównego raportu"));
  }

  void ShowsTheTwoFailingPoints() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    TQualityControlFrm* quality = OpenQualityWindow(window, sandbox);
    QVERIFY(quality);
    QCOMPARE(quality->Memo1()->toPlainText(), kTwoFailing);
    QVERIFY(quality->ButtonShowPoint()->isEnabled());
    QVERIFY(quality->ButtonDeleteAndRefreshMain()->isEnabled());
    // Nothing has been stepped to yet; the value is set by the first click on the show button.
    QVERIFY(!quality->ShownLine());
  }

  void CriteriaAsTypedAndTheirLimits() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    TQualityControlFrm* quality = OpenQualityWindow(window, sandbox);
    QVERIFY(quality);
    // Kept for comparison: clearing all four boxes must not wipe the result already shown.
    const QString before = quality->Memo1()->toPlainText();
    for (QCheckBox* box : {quality->CheckBoxRMS2D(), quality->CheckBoxRMS1D(),
                           quality->CheckBoxPDOP(), quality->CheckBoxSAT()})
      box->click();
    // Without a criterion the refresh is off and the last result stays.
    QVERIFY(!quality->ButtonRefreshQualityReport()->isEnabled());
    QCOMPARE(quality->Memo1()->toPlainText(), before);

    quality->CheckBoxPDOP()->click();
    QVERIFY(quality->ButtonRefreshQualityReport()->isEnabled());
    quality->ButtonRefreshQualityReport()->click();
    QStringList lines = quality->Memo1()->toPlainText().split('\n');
    // Index 4 is the line of criteria, after the title, its underline, an empty line and the
    // heading. Just the ticked criterion is listed.
    QCOMPARE(lines[4], QString(" PDOP<=4,000"));
    QCOMPARE(lines.last(), QString(" 15"));  // 14 with PDOP 4.0 passes

    // The limit appears in the report as typed, without being padded to three decimals. At 3,99
    // point 14 with its PDOP of 4.0 now fails along with 15.
    quality->ValEditPDOP()->setText("3,99");
    quality->ButtonRefreshQualityReport()->click();
    lines = quality->Memo1()->toPlainText().split('\n');
    QCOMPARE(lines[4], QString(" PDOP<=3,99"));
    QCOMPARE(lines.last(), QString(" 14, 15"));

    quality->CheckBoxPDOP()->click();
    quality->CheckBoxSAT()->click();
    // Point 14 has 5 satellites and fails a minimum of 6. Point 15 passes now, because its PDOP is
    // no longer tested.
    quality->SpinEditSAT()->setValue(6);
    quality->ButtonRefreshQualityReport()->click();
    lines = quality->Memo1()->toPlainText().split('\n');
    QCOMPARE(lines[4], QString::fromUtf8(" Liczba satelitów>=6"));
    QCOMPARE(lines.last(), QString(" 14"));
    // An unticked criterion holds no value at all, which differs from a limit of zero.
    const TQualityCriteria criteria = quality->GetCriteria();
    QVERIFY(criteria.MinSatellites == 6);
    QCOMPARE(criteria.MaxPDOP.has_value(), false);
  }

  void StepsThroughTheFailingPointsInTheTextView() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    TQualityControlFrm* quality = OpenQualityWindow(window, sandbox);
    QVERIFY(quality);
    // The null entry marks the click after the last failing point, and the "12" after it proves
    // that the walk starts again. The list type is written out because it cannot be deduced from
    // strings mixed with nullptr.
    for (const char* point : std::initializer_list<const char*>{"12", "15", nullptr, "12"}) {
      // Moves the cursor of the result away from the last name, so that the selection checked
      // below has to come from this click.
      quality->Memo1()->moveCursor(QTextCursor::Start);
      quality->ButtonShowPoint()->click();
      if (!point) {
        // After the last failing point the click only starts the walk over.
        QVERIFY(!quality->ShownLine());
        continue;
      }
      QVERIFY2(SelectedReportLine(window).startsWith(QString(point) + ' '),
               qPrintable(SelectedReportLine(window)));
      // "abc" ends the point's row, so the selection reaches from the name to the last column.
      QVERIFY(SelectedReportLine(window).endsWith("abc"));  // the whole row
      // The name in the result may be selected a little later than the row, so this check repeats
      // until it holds or times out.
      QTRY_COMPARE(SelectedResultName(*quality), QString(point));
    }
  }

  void ShowsAFailingPointFarDownALongReport() {
    SettingsSandbox sandbox;
    // qc_job.rw5 with 150 passing copies of point 11 before point 15: 15's row lies in a
    // later group of the text view's lines.
    QFile source(sandbox.Fixture("qc_job.rw5"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    const QString job = QString::fromUtf8(source.readAll());
    const QStringList lines = job.split('\n');
    // Twelve lines from index 13 on are the record of point 11. The check below stops the test if
    // the fixture changes and these positions no longer fit.
    const QString point11 = lines.mid(13, 12).join('\n') + '\n';
    QVERIFY(point11.startsWith("--DT") && point11.contains("PN11,"));
    QString copies;
    // The copies are named 2000 to 2149, so none of them clashes with points 11 to 15.
    for (int i = 0; i < 150; ++i) copies += QString(point11).replace("PN11,", QString("PN2%1,").arg(i, 3, 10, QChar('0')));
    // Finds the record of point 15 by its date and time. The result is -1 if it is not there,
    // which the next check catches before the text is cut at this place.
    const qsizetype before15 = job.indexOf("--DT03-02-2025\n--TM09:25:00");
    QVERIFY(before15 > 0);
    QFile longJob(sandbox.Path("qc_long.rw5"));
    QVERIFY(longJob.open(QIODevice::WriteOnly));
    longJob.write((job.left(before15) + copies + job.mid(before15)).toUtf8());
    // Closing writes the buffered text to disk; the window would otherwise read a file that may be
    // incomplete.
    longJob.close();

    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    QVERIFY(OpenAndWait(window, longJob.fileName()));
    window.UpdateMenuStates();
    window.Action("Kontrolajakoci1")->trigger();
    TQualityControlFrm* quality = window.QualityControlForm();
    QVERIFY(quality->isVisible());
    for (const char* point : {"12", "15"}) {
      quality->Memo1()->moveCursor(QTextCursor::Start);
      quality->ButtonShowPoint()->click();
      QVERIFY2(SelectedReportLine(window).startsWith(QString(point) + ' '),
               qPrintable(SelectedReportLine(window)));
      QVERIFY(SelectedReportLine(window).endsWith("abc"));
    }
    // 15's row: after the copies, on screen.
    ReportTextView* view = window.TextView();
    // Counting the line breaks before the cursor gives its line, counted from 0 as LineText
    // expects it.
    const int row = view->toPlainText().left(view->textCursor().position()).count('\n');
    QVERIFY(row > 150);
    QVERIFY(view->LineText(row).startsWith("15 "));
    // Both rectangles are in the viewport's coordinates, so this proves that the view has scrolled
    // to the selected row.
    QVERIFY(view->viewport()->rect().contains(view->cursorRect().center()));
  }

  void StepsThroughTheFailingPointsInTheHtmlView() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    SetHtmlStyle(window);
    TQualityControlFrm* quality = OpenQualityWindow(window, sandbox);
    QVERIFY(quality);
    QVERIFY(window.HtmlViewActive());
    // The same result has to come out of the HTML report as out of the text report.
    QCOMPARE(quality->Memo1()->toPlainText(), kTwoFailing);
    for (const char* point : std::initializer_list<const char*>{"12", "15", nullptr, "12", "15"}) {
      quality->ButtonShowPoint()->click();
      if (!point) {
        QVERIFY(!quality->ShownLine());
        continue;
      }
      // The anchors in the HTML report bear the point names, so stepping to a point means going to
      // the anchor of its name.
      QCOMPARE(ShownAnchor(window), QString(point));
      QTRY_COMPARE(SelectedResultName(*quality), QString(point));
    }
    // The engine writes the anchors the view jumps to.
    QVERIFY(window.Memo2()->toPlainText().contains("<a name=\"12\"></a>") ||
            window.Memo2()->toPlainText().contains("name=\"12\""));
  }

  void AppendsTheResultToTheTextReport() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    TQualityControlFrm* quality = OpenQualityWindow(window, sandbox);
    QVERIFY(quality);
    const QString before = window.Memo2()->toPlainText();
    quality->BitBtn1()->click();
    QVERIFY(!quality->isVisible());
    // Two line breaks set the result apart from the report, and one more ends it. The report
    // itself must be unchanged before them.
    QCOMPARE(window.Memo2()->toPlainText(), before + "\n\n" + kTwoFailing + "\n");
  }

  void AppendsTheResultToTheHtmlReport() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    SetHtmlStyle(window);
    TQualityControlFrm* quality = OpenQualityWindow(window, sandbox);
    QVERIFY(quality);
    const QString before = window.Memo2()->toPlainText();
    quality->BitBtn1()->click();
    QVERIFY(!quality->isVisible());
    // Cutting off as many characters as the report had before leaves the appendix alone to
    // compare.
    const QString added = window.Memo2()->toPlainText().mid(before.size());
    // The result is rewritten for HTML: < and > are escaped, so <=0,030 becomes &lt;=0,030, and
    // line breaks become <br/>. The anchor at its start is where the view is sent next.
    QCOMPARE(added, QString::fromUtf8(
                        "\n<br/>\n<a name=\"qualityreport\"></a>\n"
                        "<strong><u>Raport z kontroli jakości</u></strong><br/><br/>"
                        "Kryteria kontroli jakości:<br/> RMS2D&lt;=0,030, RMS1D&lt;=0,050, "
                        "PDOP&lt;=4,000, Liczba satelitów&gt;=5<br/><br/>"
                        "Punkty nie spełniające kryteriów:<br/> 12, 15\n<br/>"));
    QCOMPARE(ShownAnchor(window), QString("qualityreport"));
    // The page shown is the report with its appendix.
    QFile page(window.HtmlReportPath());
    QVERIFY(page.open(QIODevice::ReadOnly));
    QVERIFY(page.readAll().contains("<a name=\"qualityreport\"></a>"));
  }

  void RegeneratesOnceWithoutTheFailingPoints() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    TQualityControlFrm* quality = OpenQualityWindow(window, sandbox);
    QVERIFY(quality);
    QVERIFY(ReportHasRowOf(window, "12"));
    // Set up before the click, so that the signal cannot be missed however soon the report is
    // done.
    QSignalSpy finished(&window, &TGpsRawOpFrm::ReportFinished);
    quality->ButtonDeleteAndRefreshMain()->click();
    QVERIFY(!quality->isVisible());
    // Runs the event loop until the signal comes, for at most 20 seconds. Its first argument,
    // checked next, tells whether the report succeeded.
    QVERIFY(finished.wait(20000));
    QVERIFY(finished.first().first().toBool());
    for (const char* point : {"12", "15"}) QVERIFY(!ReportHasRowOf(window, point));
    // The points that passed must remain, which an empty or broken report would not satisfy.
    for (const char* point : {"11", "13", "14"}) QVERIFY(ReportHasRowOf(window, point));

    window.Action("Kontrolajakoci1")->trigger();
    QVERIFY(quality->isVisible());
    // With the failing points gone from the report no point fails, so the sentence takes the place
    // of the list and both buttons have nothing to work on.
    QVERIFY(quality->Memo1()->toPlainText().endsWith("\n" + kAllPass));
    QVERIFY(!quality->ButtonShowPoint()->isEnabled());
    QVERIFY(!quality->ButtonDeleteAndRefreshMain()->isEnabled());
    quality->BitBtn2()->click();
    QVERIFY(!quality->isVisible());

    // The thresholds held for that one report: the next refresh shows every point.
    window.ReopenRawFile();
    // Waits for one more signal. The spy still holds the one from the first report, so its first
    // entry would not tell about this one.
    QVERIFY(finished.wait(20000));
    QVERIFY(ReportHasRowOf(window, "12"));
    QVERIFY(ReportHasRowOf(window, "15"));
  }

  void RegeneratesFromTheFileAsReadEvenWhenItIsGone() {
    // The report without the failing points is made from the lines already read: the file
    // removed (or changed) since does not matter.
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    QStringList messages;
    window.MessageHook = [&](const QString& text) { messages << text; };
    window.FormShow();
    TQualityControlFrm* quality = OpenQualityWindow(window, sandbox);
    QVERIFY(quality);
    // remove() returns true just when it deleted a file, so this also proves that the file opened
    // from the sandbox was really there.
    QVERIFY(QFile::remove(sandbox.Path("qc_job.rw5")));
    QSignalSpy finished(&window, &TGpsRawOpFrm::ReportFinished);
    quality->ButtonDeleteAndRefreshMain()->click();
    QVERIFY(finished.wait(20000));
    QVERIFY(finished.first().first().toBool());
    for (const char* point : {"12", "15"}) QVERIFY(!ReportHasRowOf(window, point));
    for (const char* point : {"11", "13", "14"}) QVERIFY(ReportHasRowOf(window, point));
    // A reader that went back to the missing file would have to complain, so no message may have
    // appeared.
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
    // The window keeps the path of its raw file even though nothing exists there now.
    QCOMPARE(QFileInfo(QString::fromStdString(window.RawFilePath())).fileName(),
             QString("qc_job.rw5"));
  }

  void ReadsTheShownReportNotTheFile() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    TQualityControlFrm* quality = OpenQualityWindow(window, sandbox);
    QVERIFY(quality);
    // With the file gone, the refresh and the step to a point can draw on the shown report alone.
    QVERIFY(QFile::remove(sandbox.Path("qc_job.rw5")));
    quality->ButtonRefreshQualityReport()->click();
    QCOMPARE(quality->Memo1()->toPlainText(), kTwoFailing);
    quality->ButtonShowPoint()->click();
    QVERIFY(SelectedReportLine(window).startsWith("12 "));
  }
};

static RegisterTest<QualityControlWindowTest> registerQualityControlWindowTest(
    "QualityControlWindowTest");

}  // namespace kelvano::shell::test

#include "quality_control_window_test.moc"

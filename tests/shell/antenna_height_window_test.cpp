/*
 * Fills in the antenna height table as a user would and checks how the heights in the generated
 * report change. The tests open a job, write cells of the grid, start a report generation and read
 * the height column back out of the report's text. A report is generated while the event loop
 * runs, so a test waits for the ReportFinished signal before it reads the text. The sandbox
 * supplies fixtures and a private settings file, which the command line program is also given so
 * that both reports can be compared.
 */
#include <QAction>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>

#include "shell/antenna_height_window.h"
#include "shell/qr_grid.h"
#include "shell/setup_window.h"
#include "shell_test_support.h"

namespace kelvano::shell::test {

namespace {

// A failed QVERIFY returns from this helper, not from the calling test. The file is flushed and
// closed when `file` goes out of scope, so the caller can have it read right away.
void WriteFile(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(bytes);
}

// The report row of `point` (the text style's line beginning with its name).
QString RowOf(const QString& report, const QString& point) {
  // The space after the name keeps "1" from matching the row of "12".
  for (const QString& line : report.split('\n'))
    if (line.startsWith(point + ' ')) return line;
  return {};
}

// The height column of a point's row: the 8th figure after the name (dX dY dZ x y h).
QString HeightOf(const QString& report, const QString& point) {
  // Runs of padding spaces count as one separator, and cell 0 is the name. Rows with fewer than
  // nine cells give an empty string, which makes the comparison fail rather than read past the
  // end.
  const QStringList cells = RowOf(report, point).split(' ', Qt::SkipEmptyParts);
  return cells.size() > 8 ? cells[8] : QString();
}

// Clicks "Odśwież raport" and waits for the report.
bool RefreshAndWait(TGpsRawOpFrm& window) {
  // Connected before the click, so the signal cannot be missed.
  QSignalSpy finished(&window, &TGpsRawOpFrm::ReportFinished);
  window.AntHCorForm()->Button1()->click();
  // wait counts signals that arrive after it is called, so this relies on the report finishing
  // through the event loop. The signal's first argument tells whether the generation succeeded.
  return finished.wait(20000) && finished.first().first().toBool();
}

QString CommandReport(const SettingsSandbox& sandbox, const QStringList& arguments) {
  QProcess command;
  command.start(KELVANO_CLI_PATH,
                QStringList{"report"} + arguments +
                    QStringList{"--settings", QString::fromStdString(sandbox.IniPath())});
  // "failed" can equal no real report, so a timeout or an error code shows up as a difference in
  // the calling test.
  if (!command.waitForFinished(20000) || command.exitCode() != 0) return "failed";
  // Line ends are reduced to "\n" because the text of a QPlainTextEdit has no carriage returns.
  return QString::fromUtf8(command.readAllStandardOutput()).remove('\r');
}

}  // namespace

class AntennaHeightWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void WindowStartsWithOneEmptyRow() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    window.UpdateMenuStates();
    QVERIFY(window.Action("Korektawysokocianteny1")->isEnabled());
    window.Action("Korektawysokocianteny1")->trigger();
    TAntHCorFrm& antenna = *window.AntHCorForm();
    QVERIFY(antenna.isVisible());
    QCOMPARE(antenna.windowTitle(), QString::fromUtf8("Korekta wysokości anteny"));
    TQrGrid& grid = *antenna.GridCorAH();
    // The header is row 0 and counts as a row, so 2 means one row to fill in.
    QCOMPARE(grid.RowCount(), 2);
    QCOMPARE(grid.Naglowek(), QStringList({"t   ll.p.", QString::fromUtf8("f3   Wysokość anteny"),
                                           "t   lOd punktu", "t   lDo punktu"}));
    QVERIFY(grid.RowCountChanging());
    QVERIFY(grid.RowIndexDisplay());
    QCOMPARE(grid.RowSelectionDisplayMode(), int(TQrGrid::MarkButtonShadow));
    QVERIFY(antenna.Memo1()->isReadOnly());
    QVERIFY(antenna.Memo1()->toPlainText().endsWith(QString::fromUtf8("wypełnić kolumnę \"Od punktu\".")));
    // Nothing to read again before a file is open.
    QVERIFY(!antenna.Button1()->isEnabled());
    QCOMPARE(antenna.Button2()->text(), QString::fromUtf8("Wyczyść tabelkę"));
  }

  void ARangeRaisesTheHeightsAsTheCommandDoes() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    const QString raw = sandbox.Fixture("qc_job.rw5");
    QVERIFY(OpenAndWait(window, raw));
    // The report without any correction, the base for the 117.800 that the table is to raise.
    const QString recorded = window.Memo2()->toPlainText();
    QCOMPARE(HeightOf(recorded, "12"), QString("117.800"));

    window.Action("Korektawysokocianteny1")->trigger();
    TQrGrid& grid = *window.AntHCorForm()->GridCorAH();
    QVERIFY(window.AntHCorForm()->Button1()->isEnabled());
    // SetCells takes the column first: 1 is the height, 2 the first point and 3 the last point of
    // the range; row 1 is the first below the header.
    grid.SetCells(1, 1, "1,8");  // as typed, with a decimal comma
    grid.SetCells(2, 1, "12");
    grid.SetCells(3, 1, "14");
    QVERIFY(RefreshAndWait(window));
    const QString corrected = window.Memo2()->toPlainText();
    // A pole entered 0.200 too high: the ground heights of 12 to 14 rise by 0.200.
    QCOMPARE(HeightOf(corrected, "11"), QString("117.900"));
    // The recorded height of the antenna is 2.000, so entering 1.800 gives 117.800 + (2.000 -
    // 1.800) = 118.000. Points 11 and 15 lie outside the range.
    QCOMPARE(HeightOf(corrected, "12"), QString("118.000"));
    QCOMPARE(HeightOf(corrected, "13"), QString("117.900"));
    QCOMPARE(HeightOf(corrected, "14"), QString("117.800"));
    QCOMPARE(HeightOf(corrected, "15"), QString("117.500"));
    // The new antenna height has to be announced before the row of 12, and the recorded 2.000 has
    // to return after the row of 14; otherwise the report's text would contradict its figures.
    const QString before12 = corrected.left(corrected.indexOf(RowOf(corrected, "12")));
    QVERIFY(before12.trimmed().endsWith(QString::fromUtf8("Wysokość anteny: 1.800")) ||
            before12.contains(QString::fromUtf8("Wysokość anteny: 1.800")));
    QVERIFY(corrected.mid(corrected.indexOf(RowOf(corrected, "14")))
                .contains(QString::fromUtf8("Wysokość anteny: 2.000")));

    // The same range as in the grid, but with a decimal point, because the comma separates the
    // fields here.
    WriteFile(sandbox.Path("heights.csv"), "1.800,12,14\n");
    QCOMPARE(CommandReport(sandbox, {raw, "--antenna-table", sandbox.Path("heights.csv")}).trimmed(),
             corrected.trimmed());
  }

  void EveryGenerationReadsTheTable() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    TQrGrid& grid = *window.AntHCorForm()->GridCorAH();
    // Filled in before a file is open, so the first generation has to pick the table up by itself.
    // Point 13 is recorded as 117.700 with an antenna of 2.000, so 1.9 gives 117.800, 1.7 gives
    // 118.000 and 2 gives 117.700 again.
    grid.SetCells(1, 1, "1.9");
    grid.SetCells(2, 1, "13");
    // A new file.
    QVERIFY(OpenAndWait(window, sandbox.Fixture("qc_job.rw5")));
    QCOMPARE(HeightOf(window.Memo2()->toPlainText(), "13"), QString("117.800"));
    // The options window's OK with the refresh box ticked.
    grid.SetCells(1, 1, "1.7");
    window.SetupForm()->Control("CheckBoxAutoRefresh")->setProperty("checked", true);
    // One spy serves both generations below, since each wait looks for a further signal.
    QSignalSpy finished(&window, &TGpsRawOpFrm::ReportFinished);
    window.SetupForm()->ButtonOK()->click();
    QVERIFY(finished.wait(20000));
    QCOMPARE(HeightOf(window.Memo2()->toPlainText(), "13"), QString("118.000"));
    // The menu's refresh.
    grid.SetCells(1, 1, "2");
    window.Action("WczytajponownieplikRAW1")->trigger();
    QVERIFY(finished.wait(20000));
    QCOMPARE(HeightOf(window.Memo2()->toPlainText(), "13"), QString("117.700"));
  }

  void ClearingAndAnEmptyFirstHeightGiveTheRecordedHeights() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    QVERIFY(OpenAndWait(window, sandbox.Fixture("qc_job.rw5")));
    const QString recorded = window.Memo2()->toPlainText();
    TAntHCorFrm& antenna = *window.AntHCorForm();
    TQrGrid& grid = *antenna.GridCorAH();
    // The first row has no height: the later row is ignored too.
    grid.SetCells(2, 1, "11");
    // Header and two rows; the second row has to exist before its cells are written.
    grid.SetRowCount(3);
    grid.SetCells(1, 2, "1.5");
    grid.SetCells(2, 2, "12");
    QVERIFY(RefreshAndWait(window));
    // The second row alone would have changed point 12, so an identical report shows that it was
    // not applied.
    QCOMPARE(window.Memo2()->toPlainText(), recorded);

    grid.SetCells(1, 1, "1.5");
    QVERIFY(RefreshAndWait(window));
    // With the first height filled in the report changes, which shows that the equality above was
    // not due to a table that is never read.
    QVERIFY(window.Memo2()->toPlainText() != recorded);
    antenna.Button2()->click();
    // Clearing also takes away the added row, back to the header and one empty row.
    QCOMPARE(grid.RowCount(), 2);
    QVERIFY(grid.IsEmpty());
    QVERIFY(RefreshAndWait(window));
    QCOMPARE(window.Memo2()->toPlainText(), recorded);
  }

  void ExplanationAndHeaderComeFromTheLanguage() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    // Written after the window was built, so the test covers a change of language in an existing
    // window. The Name entry selects the .lng file of the same name.
    WriteFile(sandbox.Path("Languages.ini"), "[Language]\nName=Testish\n");
    WriteFile(sandbox.Path("Testish.lng"),
              "[Translations]\n"
              "AntHCorFrm.Caption=Antenna height correction\n"
              "AntHCorFrm.Button1.Caption=Refresh report\n"
              "[Messages]\n"
              "msgAntHCorInfo=Type the antenna height here.#13#10Second line.\n"
              "msgAntHCorTblHeader=t   lNo.#13#10f3   Antenna height#13#10t   lFrom point#13#10"
              "t   lTo point\n");
    SetupLanguage("", {sandbox.Path("").toStdString()});
    window.Action("Korektawysokocianteny1")->trigger();
    TAntHCorFrm& antenna = *window.AntHCorForm();
    QCOMPARE(antenna.windowTitle(), QString("Antenna height correction"));
    QCOMPARE(antenna.Button1()->text(), QString("Refresh report"));
    QCOMPARE(antenna.Memo1()->toPlainText(), QString("Type the antenna height here.\nSecond line."));
    // The part before the caption is not displayed: "f3   Antenna height" shows as "Antenna
    // height".
    QCOMPARE(antenna.GridCorAH()->DspStr(1, 0), QString("Antenna height"));
    // The title is found regardless of case: "to point" matches "To point".
    QCOMPARE(antenna.GridCorAH()->ColIndexByTitle("to point"), 3);
    QCOMPARE(antenna.GridCorAH()->ColCount(), 4);
    // The language holds for the whole process, so it is put back for the tests that run after
    // this one.
    SetupLanguage("", std::vector<std::string>{});
  }
};

// A static object, so the test is registered before main starts.
static RegisterTest<AntennaHeightWindowTest> registerAntennaHeightWindowTest(
    "AntennaHeightWindowTest");

}  // namespace kelvano::shell::test

#include "antenna_height_window_test.moc"

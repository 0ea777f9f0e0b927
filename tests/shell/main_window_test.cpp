/*
 * Drives the main window through its own actions and hooks, then checks what the user would see:
 * text view, page, title, menu entries, messages, saved files and settings. Opening a file runs
 * asynchronously, so a test either goes through OpenAndWait or creates a QSignalSpy on
 * ReportFinished, starts the run and waits up to 20 seconds. FileDialogHook answers in place of a
 * file dialog and MessageHook collects the messages, so nothing waits for a user. Options are set
 * on the setup form before the run that has to use them.
 */
#include <QAction>
#include <QDir>
#include <QDropEvent>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTextCursor>
#include <QTimer>
#include <QToolButton>

#include "infra/text_file.h"
#include "shell/setup_window.h"
#include "shell/text_report_window.h"
#include "shell_test_support.h"

namespace kelvano::shell::test {

namespace {

// Reads without text mode, so "\r\n" and windows-1250 bytes reach the checks exactly as they lie
// in the file.
QByteArray ReadBytes(const QString& path) {
  QFile file(path);
  file.open(QIODevice::ReadOnly);
  return file.readAll();
}

// Goes through the "checked" property, which check boxes and radio buttons share, so the control's
// class need not be known. The change sits only in the form; a test that needs it in the report
// opens or refreshes a file afterwards.
void SetOption(TGpsRawOpFrm& window, const char* name, bool checked) {
  QWidget* control = window.SetupForm()->Control(name);
  QVERIFY(control);
  control->setProperty("checked", checked);
}

}  // namespace

// Each private slot is run as a test of its own. The sandbox is the first local in each of them
// and so is destroyed last: windows read and write settings while they live and close, and the
// sandbox has to outlast them.
class MainWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void OpeningFillsTheTextView() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    QVERIFY(!window.Action("ZapiszplikTXT1")->isEnabled());
    QVERIFY(OpenAndWait(window, sandbox.Fixture("job1.rw5")));
    QVERIFY(window.Memo2()->toPlainText().contains("SHELL_JOB"));
    // isVisibleTo tells whether the view would show once the window does, so the check does not
    // need the window on the screen.
    QVERIFY(window.Memo2()->isVisibleTo(&window));
    QVERIFY(!window.HtmlViewActive());
    QVERIFY(window.windowTitle().startsWith("job1.rw5 - "));
    // The menu states are brought up to date by this call before they are read; the entries
    // checked below need an open report.
    window.UpdateMenuStates();
    QVERIFY(window.Action("ZapiszplikTXT1")->isEnabled());
    QVERIFY(window.Action("Eksportujwsprzdnepomierzonychpunktw1")->isEnabled());
    QVERIFY(window.Action("WczytajponownieplikRAW1")->isEnabled());
  }

  // In this style the text view holds the page's source while the browser shows the rendered page,
  // so both are read. The save entry changes its text with the style too.
  void OpeningInHtmlStyleShowsThePage() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    SetOption(window, "RadioButtonHtmlMode", true);
    QVERIFY(OpenAndWait(window, sandbox.Fixture("job1.rw5")));
    QVERIFY(window.HtmlViewActive());
    QVERIFY(window.Memo2()->toPlainText().contains("<html", Qt::CaseInsensitive));
    const QString shown = PageText(*window.WebBrowser1());
    QVERIFY(shown.contains("SHELL_JOB"));
    QVERIFY(shown.contains("Układ współrzędnych"));
    QCOMPARE(window.Action("ZapiszplikTXT1")->text(), QString("Zapisz raport HTML"));
    const QString page = window.HtmlReportPath();
    QVERIFY(page.endsWith("/KelvanoRaport.html"));
    QVERIFY(QFileInfo(page).isFile());
    // Only the user may read the folder of the page.
    QCOMPARE(QFileInfo(QFileInfo(page).absolutePath()).permissions() &
                 (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
             QFile::Permissions());
  }

  // Links three places that must agree on the options: the report shown, the settings file, and
  // the command line program reading that same file. An option that one of the two programs read
  // differently would make the texts differ at the end.
  void OkWithRefreshRegeneratesAndTheCommandReadsTheSameOptions() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    const QString raw = sandbox.Fixture("job1.rw5");
    QVERIFY(OpenAndWait(window, raw));
    QVERIFY(window.Memo2()->toPlainText().contains("Kod"));

    SetOption(window, "CheckBoxCode", false);
    // The spy has to exist before the click: it records only signals sent after its creation, and
    // wait() would otherwise miss a run that finished early.
    QSignalSpy finished(&window, &TGpsRawOpFrm::ReportFinished);
    window.SetupForm()->ButtonOK()->click();
    QVERIFY(finished.wait(20000));
    const QString shown = window.Memo2()->toPlainText();
    QVERIFY(!shown.contains("Kod"));
    QVERIFY(sandbox.ReadSettings().contains("[TCheckBox]"));
    QVERIFY(sandbox.ReadSettings().contains("CheckBoxCode=0"));

    QProcess command;
    command.start(KELVANO_CLI_PATH, {"report", raw, "--settings", QString::fromStdString(sandbox.IniPath())});
    QVERIFY(command.waitForFinished(20000));
    QCOMPARE(command.exitCode(), 0);
    // Carriage returns and outer blank space are dropped, because standard output may carry "\r\n"
    // where the text view has "\n". Only the report's content is compared.
    const QString printed = QString::fromUtf8(command.readAllStandardOutput()).remove('\r');
    QCOMPARE(printed.trimmed(), shown.trimmed());
  }

  void CancelRestoresTheStoredOptions() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    // Stores the untouched options first, so that Cancel has a known state to go back to. The two
    // changes after it are made only in the form.
    QVERIFY(window.SetupForm()->SaveConfig());
    SetOption(window, "CheckBoxGMT", true);
    window.SetupForm()->MemoReportTemplate()->setPlainText("changed");
    window.SetupForm()->ButtonCancel()->click();
    QCOMPARE(window.SetupForm()->Control("CheckBoxGMT")->property("checked").toBool(), false);
    QVERIFY(window.SetupForm()->MemoReportTemplate()->toPlainText().startsWith("Data: $DATAR"));
  }

  // Each line is numbered and ends in the same two coordinates, and six of them get "needle"
  // appended. Because the match is the last word of its line, the selection's end must equal
  // LineEnd of that line, which also proves that a line number maps to the right place in the
  // view.
  void FindWalksTheMatchesAcrossTheTextBlocks() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    QStringList messages;
    window.MessageHook = [&](const QString& text) { messages << text; };
    window.FormShow();
    // The view holds the lines in groups; the matches sit at and after a group's edges.
    QStringList lines;
    for (int i = 0; i < 400; ++i) lines << QString("%1  5785997.770  7500003.420").arg(i);
    // 63 and 64, like 127 and 128, are neighbours on both sides of a multiple of 64; 10 and 390
    // lie well inside the text.
    const int matchLines[] = {10, 63, 64, 127, 128, 390};
    for (int line : matchLines) lines[line] += "  needle";
    window.TextView()->Fill(lines.join('\n'));
    window.TextView()->FinishFill();
    for (int line : matchLines) {
      window.FindRequest("NEEDLE", false);
      const QTextCursor found = window.Memo2()->textCursor();
      QCOMPARE(found.selectedText(), QString("needle"));
      QCOMPARE(found.selectionEnd(), window.TextView()->LineEnd(line));
    }
    // The seventh search, after six matches, finds nothing. It must report that once, and messages
    // holding a single entry also shows that the six hits were silent.
    window.FindRequest("needle", false);
    QCOMPARE(messages, QStringList{"Nie znaleziono więcej wystąpień tekstu \"needle\""});
  }

  void FindWalksTheMatchesThenReportsNone() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    QStringList messages;
    window.MessageHook = [&](const QString& text) { messages << text; };
    window.FormShow();
    QVERIFY(OpenAndWait(window, sandbox.Fixture("job1.rw5")));
    const QString text = window.Memo2()->toPlainText();
    const int first = text.indexOf("abc");
    // Found from one character past the first match, the same step the window takes: after a hit
    // at second, FindPos is second + 1, not the end of the match.
    const int second = text.indexOf("abc", first + 1);
    QVERIFY(first >= 0 && second > first);

    window.FindRequest("ABC", false);  // match case off: ABC finds abc
    QCOMPARE(window.Memo2()->textCursor().selectionStart(), first);
    window.FindRequest("abc", false);
    QCOMPARE(window.Memo2()->textCursor().selectionStart(), second);
    QCOMPARE(window.FindPos(), second + 1);
    window.FindRequest("abc", false);
    QCOMPARE(messages, QStringList{"Nie znaleziono więcej wystąpień tekstu \"abc\""});
    // A miss puts the position back to 0, which is why the next search for the same text selects
    // the first match again.
    QCOMPARE(window.FindPos(), 0);
    window.FindRequest("abc", false);  // again from the top
    QCOMPARE(window.Memo2()->textCursor().selectionStart(), first);

    // The position is still behind the first "abc" here, so this miss says that there are no more
    // matches. The miss resets it, so the search for "zzz-none" starts at the top and gets the
    // other message, that the text was not found.
    window.FindRequest("ABC", true);  // a next search, case-sensitive: none
    QCOMPARE(messages.last(), QString("Nie znaleziono więcej wystąpień tekstu \"ABC\""));
    window.FindRequest("zzz-none", false);
    QCOMPARE(messages.last(), QString("Nie znaleziono tekstu \"zzz-none\""));
  }

  void DropOfThreeFilesOpensTheFirst() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    const QString first = sandbox.Fixture("job1.rw5");
    QFile::copy(first, sandbox.Path("second.rw5"));
    QFile::copy(first, sandbox.Path("third.rw5"));
    // The drop is handed over as plain mime data, without a real drag. The order of the addresses
    // matters, as the first one is the file that must open.
    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(sandbox.Path("second.rw5")),
                  QUrl::fromLocalFile(sandbox.Path("third.rw5"))});
    QSignalSpy finished(&window, &TGpsRawOpFrm::ReportFinished);
    window.WMDropFiles(data);
    QVERIFY(finished.wait(20000));
    // Gives the event loop time to deliver a second ReportFinished, should the other dropped files
    // be opened as well. Without the pause the count of 1 could be read too early.
    QTest::qWait(50);
    QCOMPARE(finished.size(), 1);
    QCOMPARE(QString::fromStdString(window.RawFilePath()), first);
  }

  void SameNameSaveWritesBesideTheRawFile() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    // With the same-name option the path comes from the raw file, job1.rw5 giving job1.txt or
    // job1.html, so a dialog is an error here and ends the test program at once.
    window.FileDialogHook = [](QFileDialog&) -> QString {
      qFatal("no dialog expected");
      return {};
    };
    window.FormShow();
    SetOption(window, "RadioButtonTxtSaveDef", true);
    const QString raw = sandbox.Fixture("job1.rw5");
    QVERIFY(OpenAndWait(window, raw));
    window.SaveReport(false);
    const QString txt = sandbox.Path("job1.txt");
    QCOMPARE(QString::fromStdString(window.SavedReportPath()), txt);
    const QByteArray text = ReadBytes(txt);
    QVERIFY(text.contains("SHELL_JOB\r\n"));
    QVERIFY(window.findChild<QToolButton*>("SpeedButton3")->isEnabled());

    SetOption(window, "RadioButtonHtmlMode", true);
    // The file is opened again so that a report in the HTML style exists; the save then picks the
    // extension that goes with that style.
    QVERIFY(OpenAndWait(window, raw));
    window.SaveReport(false);
    const QByteArray html = ReadBytes(sandbox.Path("job1.html"));
    QVERIFY(html.contains("charset=windows-1250"));
    // "ł" of "Układ" is 0xB3 in windows-1250.
    QVERIFY(html.contains(QByteArray("Uk\xB3" "ad")));
    // The same letter in UTF-8 is the two bytes C5 82; finding them would mean that the page's
    // bytes contradict the charset it declares. The literal is split before "ad" because a and d
    // are hex digits and would be read as part of the escape.
    QVERIFY(!html.contains(QByteArray("Uk\xC5\x82" "ad")));
  }

  void RefreshReadsTheFileAgainWhileItExists() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    QStringList messages;
    window.MessageHook = [&](const QString& text) { messages << text; };
    // Any file dialog is answered as closed without a choice, so the save below can only get its
    // path from the same-name option.
    window.FileDialogHook = [](QFileDialog&) -> QString { return {}; };
    window.FormShow();
    SetOption(window, "RadioButtonTxtSaveDef", true);
    const QString raw = sandbox.Fixture("job1.rw5");
    QVERIFY(OpenAndWait(window, raw));
    QVERIFY2(window.windowTitle().startsWith("job1.rw5 - "), qPrintable(window.windowTitle()));
    window.SaveReport(false);
    QVERIFY(!window.SavedReportPath().empty());
    QVERIFY(!window.Memo2()->toPlainText().contains("REFRESHED_JOB"));

    // The file as it is now, and a refresh forgets where the report was saved.
    QByteArray text = ReadBytes(raw);
    text.replace("SHELL_JOB", "REFRESHED_JOB");
    {
      // The block closes the file before the refresh, so the new content is written out by the
      // time the window reads it.
      QFile file(raw);
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(text);
    }
    QSignalSpy finished(&window, &TGpsRawOpFrm::ReportFinished);
    window.Action("WczytajponownieplikRAW1")->trigger();
    QVERIFY(finished.wait(20000));
    // The first argument of ReportFinished tells whether the run succeeded.
    QVERIFY(finished.first().first().toBool());
    QVERIFY(window.Memo2()->toPlainText().contains("REFRESHED_JOB"));
    QVERIFY(window.SavedReportPath().empty());

    // Gone: a refresh does nothing, the report shown stays.
    const QString shown = window.Memo2()->toPlainText();
    QVERIFY(QFile::remove(raw));
    finished.clear();
    window.ReopenRawFile();
    QVERIFY(!window.IsBusy());
    // Here the wait is meant to time out: no run may start for a file that is gone. The path and
    // the shown text stay, and no message is given.
    QVERIFY(!finished.wait(300));
    QCOMPARE(window.Memo2()->toPlainText(), shown);
    QCOMPARE(QString::fromStdString(window.RawFilePath()), raw);
    QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
  }

  void SaveDialogRemembersTheCoordinateType() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    QVERIFY(OpenAndWait(window, sandbox.Fixture("job1.rw5")));
    const QString out = sandbox.Path("points.txt");
    QStringList filters;
    window.FileDialogHook = [&](QFileDialog& dialog) {
      filters = dialog.nameFilters();
      // No dialog is on the screen, so the user's choice of a type is played by sending the signal
      // the dialog would send. Index 4 is the last of the five types, the one with tabs.
      emit dialog.filterSelected(filters.value(4));
      return out;
    };
    window.ExportCoordinatesClick();
    QCOMPARE(filters.size(), 5);
    QCOMPARE(filters[4], QString("Pliki tekstowe z tabulacją Nr X Y H Mp Mh Kod (*.txt)"));
    const QByteArray lines = ReadBytes(out);
    // The base's own coordinate line is no point: point 11 comes first.
    QVERIFY(lines.startsWith("11\t5785997.770\t7500003.420\t117.900\t"));
    // The type stays chosen for the next export, whatever type a report save chose meanwhile.
    QString preselected;
    // A report save in between picks the type at index 1. If both saves shared one remembered
    // type, the next export would come up with that one instead of index 4.
    window.FileDialogHook = [&](QFileDialog& dialog) {
      emit dialog.filterSelected(dialog.nameFilters().value(1));
      return sandbox.Path("report.txt");
    };
    window.SaveReport(false);
    window.FileDialogHook = [&](QFileDialog& dialog) {
      preselected = dialog.selectedNameFilter();
      return out;
    };
    window.ExportCoordinatesClick();
    QCOMPARE(preselected, filters[4]);
    QVERIFY(ReadBytes(out).startsWith("11\t"));
  }

  void WindowStoredTooNarrowOpensAtItsDesignedSize() {
    SettingsSandbox sandbox;
    // Taken from a window that never ran FormShow, so this is the size before stored values are
    // applied.
    const QSize designed = TGpsRawOpFrm({}, nullptr).size();
    // The width of 90 is too small while the height of 700 is usable. The pair is refused as a
    // whole: the window gets its designed width and height, not the designed width with 700.
    WriteAppString("Setup", "FormWidth", "90");
    WriteAppString("Setup", "FormHeight", "700");
    TGpsRawOpFrm narrow({}, nullptr);
    narrow.FormShow();
    QCOMPARE(narrow.size(), designed);

    WriteAppString("Setup", "FormWidth", "640");
    TGpsRawOpFrm stored({}, nullptr);
    stored.FormShow();
    QCOMPARE(stored.size(), QSize(640, 700));
    // Closing writes the current size, so the settings go from 640 x 700 to 700 x 500.
    stored.resize(700, 500);
    stored.close();
    QCOMPARE(ReadAppInteger("Setup", "FormWidth", 0), 700);
    QCOMPARE(ReadAppInteger("Setup", "FormHeight", 0), 500);

    // A maximised window keeps the last normal size in the settings.
    TGpsRawOpFrm maximised({}, nullptr);
    maximised.showMaximized();
    QVERIFY(maximised.isMaximized());
    maximised.close();
    QCOMPARE(ReadAppInteger("Setup", "FormWidth", 0), 700);
  }

  void FindNextWaitsForAText() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    QStringList messages;
    window.MessageHook = [&](const QString& text) { messages << text; };
    window.FormShow();
    QVERIFY(OpenAndWait(window, sandbox.Fixture("job1.rw5")));
    window.Action("Znajd1")->trigger();
    auto* edit = window.findChild<QLineEdit*>("EditFindText");
    auto* next = window.findChild<QPushButton*>("ButtonFindNext");
    QVERIFY(edit && next);
    // Emptied first so that the button's disabled state comes from the empty field, whatever the
    // field held before.
    edit->clear();
    QVERIFY(!next->isEnabled());
    edit->setText("abc");
    QVERIFY(next->isEnabled());
    next->click();
    QCOMPARE(window.Memo2()->textCursor().selectedText(), QString("abc"));
    QVERIFY(messages.isEmpty());
  }

  // A failed open must leave no trace but its message: text, path and title stay those of the last
  // good report. The three failures run one after another on the same window, so a state spoilt by
  // one would show in the next.
  void FailedOpenKeepsThePreviousReport() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    QStringList messages;
    window.MessageHook = [&](const QString& text) { messages << text; };
    window.FormShow();
    const QString good = sandbox.Fixture("job1.rw5");
    QVERIFY(OpenAndWait(window, good));
    const QString before = window.Memo2()->toPlainText();
    // A missing file, and files the reader takes no record from, with what the message says.
    const QString empty = sandbox.Path("empty.rw5");
    const QString readme = sandbox.Path("readme.rw5");
    // The temporary creates the file and closes it at the end of the statement, leaving it with no
    // content.
    QFile(empty).open(QIODevice::WriteOnly);
    {
      QFile file(readme);
      QVERIFY(file.open(QIODevice::WriteOnly));
      file.write("Kelvano\n\nCSV files and RW5 files become reports.\n");
    }
    // Each case pairs a path with words the message must hold. The missing file has no such words,
    // so for it only the path is checked.
    const std::pair<QString, QString> cases[] = {
        {sandbox.Path("missing.rw5"), QString()},
        {empty, "the file is empty"},
        {readme, "holds no RW5 record"}};
    const QString caption = window.windowTitle();
    QVERIFY2(caption.startsWith("job1.rw5 - "), qPrintable(caption));
    for (const auto& [path, reason] : cases) {
      // Cleared in each round, so the size of 1 below counts the messages of this file alone.
      messages.clear();
      QVERIFY(!OpenAndWait(window, path));
      QCOMPARE(window.Memo2()->toPlainText(), before);
      QCOMPARE(QString::fromStdString(window.RawFilePath()), good);
      QCOMPARE(window.windowTitle(), caption);
      QCOMPARE(messages.size(), 1);
      QVERIFY2(messages.first().contains(path), qPrintable(messages.first()));
      QVERIFY2(messages.first().contains(reason), qPrintable(messages.first()));
    }
    // A refresh after the failures reads the file the report shows, not the one that failed.
    messages.clear();
    QSignalSpy finished(&window, &TGpsRawOpFrm::ReportFinished);
    window.ReopenRawFile();
    QVERIFY(finished.wait(20000));
    QVERIFY(finished.first().first().toBool());
    QCOMPARE(window.Memo2()->toPlainText(), before);
    QCOMPARE(window.windowTitle(), caption);
    QVERIFY(messages.isEmpty());
  }

  void CommandLineFileOpensAtStart() {
    SettingsSandbox sandbox;
    const QString raw = sandbox.Fixture("job1.rw5");
    TGpsRawOpFrm window({raw}, nullptr);
    // FormShow starts the opening of the file given to the constructor, so the spy is set up
    // between the two.
    QSignalSpy finished(&window, &TGpsRawOpFrm::ReportFinished);
    window.FormShow();
    QVERIFY(finished.wait(20000));
    QVERIFY(window.Memo2()->toPlainText().contains("SHELL_JOB"));

    // A missing file: no report, and the message the open command gives for it.
    const QString missing = sandbox.Path("missing.rw5");
    // This window takes the missing file through the menu to get the reference message; the one
    // below takes it as a command line argument and must give exactly the same list.
    TGpsRawOpFrm menu({}, nullptr);
    QStringList menuMessages;
    menu.MessageHook = [&](const QString& text) { menuMessages << text; };
    menu.FileDialogHook = [&](QFileDialog&) { return missing; };
    menu.FormShow();
    QSignalSpy menuFinished(&menu, &TGpsRawOpFrm::ReportFinished);
    menu.Action("OtwrzplikRAW1")->trigger();
    QVERIFY(menuFinished.wait(20000));
    QCOMPARE(menuMessages.size(), 1);
    QVERIFY(menuMessages.first().contains(missing));

    TGpsRawOpFrm none({missing}, nullptr);
    QStringList messages;
    none.MessageHook = [&](const QString& text) { messages << text; };
    QSignalSpy noneFinished(&none, &TGpsRawOpFrm::ReportFinished);
    none.FormShow();
    QVERIFY(noneFinished.wait(20000));
    QCOMPARE(noneFinished.first().first().toBool(), false);
    QVERIFY(none.Memo2()->toPlainText().isEmpty());
    QCOMPARE(messages, menuMessages);
  }

  // Differs from the missing file in that the path exists and only reading it fails. Again the
  // message of a normal open is the reference for the one at start.
  void CommandLineFileThatCannotBeReadGivesTheOpenMessage() {
    SettingsSandbox sandbox;
    // A folder stands for a file nobody can read (file modes do not stop the superuser).
    const QString folder = sandbox.Path("folder.rw5");
    QVERIFY(QDir().mkpath(folder));
    QStringList menuMessages;
    TGpsRawOpFrm menu({}, nullptr);
    menu.MessageHook = [&](const QString& text) { menuMessages << text; };
    menu.FormShow();
    QVERIFY(!OpenAndWait(menu, folder));
    QCOMPARE(menuMessages.size(), 1);
    QVERIFY(menuMessages.first().contains(folder));

    TGpsRawOpFrm window({folder}, nullptr);
    QStringList messages;
    window.MessageHook = [&](const QString& text) { messages << text; };
    QSignalSpy finished(&window, &TGpsRawOpFrm::ReportFinished);
    window.FormShow();
    QVERIFY(finished.wait(20000));
    QCOMPARE(messages, menuMessages);
  }

  void HelpWithoutAHelpFileShowsTheBuiltInManual() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    QString title, text;
    bool saveHidden = false;
    // HelpClick does not return until the manual is closed, so the checks on it have to run from
    // inside its event loop. The timer fires there, copies what is needed and closes the dialog.
    // If the active dialog is not the manual, the title stays empty and the comparison below
    // fails.
    QTimer::singleShot(0, [&] {
      auto* manual = qobject_cast<TtxtreportF*>(QApplication::activeModalWidget());
      if (!manual) return;
      title = manual->windowTitle();
      text = manual->Memo1()->toPlainText();
      // isHidden reports a button's own hidden flag, so it does not depend on whether the window
      // around it is shown.
      saveHidden = manual->BtnSave()->isHidden() && manual->BtnEdit()->isHidden();
      manual->accept();
    });
    window.HelpClick();
    QCOMPARE(title, QString("Instrukcja Kelvano"));
    QVERIFY(text.startsWith("Kelvano\n=========\n\nNiniejszy program"));
    QVERIFY(saveHidden);
  }

  void ExportEntriesFollowTheReportLists() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    // Without a report the base station and map entries must be off; the same call after the
    // opening turns them on. The states are refreshed by hand both times before they are read.
    window.UpdateMenuStates();
    QVERIFY(!window.Action("Eksportujstacjebazowe1")->isEnabled());
    QVERIFY(!window.Action("WywietlwszystkowGoogleEarth1")->isEnabled());
    QVERIFY(OpenAndWait(window, sandbox.Fixture("job1.rw5")));
    window.UpdateMenuStates();
    QVERIFY(window.Action("Eksportujstacjebazowe1")->isEnabled());
    QVERIFY(window.Action("WywietlpomierzonepunktywVistrel1")->isEnabled());
    QVERIFY(window.Action("Korektawysokocianteny1")->isEnabled());
    QVERIFY(!window.Action("MenuItemSendPointsToCloud")->isVisible());
    const QString out = sandbox.Path("bases.txt");
    window.FileDialogHook = [&](QFileDialog&) { return out; };
    window.ExportBaseStationsClick();
    QVERIFY(ReadBytes(out).startsWith("500 "));
  }

  // The window is closed and destroyed with the run still under way, which IsBusy confirms. The
  // inner block forces the destruction before the last check.
  void ClosingWhileAFileOpensWaitsForTheRun() {
    SettingsSandbox sandbox;
    const QString raw = sandbox.Fixture("job1.rw5");
    {
      TGpsRawOpFrm window({}, nullptr);
      window.OpenRawFile(raw);
      QVERIFY(window.IsBusy());
      window.close();
    }
    // A busy cursor left behind would stay on the whole application after the window is gone, so
    // none may remain.
    QVERIFY(!QApplication::overrideCursor());
  }

  // One command does both: with no catalogue attached it asks for a file, with one attached it
  // drops it without needing a choice. The entry's text tells which of the two comes next and
  // names the attached file.
  void CatalogEntryAttachesAndDetaches() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    const QString catalog = sandbox.Fixture("job1.rw5");
    window.FileDialogHook = [&](QFileDialog&) { return catalog; };
    QAction* entry = window.Action("Doczplikwsprzdnych1");
    QCOMPARE(entry->text(), QString("Dołącz plik współrzędnych katalogowych..."));
    window.ToggleCatalogFile();
    QCOMPARE(entry->text(), QString("Odłącz plik współrzędnych (job1.rw5)"));
    QCOMPARE(QString::fromStdString(window.CatalogFilePath()), catalog);
    window.ToggleCatalogFile();
    // The text after detaching is shorter than the one the entry starts with, so the two
    // comparisons are not interchangeable.
    QCOMPARE(entry->text(), QString("Dołącz plik współrzędnych..."));
    QVERIFY(window.CatalogFilePath().empty());
  }
};

static RegisterTest<MainWindowTest> registered("MainWindowTest");

}  // namespace kelvano::shell::test

#include "main_window_test.moc"

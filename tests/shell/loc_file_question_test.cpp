// The desktop program asks for the SurvCE ".loc" file of the localisation report once per
// raw file: a reopen of the same file keeps the answer, another file forgets it.
#include <QFileDialog>
#include <QPlainTextEdit>

#include "shell_test_support.h"

namespace kelvano::shell::test {

namespace {

const char* const kTitle = "Lokalizacja - zestawienie";

// Copies a localisation fixture of the engine's tests into the sandbox.
QString LocFixture(const SettingsSandbox& sandbox, const QString& name) {
  const QString target = sandbox.Path(name);
  QFile::copy(QString(KELVANO_SHELL_TEST_DATA) + "/../../engine/data/localisation/" + name, target);
  return target;
}

}  // namespace

class LocFileQuestionTest : public QObject {
  Q_OBJECT

 private slots:
  void AskedOncePerRawFile() {
    SettingsSandbox sandbox;
    // The job and its ".sys" file, without the ".inf" that would name the ".loc" file.
    const QString raw = LocFixture(sandbox, "site.rw5");
    LocFixture(sandbox, "site.sys");
    const QString loc = LocFixture(sandbox, "site_cal.loc");
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    int asked = 0;
    QString answer;
    window.FileDialogHook = [&](QFileDialog& dialog) {
      ++asked;
      [&] { QCOMPARE(dialog.nameFilters(), QStringList{"Pliki lokalizacji (*.loc)"}); }();
      return answer;
    };

    // Closed without a choice: no table, and the next run asks again.
    QVERIFY(OpenAndWait(window, raw));
    QCOMPARE(asked, 1);
    QVERIFY(!window.Memo2()->toPlainText().contains(kTitle));

    answer = loc;
    window.ReopenRawFile();
    QVERIFY(QSignalSpy(&window, &TGpsRawOpFrm::ReportFinished).wait(20000));
    QCOMPARE(asked, 2);
    QVERIFY(window.Memo2()->toPlainText().contains(kTitle));

    // The same file again: the answer is kept.
    QVERIFY(OpenAndWait(window, raw));
    QCOMPARE(asked, 2);
    QVERIFY(window.Memo2()->toPlainText().contains(kTitle));

    // Another file in between: the question comes back for this one.
    QVERIFY(OpenAndWait(window, sandbox.Fixture("job1.rw5")));
    QCOMPARE(asked, 2);
    QVERIFY(OpenAndWait(window, raw));
    QCOMPARE(asked, 3);
  }
};

static RegisterTest<LocFileQuestionTest> registered("LocFileQuestionTest");

}  // namespace kelvano::shell::test

#include "loc_file_question_test.moc"

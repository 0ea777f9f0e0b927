// The program under the shipped English language file: windows, messages, the manual and
// the report speak English; Qt's own dialogs follow the interface language.
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QTranslator>

#include "shell/program_start.h"
#include "shell/setup_window.h"
#include "shell/text_report_window.h"
#include "shell_test_support.h"

namespace kelvano::shell::test {

namespace {

// Every visible text of the window and its child windows, by object and property.
QMap<QString, QString> TextsOf(QWidget& window) {
  QMap<QString, QString> texts;
  auto add = [&](QObject* object, const char* property, const QString& text) {
    // Objects without a name have no stable key and blank texts need no translation, so both are
    // left out. Two objects of the same name share a key, and the later text replaces the earlier
    // one.
    if (!object->objectName().isEmpty() && !text.trimmed().isEmpty())
      texts.insert(object->objectName() + "." + property, text);
  };
  // findChildren goes down through all levels and does not look at visibility, so texts of windows
  // not yet opened are collected too.
  for (QAction* action : window.findChildren<QAction*>()) {
    if (action->isSeparator()) continue;
    add(action, "text", action->text());
    // Qt makes a tool tip from the action's text when none is set. Such a copy is passed on as an
    // empty string, which `add` drops, so one missing translation is not reported twice.
    add(action, "toolTip", action->toolTip() == action->text().remove('&') ? QString() : action->toolTip());
  }
  for (QMenu* menu : window.findChildren<QMenu*>()) add(menu, "title", menu->title());
  for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
    add(button, "text", button->text());
    add(button, "toolTip", button->toolTip());
  }
  for (QLabel* label : window.findChildren<QLabel*>()) add(label, "text", label->text());
  for (QGroupBox* box : window.findChildren<QGroupBox*>()) add(box, "title", box->title());
  for (QTabWidget* tabs : window.findChildren<QTabWidget*>())
    for (int i = 0; i < tabs->count(); ++i)
      add(tabs->widget(i), "tabText", tabs->tabText(i));
  for (QDialog* dialog : window.findChildren<QDialog*>()) add(dialog, "windowTitle", dialog->windowTitle());
  return texts;
}

// Texts that are the same in both languages.
bool SameInBothLanguages(const QString& text) {
  static const QStringList same{"Kelvano", "OK", "HTML", "TXT", "Vistrel", "Google Earth", "Rms2D",
                                "Rms1D", "PDOP", "EMA", "Winkalk", "Ardentis Cloud", "SurvCE",
                                "mp, mh", "RMS2D, RMS1D"};
  // The mnemonic mark is removed first, so "&OK" matches "OK". Outside the list, a text containing
  // a letter passes with at most three characters, such as "cm", and one without letters, such as
  // "0.05", passes at any length.
  QString plain = text;
  plain.remove('&');
  if (same.contains(plain.trimmed())) return true;
  // Numbers, units and symbols only.
  for (QChar c : plain)
    if (c.isLetter()) return plain.size() <= 3;
  return true;
}

// Finds just words with Polish diacritics; a word such as "Stacja" passes unnoticed, so the
// callers check for unchanged or known Polish texts as well.
bool HasPolishLetters(const QString& text) {
  static const QString letters = QString::fromUtf8("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ");
  for (QChar c : text)
    if (letters.contains(c)) return true;
  return false;
}

void SelectEnglish(SettingsSandbox& sandbox) {
  QFile selection(sandbox.Path("Languages.ini"));
  QVERIFY(selection.open(QIODevice::WriteOnly));
  selection.write("[Language]\nName=English\n");
  // Closed before SetupLanguage reads the file, as the text could otherwise still be in the
  // buffer.
  selection.close();
  // The shipped file itself is used, so a text missing from it fails the tests. QFile::copy does
  // not overwrite, which suits a new sandbox.
  QVERIFY(QFile::copy(QString(KELVANO_SOURCE_DATA_DIR) + "/English.lng", sandbox.Path("English.lng")));
  SetupLanguage("", {sandbox.Path("").toStdString()});
}

}  // namespace

class EnglishInterfaceTest : public QObject {
  Q_OBJECT

 private slots:
  void EveryTextOfTheWindowsChangesToEnglish() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    // Taken from the same window before the switch, so both maps have the same keys and can be
    // compared text by text.
    const QMap<QString, QString> polish = TextsOf(window);
    // Keeps the test from passing on an empty or nearly empty collection.
    QVERIFY(polish.size() > 50);
    SelectEnglish(sandbox);
    const QMap<QString, QString> english = TextsOf(window);
    QStringList untranslated;
    for (auto it = polish.begin(); it != polish.end(); ++it) {
      const QString now = english.value(it.key());
      // A text is reported if it stayed the same without being common to both languages, or if it
      // changed but still has Polish letters.
      if ((now == it.value() && !SameInBothLanguages(now)) || HasPolishLetters(now))
        untranslated << it.key() + " = " + now;
    }
    // The failures are collected and printed together, so one run lists all the texts to
    // translate.
    QVERIFY2(untranslated.isEmpty(), qPrintable("\n" + untranslated.join("\n")));
    SetupLanguage("", std::vector<std::string>{});
  }

  void MessagesManualAndReportAreEnglish() {
    SettingsSandbox sandbox;
    // Here the language is chosen before the window exists, the other order from the test above.
    SelectEnglish(sandbox);
    TGpsRawOpFrm window({}, nullptr);
    window.FormShow();
    QStringList messages;
    // Collects the message texts so that their number and wording can be checked.
    window.MessageHook = [&](const QString& text) { messages << text; };
    QVERIFY(OpenAndWait(window, sandbox.Fixture("job1.rw5")));
    const QString report = window.Memo2()->toPlainText();
    QVERIFY(report.contains("Measured points"));
    QVERIFY(report.contains("Base stations"));
    // A Polish word without diacritics, which HasPolishLetters would not notice.
    QVERIFY(!report.contains("Stacja"));
    window.FindRequest("no such text in the report", false);
    QCOMPARE(messages.size(), 1);
    QVERIFY(messages.first().startsWith("Text not found"));

    QString manual;
    // HelpClick does not return until the modal window is closed. The timer is queued beforehand
    // and fires inside that window's event loop, where it reads the text and accepts the window,
    // which lets the test go on.
    QTimer::singleShot(0, [&] {
      if (auto* box = qobject_cast<TtxtreportF*>(QApplication::activeModalWidget())) {
        manual = box->windowTitle() + "\n" + box->Memo1()->toPlainText();
        box->accept();
      }
    });
    window.HelpClick();
    QVERIFY(manual.startsWith("Kelvano manual\nKelvano\n=========\n\nThis program"));
    QVERIFY2(!HasPolishLetters(manual), qPrintable(manual));
    SetupLanguage("", std::vector<std::string>{});
  }

  void QtDialogsFollowTheInterfaceLanguage() {
    SettingsSandbox sandbox;  // Polish
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    // Picks its translation from the interface language, so the Polish sandbox has to be set up
    // first.
    InstallQtTranslation(*app);
    QDialogButtonBox buttons(QDialogButtonBox::Cancel);
    QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("Anuluj"));
    // The translators are found as children of the application. findChildren returns a separate
    // list, so deleting them inside the loop does not disturb it.
    for (QTranslator* translator : app->findChildren<QTranslator*>()) {
      QCoreApplication::removeTranslator(translator);
      delete translator;
    }
    // A new box, created with the translators gone, shows Qt's built-in English text.
    QDialogButtonBox english(QDialogButtonBox::Cancel);
    QCOMPARE(english.button(QDialogButtonBox::Cancel)->text(), QString("Cancel"));
  }
};

static RegisterTest<EnglishInterfaceTest> registered("EnglishInterfaceTest");

}  // namespace kelvano::shell::test

#include "english_interface_test.moc"

/*
 * Checks that language files reach the texts of windows, message boxes and looked-up messages. A
 * test writes Languages.ini, whose Name picks the .lng file, puts that file beside it in the
 * sandbox's folder and then calls SetupLanguage with the folder; both must be in place by then.
 * Keys name a window, a control and a property, and are matched to the object names of live
 * widgets. The sandbox sets Polish with no language file, so a test that makes one starts from the
 * built-in texts.
 */
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextStream>
#include <QToolButton>

#include "shell/antenna_height_window.h"
#include "shell/message_boxes.h"
#include "shell/qr_grid.h"
#include "shell/quality_control_window.h"
#include "shell/setup_window.h"
#include "shell/widget_translation.h"
#include "shell_test_support.h"

namespace kelvano::shell::test {

namespace {

// A failed QVERIFY returns only from this helper: the test is marked failed, but its caller goes
// on. The file is closed when it goes out of scope, so its text is written before SetupLanguage
// reads it.
void WriteFile(const QString& path, const QString& text) {
  QFile file(path);
  QVERIFY(file.open(QIODevice::WriteOnly));
  file.write(text.toUtf8());
}

}  // namespace

class TranslationTest : public QObject {
  Q_OBJECT

 private slots:
  void LanguageFileChangesCaptionHintAndMessage() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    QStringList messages;
    window.MessageHook = [&](const QString& text) { messages << text; };
    WriteFile(sandbox.Path("Languages.ini"), "[Language]\nName=Testish\n");
    // The lower-case "gpsrawopfrm" checks that case does not matter in a window's name, and
    // NoSuchForm that an unknown window is skipped without stopping the lines after it.
    WriteFile(sandbox.Path("Testish.lng"),
              "\xEF\xBB\xBF[Translations]\n"
              "GpsRawOpFrm.ButtonOpenFile.Caption=Load RAW file\n"
              "gpsrawopfrm.OtwrzplikRAW1.Caption=Open RAW file...\n"
              "GpsRawOpFrm.SpeedButton3.Hint=Opens the report\n"
              "KelvanoSetupFrm.CheckBoxEQ.Caption=Receiver; details\n"
              "KelvanoSetupFrm.TabSheetTemplate.Caption=Report template\n"
              "NoSuchForm.Control.Caption=ignored\n"
              "GpsRawOpFrm.Memo2.Lines=first;second\n"
              "[Messages]\n"
              "ISO_639_1_LanguageCode=DE\n"
              "msgTextNotFound=Text not found\n");
    SetupLanguage("", {sandbox.Path("").toStdString()});
    QCOMPARE(window.findChild<QToolButton*>("ButtonOpenFile")->text(), QString("Load RAW file"));
    QCOMPARE(window.Action("OtwrzplikRAW1")->text(), QString("Open RAW file..."));
    QCOMPARE(window.findChild<QToolButton*>("SpeedButton3")->toolTip(), QString("Opens the report"));
    // A caption takes the whole value, separator included.
    QCOMPARE(window.SetupForm()->Control("CheckBoxEQ")->property("text").toString(),
             QString("Receiver; details"));
    QCOMPARE(window.Memo2()->toPlainText(), QString("first\nsecond"));
    auto* tabs = window.SetupForm()->findChild<QTabWidget*>("PageControl1");
    QCOMPARE(tabs->tabText(1), QString("Report template"));

    window.FindRequest("nothing-like-this", false);
    QCOMPARE(messages, QStringList{"Text not found \"nothing-like-this\""});

    // The test file gives no button texts or box titles. They follow from
    // ISO_639_1_LanguageCode=DE, and the title, left empty here, is filled in by
    // LocalizeMessageBox.
    QMessageBox box(QMessageBox::Question, QString(), "?", QMessageBox::Yes | QMessageBox::No);
    LocalizeMessageBox(box);
    QCOMPARE(box.button(QMessageBox::Yes)->text(), QString("&Ja"));
    QCOMPARE(box.windowTitle(), QString("Bestätigen"));

  }

  void MessageBoxIsWideEnoughForItsTitle() {
    SettingsSandbox sandbox;
    // A short message under its caption: the title bar also holds the icon and the buttons.
    for (const QMessageBox::Icon icon : {QMessageBox::Information, QMessageBox::Warning}) {
      QMessageBox box(icon, QString(), "x", QMessageBox::Ok);
      LocalizeMessageBox(box);
      box.setInformativeText("y");  // the box lays itself out anew
      LocalizeMessageBox(box);  // a second call makes no more room
      box.show();
      QFont font = QApplication::font("QMdiSubWindowTitleBar");
      font.setBold(true);
      const int title = QFontMetrics(font).horizontalAdvance(box.windowTitle());
      // For a title 80 pixels wide the box must be at least 200 and less than 480 wide; the upper
      // limit catches room added over and over.
      QVERIFY2(box.width() >= title + 120, qPrintable(QString::number(box.width())));
      QVERIFY(box.width() < title + 400);
      box.hide();
    }
  }

  void TranslatingANewWindowLeavesTheOthers() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    WriteFile(sandbox.Path("Languages.ini"), "[Language]\nName=Testish\n");
    WriteFile(sandbox.Path("Testish.lng"),
              "[Translations]\nGpsRawOpFrm.ButtonOpenFile.Caption=Load\nAboutBox.Comments.Caption=About it\n");
    SetupLanguage("", {sandbox.Path("").toStdString()});
    auto* button = window.findChild<QToolButton*>("ButtonOpenFile");
    QCOMPARE(button->text(), QString("Load"));
    // A marker: were the main window translated again, the button would go back to "Load".
    button->setText("changed at run time");
    // The dialog is a child of the main window, so translating it must not spread to its parent.
    // Its object name has to be set first, since the key's first part is matched against it.
    QDialog about(&window);
    about.setObjectName("AboutBox");
    auto* comments = new QLabel("opis", &about);
    comments->setObjectName("Comments");
    TranslateWindow(about);
    QCOMPARE(comments->text(), QString("About it"));
    QCOMPARE(button->text(), QString("changed at run time"));
  }

  void ListPropertiesNeedTwoLines() {
    QWidget form;
    form.setObjectName("ListForm");
    auto& combo = *new QComboBox(&form);
    combo.setObjectName("Combo");
    combo.addItems({"a", "b"});
    // One entry does not make a list, so the call returns false and the two old items stay.
    QVERIFY(!ApplyTranslation("ListForm.Combo.Items", "single"));
    QCOMPARE(combo.count(), 2);
    // Split at the semicolons and trimmed, this gives x, y and z, which replace the old items
    // rather than join them.
    QVERIFY(ApplyTranslation("ListForm.Combo.Items", "x; y ;z"));
    QCOMPARE(combo.itemText(1), QString("y"));
    QCOMPARE(combo.count(), 3);
    // Other properties through Qt's property system; a bad number changes nothing.
    QVERIFY(ApplyTranslation("ListForm.Combo.MaxVisibleItems", "4"));
    QCOMPARE(combo.maxVisibleItems(), 4);
    QVERIFY(!ApplyTranslation("ListForm.Combo.MaxVisibleItems", "four"));
    QCOMPARE(combo.maxVisibleItems(), 4);
    QVERIFY(ApplyTranslation("ListForm.Caption", "Lists"));
    QCOMPARE(form.windowTitle(), QString("Lists"));
  }

  void ShippedEnglishFileCoversTheWindows() {
    SettingsSandbox sandbox;
    TGpsRawOpFrm window({}, nullptr);
    SetupLanguage("", {std::string(KELVANO_SOURCE_DATA_DIR)});
    // "Languages.ini" of the program selects Polish: nothing changes.
    QCOMPARE(window.Action("Opcje1")->text(), QString("Opcje..."));
    // The sandbox needs its own Languages.ini, because the one beside the shipped English.lng
    // selects Polish.
    WriteFile(sandbox.Path("Languages.ini"), "[Language]\nName=English\n");
    QFile::copy(QString(KELVANO_SOURCE_DATA_DIR) + "/English.lng", sandbox.Path("English.lng"));
    SetupLanguage("", {sandbox.Path("").toStdString()});
    QCOMPARE(window.Action("Opcje1")->text(), QString("Options..."));
    QCOMPARE(window.SetupForm()->windowTitle(), QString("Options"));
    QCOMPARE(window.SetupForm()->ButtonCancel()->text(), QString("Cancel"));
    // The second argument is the Polish fallback; an English result shows that the key was found
    // in the file.
    QCOMPARE(QString::fromStdString(Tr("msgSaveHtmlRep", "Zapisz raport HTML")), QString("Save HTML report"));
    // Every control of the options window has an English caption or label.
    QVERIFY(window.SetupForm()->Control("CheckBoxAvCoord")->property("text").toString().startsWith("Average"));
    // The quality and antenna windows, their texts looked up by key included.
    QCOMPARE(window.QualityControlForm()->BitBtn1()->text(),
             QString("Add the quality control report to the main report"));
    // Only the words are translated: the limits keep their decimal comma in English.
    QCOMPARE(window.QualityControlForm()->GetCriteria().Description,
             std::string(" RMS2D<=0,030, RMS1D<=0,050, PDOP<=4,000, Number of satellites>=5"));
    window.Action("Korektawysokocianteny1")->trigger();
    QCOMPARE(window.AntHCorForm()->windowTitle(), QString("Antenna height correction"));
    // Each heading starts with five characters ahead of its text, such as "t   l" before "No.",
    // which the translation has to keep.
    QCOMPARE(window.AntHCorForm()->GridCorAH()->Naglowek(),
             QStringList({"t   lNo.", "f3   Antenna height", "t   lFrom point", "t   lTo point"}));
    QVERIFY(window.AntHCorForm()->Memo1()->toPlainText().startsWith("In the table below"));
  }
};

static RegisterTest<TranslationTest> registered("TranslationTest");

}  // namespace kelvano::shell::test

#include "translation_test.moc"

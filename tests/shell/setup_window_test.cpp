/*
 * Drives the options window through its named controls and checks its size, defaults, interlocks,
 * templates and stored options. Each test first makes a SettingsSandbox, which points the settings
 * at an empty temporary folder, and only then builds the form; declared first, the sandbox also
 * outlives the form. A new form holds built-in defaults and LoadConfig brings in what is stored,
 * so tests of the defaults skip that call. Saving is checked both by reading the stored values and
 * by loading them into a second form.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QToolButton>

#include "shell/setup_window.h"
#include "shell/val_edit.h"
#include "shell_test_support.h"

namespace kelvano::shell::test {

namespace {

bool Checked(TKelvanoSetupFrm& form, const char* name) {
  return form.Control(name)->property("checked").toBool();
}

// click() does what the mouse would: it toggles a check box, selects a radio button and does
// nothing on a disabled one. The result depends on the state before it, so the order of clicks in
// a test matters.
void Click(TKelvanoSetupFrm& form, const char* name) {
  qobject_cast<QAbstractButton*>(form.Control(name))->click();
}

}  // namespace

class SetupWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void FitsALaptopScreen() {
    SettingsSandbox sandbox;
    TKelvanoSetupFrm form;
    form.LoadConfig();
    // A 1366 x 768 screen at 100 %, less the task bar and the window's title bar.
    const QSize room(1340, 680);
    QVERIFY(form.sizeHint().width() <= 1366 && form.sizeHint().height() <= 768);
    QVERIFY(form.minimumSizeHint().width() <= room.width());
    QVERIFY(form.minimumSizeHint().height() <= room.height());
    form.show();
    // Opened at what the options need, within the screen.
    QCOMPARE(form.size(), form.sizeHint());
    // Qt holds resize() to a widget's minimum size, so an unchanged 1024 x 560 shows that the form
    // can shrink well below the laptop's 1340 x 680.
    for (const QSize size : {room, QSize(1024, 560)}) {
      form.resize(size);
      QCOMPARE(form.size(), size);
      QCoreApplication::processEvents();
      for (QWidget* button : {static_cast<QWidget*>(form.ButtonOK()), static_cast<QWidget*>(form.ButtonCancel())}) {
        // The button's corner is mapped to the form's coordinates, so the check holds however
        // deeply the button is nested; contains() needs the whole button inside.
        const QRect where(button->mapTo(&form, QPoint(0, 0)), button->size());
        QVERIFY2(form.rect().contains(where), qPrintable(QString("%1x%2").arg(size.width()).arg(size.height())));
      }
      // The page scrolls to its last control.
      auto* page = form.findChild<QScrollArea*>("TabSheetOptions");
      QVERIFY(page);
      QWidget* last = form.Control("RadioButtonTxtSaveDef");
      page->ensureWidgetVisible(last);
      QVERIFY(!last->visibleRegion().isEmpty());
    }
  }

  void EveryControlIsBuiltWithItsDefault() {
    SettingsSandbox sandbox;
    TKelvanoSetupFrm form;
    for (const OptionDescription& option : OptionDescriptions())
      QVERIFY2(form.findChild<QWidget*>(QString::fromStdString(option.name)), option.name.c_str());
    QCOMPARE(form.windowTitle(), QString("Opcje"));
    QVERIFY(Checked(form, "RadioButtonTxtMode"));
    QVERIFY(!Checked(form, "RadioButtonHtmlMode"));
    QVERIFY(Checked(form, "RadioButtonCoCarD"));
    QVERIFY(!Checked(form, "CheckBoxAvCoord"));
    QCOMPARE(form.Control("ValEditACRadius")->property("text").toString(), QString("0,05"));
    QCOMPARE(form.Control("EditCtrlPtSuffix")->property("text").toString(), QString("'"));
    QCOMPARE(form.Control("EditDefElevationMaskAngle")->property("text").toString(), QString("13"));
    QCOMPARE(qobject_cast<QSpinBox*>(form.Control("SpinEditPrecBL"))->value(), 7);
    QCOMPARE(qobject_cast<QSpinBox*>(form.Control("SpinEditDefECount"))->maximum(), 1000);
    QVERIFY(qobject_cast<QCheckBox*>(form.Control("RadioButtonCoGeo")));
    QVERIFY(qobject_cast<TValEdit*>(form.Control("ValEditACRadius")));
    QVERIFY(form.Control("CheckBoxUseCRD")->toolTip().contains("pliku CRD"));
    QCOMPARE(form.ButtonSaveTemplate()->toolTip(), QString("Zapisz szablon"));
    QCOMPARE(form.ButtonCancel()->text(), QString("Anuluj"));
  }

  void InterlocksFollowTheBoxes() {
    SettingsSandbox sandbox;
    TKelvanoSetupFrm form;
    // No settings are loaded yet: with CheckBoxAvCoord off by default, the constructor must
    // already have disabled the radius.
    QVERIFY(!form.Control("ValEditACRadius")->isEnabled());
    Click(form, "CheckBoxAvCoord");
    QVERIFY(form.Control("ValEditACRadius")->isEnabled());
    QVERIFY(form.Control("CheckBoxAvRepByDay")->isEnabled());
    QVERIFY(form.findChild<QLabel*>("LabelACRadius")->isEnabled());

    Click(form, "CheckBoxDT");
    QVERIFY(!form.Control("CheckBoxDTnowgs")->isEnabled());
    Click(form, "CheckBoxCtrlPtsCoord");
    QVERIFY(!form.Control("EditCtrlPtSuffix")->isEnabled());
    QVERIFY(!form.Control("CheckBoxCtrRepByDay")->isEnabled());

    // The Cartesian pair: one excludes the other; unchecking the bases moves D to plain.
    Click(form, "RadioButtonCoCar");
    QVERIFY(!Checked(form, "RadioButtonCoCarD"));
    Click(form, "RadioButtonCoCarD");
    QVERIFY(!Checked(form, "RadioButtonCoCar"));
    Click(form, "RadioButtonCoGeo");
    QVERIFY(Checked(form, "RadioButtonCoGeo") && Checked(form, "RadioButtonCoCarD"));
    // RadioButtonCoCarD is on at this point, which the move needs: its selection passes to
    // RadioButtonCoCar and it is disabled, so no disabled choice stays selected.
    Click(form, "CheckBoxBP");
    QVERIFY(Checked(form, "RadioButtonCoCar"));
    QVERIFY(!Checked(form, "RadioButtonCoCarD"));
    QVERIFY(!form.Control("RadioButtonCoCarD")->isEnabled());
    QVERIFY(!form.Control("CheckBoxBPinu")->isEnabled());
  }

  void FirstStartStoresTheBuiltInTemplates() {
    SettingsSandbox sandbox;
    TKelvanoSetupFrm form;
    // The number is 0 until LoadConfig runs; loading then raises the minimum to 1, so 0 can no
    // longer be picked.
    QCOMPARE(form.EditReportTemplate()->value(), 0);
    form.LoadConfig();
    QCOMPARE(form.EditReportTemplate()->value(), 1);
    QCOMPARE(form.EditReportTemplate()->minimum(), 1);
    QVERIFY(form.MemoReportTemplate()->toPlainText().startsWith("Data: $DATAR\nFirma:"));
    // Nothing has been saved by hand, so what the file holds now was written by LoadConfig itself.
    const QString stored = sandbox.ReadSettings();
    QVERIFY(stored.contains("[ReportTemplates]"));
    QVERIFY(stored.contains("EditReportTemplate=1"));
    // Changing the number shows that template; a number without text shows "$RAPORT".
    form.EditReportTemplate()->setValue(2);
    QVERIFY(form.MemoReportTemplate()->toPlainText().contains("$WYKAZ_WSP"));
    form.EditReportTemplate()->setValue(9);
    QCOMPARE(form.MemoReportTemplate()->toPlainText(), QString("$RAPORT"));
  }

  void TemplateSaveButtonStoresTheMemo() {
    SettingsSandbox sandbox;
    TKelvanoSetupFrm form;
    form.LoadConfig();
    form.EditReportTemplate()->setValue(7);
    form.MemoReportTemplate()->setPlainText("A#13B\n$RAPORT\n");
    form.ButtonSaveTemplate()->click();
    // Going to 1 and back makes the memo load template 7 afresh; setting 7 while it is already 7
    // would signal no change and leave the typed text in place. The break that ended the typed
    // text does not come back.
    form.EditReportTemplate()->setValue(1);
    form.EditReportTemplate()->setValue(7);
    // "#13" typed by the user comes back as a line break.
    QCOMPARE(form.MemoReportTemplate()->toPlainText(), QString("A\nB\n$RAPORT"));
  }

  void OkStoresTheOptionsUnderTheirSections() {
    SettingsSandbox sandbox;
    TKelvanoSetupFrm form;
    form.LoadConfig();
    Click(form, "RadioButtonHtmlMode");
    qobject_cast<QSpinBox*>(form.Control("SpinEditPrecXY"))->setValue(2);
    form.Control("EditCtrlPtSuffix")->setProperty("text", "_k");
    Click(form, "CheckBoxAutoRefresh");  // no refresh wanted
    QSignalSpy refresh(&form, &TKelvanoSetupFrm::RefreshRequested);
    form.ButtonOK()->click();
    QCOMPARE(refresh.size(), 0);
    QCOMPARE(ReadAppString("TRadioButton", "RadioButtonHtmlMode", ""), std::string("1"));
    QCOMPARE(ReadAppString("TRadioButton", "RadioButtonTxtMode", ""), std::string("0"));
    QCOMPARE(ReadAppString("TSpinEdit", "SpinEditPrecXY", ""), std::string("2"));
    QCOMPARE(ReadAppString("TEdit", "EditCtrlPtSuffix", ""), std::string("_k"));
    QCOMPARE(ReadAppString("TCheckBox", "CheckBoxAutoRefresh", ""), std::string("0"));

    // A second form starts from the defaults, with text style on, so HTML style here can only come
    // from the stored values.
    TKelvanoSetupFrm again;
    again.LoadConfig();
    QVERIFY(Checked(again, "RadioButtonHtmlMode"));
    QVERIFY(!Checked(again, "RadioButtonTxtMode"));
    QVERIFY(again.CurrentSettings().HtmlStyle());
  }

  // A new form has the text button on, and Qt ignores setChecked(false) on the checked button of
  // an exclusive group. Loading two zeros must still clear it, and the style then counts as not
  // HTML.
  void BothStyleButtonsStoredOffStayOff() {
    SettingsSandbox sandbox;
    WriteAppString("TRadioButton", "RadioButtonTxtMode", "0");
    WriteAppString("TRadioButton", "RadioButtonHtmlMode", "0");
    TKelvanoSetupFrm form;
    form.LoadConfig();
    QVERIFY(!Checked(form, "RadioButtonTxtMode"));
    QVERIFY(!Checked(form, "RadioButtonHtmlMode"));
    QVERIFY(!form.CurrentSettings().HtmlStyle());
  }
};

static RegisterTest<SetupWindowTest> registered("SetupWindowTest");

}  // namespace kelvano::shell::test

#include "setup_window_test.moc"

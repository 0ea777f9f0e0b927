/*
 * Saves widget states to an ini file, checks the stored text, changes the widgets and loads them
 * back. Simple controls are stored under a section for their kind with the object name as key,
 * while a grid gets a section of its own. A control therefore needs its object name before it is
 * saved or loaded. The last test leaves the ini file aside and covers how the number field formats
 * and rounds its text.
 */
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>

#include "infra/ini_file.h"
#include "shell/control_state.h"
#include "shell/val_edit.h"
#include "shell_test_support.h"

namespace kelvano::shell::test {

namespace {

// The parent owns the control and deletes it, so tests keep plain pointers. The name set here
// becomes the key or section in the ini file.
template <typename T>
T* Named(QWidget& parent, const char* name) {
  auto* control = new T(&parent);
  control->setObjectName(name);
  return control;
}

}  // namespace

// Qt Test runs the private slots as test functions. As the class is declared in a source file, its
// meta-object code has to be included at the end.
class ControlStateTest : public QObject {
  Q_OBJECT

 private slots:
  void ControlsRoundTripUnderTheirSections() {
    SettingsSandbox sandbox;
    TIniFile ini(sandbox.IniPath());
    QWidget form;
    auto* edit = Named<QLineEdit>(form, "EditName");
    auto* val = Named<TValEdit>(form, "ValEditX");
    auto* box = Named<QCheckBox>(form, "CheckBoxA");
    auto* radio = Named<QRadioButton>(form, "RadioButtonB");
    auto* combo = Named<QComboBox>(form, "ComboBoxC");
    auto* spin = Named<QSpinBox>(form, "SpinEditD");
    auto* memo = Named<QPlainTextEdit>(form, "MemoE");
    auto* menu = new QAction(&form);
    menu->setObjectName("MenuItemF");
    menu->setCheckable(true);
    // The items have to be there before index 2 can be selected.
    combo->addItems({"a", "b", "c"});
    edit->setText("name");
    val->setText("1,5");
    box->setChecked(true);
    radio->setChecked(true);
    combo->setCurrentIndex(2);
    spin->setValue(42);
    memo->setPlainText("  padded  \nsecond");
    menu->setChecked(true);
    const QList<QObject*> controls{edit, val, box, radio, combo, spin, memo, menu};
    SaveControlStates(ini, controls);

    QCOMPARE(ini.ReadString("TEdit", "EditName", ""), std::string("name"));
    // The number field shares the section of the plain edits, and its text is stored with the
    // comma as typed.
    QCOMPARE(ini.ReadString("TEdit", "ValEditX", ""), std::string("1,5"));
    QCOMPARE(ini.ReadString("TCheckBox", "CheckBoxA", ""), std::string("1"));
    QCOMPARE(ini.ReadString("TRadioButton", "RadioButtonB", ""), std::string("1"));
    // The index is stored and not the text: "c" is written as 2. Reordering the items would change
    // what a stored number selects.
    QCOMPARE(ini.ReadString("TComboBox", "ComboBoxC", ""), std::string("2"));
    QCOMPARE(ini.ReadString("TSpinEdit", "SpinEditD", ""), std::string("42"));
    QCOMPARE(ini.ReadString("TMenuItem", "MenuItemF", ""), std::string("1"));
    // Memo lines are keyed by their number from 0. The quotes keep the outer blanks of the line as
    // part of the value.
    QVERIFY(sandbox.ReadSettings().contains("0=\"  padded  \""));

    // Moves the controls away from the saved values, so that the checks below can only pass
    // through the load.
    edit->clear();
    val->clear();
    box->setChecked(false);
    radio->setChecked(false);
    combo->setCurrentIndex(0);
    spin->setValue(0);
    memo->clear();
    menu->setChecked(false);
    LoadControlStates(ini, controls);
    QCOMPARE(edit->text(), QString("name"));
    QCOMPARE(val->text(), QString("1,5"));
    QVERIFY(box->isChecked());
    QVERIFY(radio->isChecked());
    QCOMPARE(combo->currentIndex(), 2);
    QCOMPARE(spin->value(), 42);
    QCOMPARE(memo->toPlainText(), QString("  padded  \nsecond"));
    QVERIFY(menu->isChecked());
  }

  // Both values differ from those of a fresh widget, unchecked and 0, so a load that applied
  // defaults for missing keys would be noticed.
  void MissingKeysLeaveControlsAlone() {
    SettingsSandbox sandbox;
    TIniFile ini(sandbox.IniPath());
    QWidget form;
    auto* box = Named<QCheckBox>(form, "CheckBoxMissing");
    box->setChecked(true);
    auto* spin = Named<QSpinBox>(form, "SpinEditMissing");
    spin->setValue(7);
    LoadControlStates(ini, {box, spin});
    QVERIFY(box->isChecked());
    QCOMPARE(spin->value(), 7);
  }

  // The stored counts include the header row and the header column, so a 2 by 2 grid is written as
  // 3 by 3. Keys are column then row: "From" heads column 1 in row 0 and becomes 1_0, and cell (0,
  // 0) becomes 1_1. A double quote is written as %%%034.
  void GridKeepsQuotesAndSurvivesALostCountLine() {
    SettingsSandbox sandbox;
    TIniFile ini(sandbox.IniPath());
    ini.WriteString("Other", "Key", "value");
    QWidget form;
    auto* grid = Named<QTableWidget>(form, "GridHeights");
    grid->setRowCount(2);
    grid->setColumnCount(2);
    grid->setHorizontalHeaderLabels({"From", "To"});
    grid->setItem(0, 0, new QTableWidgetItem("say \"hi\""));
    grid->setItem(1, 1, new QTableWidgetItem("2.5"));
    SaveControlState(ini, grid);
    const QString stored = sandbox.ReadSettings();
    QVERIFY(stored.contains("[GridHeights]\r\nRowCount=3\r\nColCount=3\r\n"));
    QVERIFY(stored.contains("1_1=say %%%034hi%%%034"));
    QVERIFY(stored.contains("1_0=From"));

    grid->clearContents();
    // With no rows left, the load has to restore the row count as well as the cells.
    grid->setRowCount(0);
    LoadControlState(ini, grid);
    QCOMPARE(grid->rowCount(), 2);
    QCOMPARE(grid->item(0, 0)->text(), QString("say \"hi\""));
    QCOMPARE(grid->item(1, 1)->text(), QString("2.5"));
    QCOMPARE(ini.ReadString("Other", "Key", ""), std::string("value"));

    // Without its "RowCount=" line the grid is left as it is.
    ini.DeleteKey("GridHeights", "RowCount");
    // The file still holds 2.5 for this cell, so a load that went on without the count would
    // overwrite "kept".
    grid->setItem(1, 1, new QTableWidgetItem("kept"));
    LoadControlState(ini, grid);
    QCOMPARE(grid->item(1, 1)->text(), QString("kept"));
  }

  void ValEditRewritesWithCommaOnEnter() {
    TValEdit edit;
    edit.SetPrecision(3);
    edit.setText("0.03");
    // The typed text is only reformatted on Enter: the point becomes a comma and three decimals
    // are filled up.
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.text(), QString("0,030"));
    QCOMPARE(edit.Value(), 0.03);
    edit.SetPrecision(1);
    // A new precision rewrites the text at once, without Enter: 0.03 with one decimal shows as
    // 0,0.
    QCOMPARE(edit.text(), QString("0,0"));
    edit.setText("2,5");
    QCOMPARE(edit.RoundValue(), 2);  // ties to even
    // With -1 the number of decimals is not fixed, so 0.05 keeps both of its digits.
    edit.SetPrecision(-1);
    edit.SetValue(0.05);
    QCOMPARE(edit.text(), QString("0,05"));
  }
};

static RegisterTest<ControlStateTest> registered("ControlStateTest");

}  // namespace kelvano::shell::test

#include "control_state_test.moc"

// Saving and restoring the state of controls in the settings file, one key per control named
// after its objectName, in a section named after its kind of control:
//
//   QLineEdit, TValEdit   "TEdit"         the text
//   QCheckBox             "TCheckBox"     the check mark (1/0)
//   QRadioButton          "TRadioButton"  the check mark (1/0)
//   QComboBox             "TComboBox"     the selected index
//   QAction (checkable)   "TMenuItem"     the check mark (1/0)
//   QSpinBox              "TSpinEdit"     the value
//   QPlainTextEdit        a section named after the control: keys "0", "1", ... one line each,
//                         in double quotes so that blanks at either end survive
//   QTableWidget          a grid block named after the control, appended to the file:
//                         "RowCount=", "ColCount=", then "col_row=text" per non-empty cell
//                         (header row and column included as row/column 0), a double quote
//                         in a cell written as "%%%034"
//
// Other kinds are neither saved nor restored. Every error is swallowed: a damaged or missing
// settings file leaves the controls as they are.
#pragma once

#include <QList>

class QObject;

namespace kelvano {
class TIniFile;
}

namespace kelvano::shell {

void SaveControlState(TIniFile& ini, QObject* control);
void LoadControlState(TIniFile& ini, QObject* control);
void SaveControlStates(TIniFile& ini, const QList<QObject*>& controls);
void LoadControlStates(TIniFile& ini, const QList<QObject*>& controls);

// Enables or disables every control or menu entry of the list.
void SetControlsEnabled(const QList<QObject*>& controls, bool enabled);

}  // namespace kelvano::shell

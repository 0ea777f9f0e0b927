/*
 * Saves the state of form controls to an ini file and restores it, finding each control by its
 * objectName. KindOf picks the treatment: simple controls share one section per kind with the
 * object name as key, while memos and grids get a section of their own named after the object.
 * Loading passes the control's current value as the default, so a simple control without a stored
 * value keeps its state. Errors are caught per control, so one failure does not stop the others.
 * Names therefore have to be unique and stable between runs.
 */
#include "shell/control_state.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QWidget>

#include <filesystem>

#include "infra/ini_file.h"
#include "infra/text_file.h"
#include "infra/text_utils.h"
#include "shell/val_edit.h"

namespace kelvano::shell {

namespace {

// Passed as the default when reading memo lines, to tell a missing key from a stored empty line. A
// memo line with exactly this text would end the loading early.
constexpr const char* kMissingLine = "$!@#$!@#$";
// Replaces each double quote in a stored grid cell; both ways of loading a grid turn it back.
constexpr const char* kQuoteCode = "%%%034";

// None marks objects that are neither saved nor loaded.
enum class Kind { None, Edit, CheckBox, RadioButton, ComboBox, MenuItem, SpinEdit, Memo, Grid };

// The kind by the exact class, so that a derived control of another purpose is left alone.
Kind KindOf(QObject* control) {
  const QByteArray cls = control->metaObject()->className();
  if (cls == "QLineEdit" || cls == TValEdit::staticMetaObject.className()) return Kind::Edit;
  if (cls == "QCheckBox") return Kind::CheckBox;
  if (cls == "QRadioButton") return Kind::RadioButton;
  if (cls == "QComboBox") return Kind::ComboBox;
  // An action that cannot be checked has no state to keep.
  if (cls == "QAction") return qobject_cast<QAction*>(control)->isCheckable() ? Kind::MenuItem
                                                                             : Kind::None;
  if (cls == "QSpinBox") return Kind::SpinEdit;
  if (cls == "QPlainTextEdit") return Kind::Memo;
  if (cls == "QTableWidget") return Kind::Grid;
  return Kind::None;
}

std::string NameOf(QObject* control) { return control->objectName().toStdString(); }

// Takes stored coordinates, where row 0 and column 0 are the headers: column 3, row 2 is the
// grid's item(1, 2). The corner and cells without an item give empty text.
QString CellText(QTableWidget* grid, int col, int row) {
  if (row == 0 && col == 0) return {};
  if (row == 0) {
    QTableWidgetItem* item = grid->horizontalHeaderItem(col - 1);
    return item ? item->text() : QString();
  }
  if (col == 0) {
    QTableWidgetItem* item = grid->verticalHeaderItem(row - 1);
    return item ? item->text() : QString();
  }
  QTableWidgetItem* item = grid->item(row - 1, col - 1);
  return item ? item->text() : QString();
}

// The counterpart of CellText, with the same shifted coordinates. Cells beyond the grid's current
// size are dropped, so the row and column counts have to be set before any text. The grid takes
// ownership of the new items.
void SetCellText(QTableWidget* grid, int col, int row, const QString& text) {
  if (row == 0 && col == 0) return;
  if (row == 0) {
    if (col - 1 < grid->columnCount())
      grid->setHorizontalHeaderItem(col - 1, new QTableWidgetItem(text));
  } else if (col == 0) {
    if (row - 1 < grid->rowCount()) grid->setVerticalHeaderItem(row - 1, new QTableWidgetItem(text));
  } else if (row - 1 < grid->rowCount() && col - 1 < grid->columnCount()) {
    grid->setItem(row - 1, col - 1, new QTableWidgetItem(text));
  }
}

// The grid's rows and columns as stored: the header row and column count as row/column 0.
int StoredRows(QTableWidget* grid) { return grid->rowCount() + 1; }
int StoredColumns(QTableWidget* grid) { return grid->columnCount() + 1; }

// Writes the grid as a block of lines at the end of the file instead of key by key through ini.
// The old section is erased first, so that the name occurs once. Since the file is read from disk
// and written back whole, it must already hold everything written through ini before.
void SaveGrid(TIniFile& ini, QTableWidget* grid) {
  const std::string name = NameOf(grid);
  ini.EraseSection(name);
  TextEncoding encoding = TextEncoding::Ansi;
  StringList lines;
  std::error_code ec;
  // The encoding reported by the load is used again for saving, so an existing file keeps it; ANSI
  // applies only to a new file.
  if (std::filesystem::exists(ini.FileName(), ec)) lines = LoadTextLines(ini.FileName(), &encoding);
  lines.push_back("[" + name + "]");
  lines.push_back("RowCount=" + std::to_string(StoredRows(grid)));
  lines.push_back("ColCount=" + std::to_string(StoredColumns(grid)));
  for (int row = 0; row < StoredRows(grid); ++row)
    for (int col = 0; col < StoredColumns(grid); ++col) {
      const std::string text = CellText(grid, col, row).toStdString();
      // Empty cells are left out; LoadGrid clears the cells before filling them, so they come back
      // empty.
      if (!text.empty())
        lines.push_back(std::to_string(col) + "_" + std::to_string(row) + "=" +
                        ReplaceAll(text, "\"", kQuoteCode));
    }
  SaveTextLines(ini.FileName(), lines, encoding);
}

// Splits a "column_row" key: "3_12" gives column 3, row 12. Both parts have to be numbers to their
// last character, so "3_1x" is refused; an empty or too large number makes stoi throw, which also
// ends in false.
bool ParseCellKey(const std::string& key, int& col, int& row) {
  const std::size_t us = key.find('_');
  if (us == std::string::npos) return false;
  try {
    std::size_t used = 0;
    col = std::stoi(key.substr(0, us), &used);
    if (used != us) return false;
    const std::string rowText = key.substr(us + 1);
    row = std::stoi(rowText, &used);
    return used == rowText.size();
  } catch (const std::exception&) {
    return false;
  }
}

// The cells from the file's text; false when the block does not start as written.
bool ReadGridBlock(const std::string& fileName, const std::string& name, QTableWidget* grid) {
  StringList lines;
  try {
    lines = LoadTextLines(fileName);
  } catch (const std::exception&) {
    return false;
  }
  std::size_t i = 0;
  while (i < lines.size() && Trim(lines[i]) != "[" + name + "]") ++i;
  // Also covers a missing section, as i then equals lines.size(). Every false return comes before
  // the first cell is set, so the caller can start its slower way on a cleared grid.
  if (i + 2 >= lines.size() || !StartsWith(lines[i + 1], "RowCount=") ||
      !StartsWith(lines[i + 2], "ColCount="))
    return false;
  for (i += 3; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // The block ends at an empty line or at the next section header.
    if (line.empty() || line[0] == '[') break;
    const std::size_t eq = line.find('=');
    int col = 0, row = 0;
    // Lines that are not cells are skipped. The split is at the first "=", so a cell's text may
    // itself contain that sign.
    if (eq == std::string::npos || !ParseCellKey(line.substr(0, eq), col, row)) continue;
    SetCellText(grid, col, row, QString::fromStdString(ReplaceAll(line.substr(eq + 1), kQuoteCode, "\"")));
  }
  return true;
}

void LoadGrid(TIniFile& ini, QTableWidget* grid) {
  const std::string name = NameOf(grid);
  int rows = 0;
  // Without a valid RowCount nothing was saved for this grid, and it is left as it is.
  if (!TryParseIniInteger(ini.ReadString(name, "RowCount", ""), rows)) return;
  // The stored count includes the header row: RowCount=4 gives 3 rows. Zero or less gives none.
  grid->setRowCount(std::max(0, rows - 1));
  int cols = 0;
  if (TryParseIniInteger(ini.ReadString(name, "ColCount", ""), cols))
    grid->setColumnCount(std::max(0, cols - 1));
  // Removes the cell items but not the headers, so a header without stored text keeps its present
  // one.
  grid->clearContents();
  // Reading the block in one pass avoids a separate ini lookup for every cell; the loop below does
  // those lookups when the block has another layout.
  if (ReadGridBlock(ini.FileName(), name, grid)) return;
  for (int row = 0; row < StoredRows(grid); ++row)
    for (int col = 0; col < StoredColumns(grid); ++col) {
      const std::string text =
          ini.ReadString(name, std::to_string(col) + "_" + std::to_string(row), "");
      if (!text.empty())
        SetCellText(grid, col, row, QString::fromStdString(ReplaceAll(text, kQuoteCode, "\"")));
    }
}

// Stores line i under key i. The section is erased first, because LoadMemo reads on until a number
// is missing and would otherwise append leftover lines of a longer earlier text.
void SaveMemo(TIniFile& ini, QPlainTextEdit* memo) {
  const std::string name = NameOf(memo);
  ini.EraseSection(name);
  const QStringList lines = memo->toPlainText().split('\n');
  // Splitting an empty text still gives one empty line, so the count is set to 0 and nothing is
  // stored.
  const int count = memo->toPlainText().isEmpty() ? 0 : lines.size();
  for (int i = 0; i < count; ++i)
    ini.WriteString(name, std::to_string(i), "\"" + lines[i].toStdString() + "\"");
}

// Reads keys 0, 1, 2 and so on up to the first missing one. Unlike the simple controls, a memo
// without a stored section ends up empty.
void LoadMemo(TIniFile& ini, QPlainTextEdit* memo) {
  const std::string name = NameOf(memo);
  QStringList lines;
  for (int i = 0;; ++i) {
    const std::string line = ini.ReadString(name, std::to_string(i), kMissingLine);
    if (line == kMissingLine) break;
    lines << QString::fromStdString(line);
  }
  memo->setPlainText(lines.join('\n'));
}

}  // namespace

void SaveControlState(TIniFile& ini, QObject* control) {
  try {
    const std::string name = NameOf(control);
    switch (KindOf(control)) {
      case Kind::Edit:
        ini.WriteString("TEdit", name, qobject_cast<QLineEdit*>(control)->text().toStdString());
        break;
      case Kind::CheckBox:
        ini.WriteBool("TCheckBox", name, qobject_cast<QCheckBox*>(control)->isChecked());
        break;
      case Kind::RadioButton:
        ini.WriteBool("TRadioButton", name, qobject_cast<QRadioButton*>(control)->isChecked());
        break;
      case Kind::ComboBox:
        // The position is stored, not the text, so reordering the list's items changes what an
        // older file restores.
        ini.WriteInteger("TComboBox", name, qobject_cast<QComboBox*>(control)->currentIndex());
        break;
      case Kind::MenuItem:
        ini.WriteBool("TMenuItem", name, qobject_cast<QAction*>(control)->isChecked());
        break;
      case Kind::SpinEdit:
        ini.WriteInteger("TSpinEdit", name, qobject_cast<QSpinBox*>(control)->value());
        break;
      case Kind::Memo:
        SaveMemo(ini, qobject_cast<QPlainTextEdit*>(control));
        break;
      case Kind::Grid:
        SaveGrid(ini, qobject_cast<QTableWidget*>(control));
        break;
      case Kind::None:
        break;
    }
  } catch (...) {
  }
}

void LoadControlState(TIniFile& ini, QObject* control) {
  try {
    const std::string name = NameOf(control);
    switch (KindOf(control)) {
      case Kind::Edit: {
        auto* edit = qobject_cast<QLineEdit*>(control);
        edit->setText(QString::fromStdString(ini.ReadString("TEdit", name, edit->text().toStdString())));
        break;
      }
      case Kind::CheckBox: {
        auto* box = qobject_cast<QCheckBox*>(control);
        box->setChecked(ini.ReadBool("TCheckBox", name, box->isChecked()));
        break;
      }
      case Kind::RadioButton: {
        auto* radio = qobject_cast<QRadioButton*>(control);
        const bool checked = ini.ReadBool("TRadioButton", name, radio->isChecked());
        // Unchecking one button of an exclusive group needs the group's exclusivity lifted.
        const bool autoExclusive = radio->autoExclusive();
        // Lifted only for unchecking: Qt ignores setChecked(false) on the checked button of an
        // auto-exclusive group. The previous setting is put back right after.
        if (!checked) radio->setAutoExclusive(false);
        radio->setChecked(checked);
        radio->setAutoExclusive(autoExclusive);
        break;
      }
      case Kind::ComboBox: {
        auto* combo = qobject_cast<QComboBox*>(control);
        // The items have to be in the list before this runs; for an index outside the list Qt
        // leaves nothing selected.
        combo->setCurrentIndex(ini.ReadInteger("TComboBox", name, combo->currentIndex()));
        break;
      }
      case Kind::MenuItem: {
        auto* action = qobject_cast<QAction*>(control);
        action->setChecked(ini.ReadBool("TMenuItem", name, action->isChecked()));
        break;
      }
      case Kind::SpinEdit: {
        auto* spin = qobject_cast<QSpinBox*>(control);
        // Qt limits the value to the spin box's range, so the range has to be set before loading.
        spin->setValue(ini.ReadInteger("TSpinEdit", name, spin->value()));
        break;
      }
      case Kind::Memo:
        LoadMemo(ini, qobject_cast<QPlainTextEdit*>(control));
        break;
      case Kind::Grid:
        LoadGrid(ini, qobject_cast<QTableWidget*>(control));
        break;
      case Kind::None:
        break;
    }
  } catch (...) {
  }
}

void SaveControlStates(TIniFile& ini, const QList<QObject*>& controls) {
  for (QObject* control : controls) SaveControlState(ini, control);
}

// Controls are loaded in list order, and those whose value changes emit their usual change
// signals, so connected slots run while later controls still hold their old values.
void LoadControlStates(TIniFile& ini, const QList<QObject*>& controls) {
  for (QObject* control : controls) LoadControlState(ini, control);
}

// QAction is not a QWidget, hence the two casts; objects of other types are skipped, and so is a
// null entry, for which qobject_cast gives null.
void SetControlsEnabled(const QList<QObject*>& controls, bool enabled) {
  for (QObject* control : controls) {
    if (auto* widget = qobject_cast<QWidget*>(control)) widget->setEnabled(enabled);
    else if (auto* action = qobject_cast<QAction*>(control)) action->setEnabled(enabled);
  }
}

}  // namespace kelvano::shell

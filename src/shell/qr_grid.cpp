/*
 * An editable table whose column headers double as format strings: the model keeps the raw texts,
 * and DspStr turns them into what is shown by the first characters of the column's header. Grid
 * row 0 is the header, so data row r is model row r - 1, while columns match. An edit goes through
 * setData, which notes the cell, and currentChanged normalises it when the cursor leaves. Enter is
 * passed from the delegate to closeEditor by a flag, and the cursor then moves on. Row marks are
 * separate from the view's own selection.
 */
#include "shell/qr_grid.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QStyledItemDelegate>

#include <algorithm>

#include "infra/text_utils.h"

namespace kelvano::shell {

namespace {

// A header starts with five descriptor characters, and the visible title follows. Position 0 is
// the type, 1 the number of decimals, 2 the 'z' flag and 4 the alignment; 'f3z lHeight' shows the
// title Height, left-aligned, with three decimals.
constexpr int kDescriptorLength = 5;
const QString kPlainHeader = QStringLiteral("t    ");

bool IsFixedDecimalType(QChar type) {
  return QStringLiteral("fXYZxyz").contains(type);
}

QString LowerAscii(const QString& text) {
  QString result = text;
  for (QChar& c : result)
    if (c >= 'A' && c <= 'Z') c = QChar(c.unicode() + ('a' - 'A'));
  return result;
}

}  // namespace

// The cells behind the view: the header row apart, the data rows as model rows, the fixed
// column as model column 0.
class QrGridModel : public QAbstractTableModel {
 public:
  QrGridModel(TQrGrid& grid, int cols, int dataRows) : FGrid(grid) {
    FHeader = QStringList(std::max(cols, 1), kPlainHeader);
    // FHeader must be filled first, because EmptyRow takes its width from it. At least one data
    // row and one column exist from the start, which the clamps in SetCurrentCell rely on.
    for (int r = 0; r < std::max(dataRows, 1); ++r) FRows.push_back(EmptyRow());
  }

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(FRows.size());
  }
  int columnCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() ? 0 : static_cast<int>(FHeader.size());
  }

  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int col = index.column();
    const int row = index.row() + 1;
    switch (role) {
      case Qt::DisplayRole:
        // The row number hides whatever text column 0 stores; the text itself stays in place and
        // Cell still returns it.
        if (col == 0 && FGrid.RowIndexDisplay()) return QString::number(row);
        return FGrid.DspStr(col, row);
      case Qt::EditRole:
        return Cell(col, row);
      case Qt::TextAlignmentRole:
        return QVariant::fromValue(AlignmentOf(col));
      case Qt::BackgroundRole:
        if (col != 0) return {};
        if (FGrid.RowSelectionDisplayMode() != TQrGrid::MarkNone && Marked(row))
          return MarkColour();
        return FGrid.palette().color(QPalette::Button);
      case Qt::ForegroundRole:
        if (col == 0) return FGrid.palette().color(QPalette::ButtonText);
        return {};
      default:
        return {};
    }
  }

  QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
      return FGrid.DspStr(section, 0);
    if (orientation == Qt::Horizontal && role == Qt::TextAlignmentRole)
      return QVariant::fromValue(Qt::Alignment(Qt::AlignCenter));
    return QAbstractTableModel::headerData(section, orientation, role);
  }

  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    if (index.column() == 0) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
  }

  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    if (!index.isValid() || role != Qt::EditRole) return false;
    SetCell(index.column(), index.row() + 1, value.toString());
    // Only the user's edits come through here.
    FGrid.FEditedCol = index.column();
    FGrid.FEditedRow = index.row() + 1;
    return true;
  }

  // --- Direct access in grid coordinates (row 0 = header).
  QString Cell(int col, int row) const {
    if (col < 0 || col >= columnCount()) return {};
    if (row == 0) return FHeader[col];
    if (row < 1 || row > rowCount()) return {};
    return FRows[static_cast<std::size_t>(row - 1)].cells[static_cast<std::size_t>(col)];
  }

  void SetCell(int col, int row, const QString& text) {
    if (col < 0 || col >= columnCount()) return;
    if (row == 0) {
      FHeader[col] = text;
      emit headerDataChanged(Qt::Horizontal, col, col);
      // The header also decides the format and alignment of its column, so all the cells below
      // must be redrawn too.
      emit dataChanged(index(0, col), index(rowCount() - 1, col));
      return;
    }
    if (row < 1 || row > rowCount()) return;
    FRows[static_cast<std::size_t>(row - 1)].cells[static_cast<std::size_t>(col)] = text;
    const QModelIndex changed = index(row - 1, col);
    emit dataChanged(changed, changed);
  }

  bool Marked(int row) const {
    return row >= 1 && row <= rowCount() && FRows[static_cast<std::size_t>(row - 1)].marked;
  }
  void SetMarked(int row, bool marked) {
    if (row < 1 || row > rowCount()) return;
    FRows[static_cast<std::size_t>(row - 1)].marked = marked;
    const QModelIndex changed = index(row - 1, 0);
    emit dataChanged(changed, changed);
  }

  void ClearRow(int row) {
    if (row < 1 || row > rowCount()) return;
    FRows[static_cast<std::size_t>(row - 1)] = EmptyRow();
    emit dataChanged(index(row - 1, 0), index(row - 1, columnCount() - 1));
  }

  // Inserts `row` (grid numbering) before the data row `at`.
  void InsertRowAt(int at, const std::vector<QString>& cells, bool marked) {
    // Grid row `at` is model row at - 1, and at = RowCount() appends: with 3 data rows RowCount()
    // is 4, giving model row 3, the end. `cells` must hold one text per column, because the other
    // methods index a row by column without checking its size.
    const int modelRow = std::clamp(at - 1, 0, rowCount());
    beginInsertRows({}, modelRow, modelRow);
    FRows.insert(FRows.begin() + modelRow, DataRow{cells, marked});
    endInsertRows();
  }
  void InsertEmptyRowAt(int at) { InsertRowAt(at, EmptyRow().cells, false); }
  void RemoveRowAt(int row) {
    if (row < 1 || row > rowCount()) return;
    beginRemoveRows({}, row - 1, row - 1);
    FRows.erase(FRows.begin() + (row - 1));
    endRemoveRows();
  }
  std::vector<QString> RowCells(int row) const {
    if (row < 1 || row > rowCount()) return EmptyRow().cells;
    return FRows[static_cast<std::size_t>(row - 1)].cells;
  }

  void InsertColumnAt(int col, const QString& header, const std::vector<QString>& cells) {
    col = std::clamp(col, 0, columnCount());
    beginInsertColumns({}, col, col);
    FHeader.insert(col, header);
    // Each row grows together with FHeader to keep their sizes equal. `cells` counts from the
    // first data row, and rows beyond its end get an empty text.
    for (std::size_t r = 0; r < FRows.size(); ++r)
      FRows[r].cells.insert(FRows[r].cells.begin() + col, r < cells.size() ? cells[r] : QString());
    endInsertColumns();
  }
  void RemoveColumnAt(int col) {
    if (col < 0 || col >= columnCount()) return;
    beginRemoveColumns({}, col, col);
    FHeader.removeAt(col);
    for (DataRow& row : FRows) row.cells.erase(row.cells.begin() + col);
    endRemoveColumns();
  }
  std::vector<QString> ColumnCells(int col) const {
    std::vector<QString> cells;
    for (const DataRow& row : FRows)
      cells.push_back(col >= 0 && col < columnCount() ? row.cells[static_cast<std::size_t>(col)]
                                                      : QString());
    return cells;
  }

  void Repaint() {
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
  }

 private:
  struct DataRow {
    std::vector<QString> cells;
    bool marked = false;
  };

  DataRow EmptyRow() const { return DataRow{std::vector<QString>(FHeader.size()), false}; }

  Qt::Alignment AlignmentOf(int col) const {
    const QString header = Cell(col, 0);
    const QChar align = header.size() >= kDescriptorLength ? header[kDescriptorLength - 1] : QChar();
    if (align == 'l') return Qt::AlignLeft | Qt::AlignVCenter;
    if (align == 'c') return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignRight | Qt::AlignVCenter;
  }

  QColor MarkColour() const {
    switch (FGrid.RowSelectionDisplayMode()) {
      case TQrGrid::MarkRed: return Qt::red;
      case TQrGrid::MarkGreen: return Qt::green;
      default: return FGrid.palette().color(QPalette::Dark);  // the button shadow
    }
  }

  TQrGrid& FGrid;
  QStringList FHeader;
  std::vector<DataRow> FRows;
};

// Tells the grid that Enter closed the editor (the view closes editors the same way when the
// cursor leaves the row, and only Enter moves the cursor on), and raises the grid's own
// drawing after each cell.
class QrGridDelegate : public QStyledItemDelegate {
 public:
  QrGridDelegate(TQrGrid& grid) : QStyledItemDelegate(&grid), FGrid(grid) {}

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      // The flag stays set until closeEditor reads it; the key itself still goes to the base
      // class, which commits the text.
      if (key == Qt::Key_Enter || key == Qt::Key_Return) FGrid.FEnterPending = true;
    }
    return QStyledItemDelegate::eventFilter(editor, event);
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    QStyledItemDelegate::paint(painter, option, index);
    if (FGrid.OnDrawCell) FGrid.OnDrawCell(*painter, option.rect, index.column(), index.row() + 1);
  }

 private:
  TQrGrid& FGrid;
};

TQrGrid::TQrGrid(int colCount, int rowCount, QWidget* parent) : QTableView(parent) {
  FModel = new QrGridModel(*this, colCount, rowCount - 1);
  setModel(FModel);
  setItemDelegate(new QrGridDelegate(*this));
  verticalHeader()->hide();
  horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  horizontalHeader()->setHighlightSections(false);
  setSelectionMode(QAbstractItemView::ContiguousSelection);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
  setTabKeyNavigation(true);
  SetCurrentCell(1, 1);
}

int TQrGrid::RowCount() const { return FModel->rowCount() + 1; }
int TQrGrid::ColCount() const { return FModel->columnCount(); }

void TQrGrid::SetRowCount(int rows) {
  // The header and one data row always remain. Rows are added and removed at the bottom, so the
  // texts above keep their numbers.
  rows = std::max(rows, 2);
  while (RowCount() < rows) FModel->InsertEmptyRowAt(RowCount());
  while (RowCount() > rows) FModel->RemoveRowAt(RowCount() - 1);
}

void TQrGrid::SetColCount(int cols) {
  cols = std::max(cols, 1);
  while (ColCount() < cols) FModel->InsertColumnAt(ColCount(), kPlainHeader, {});
  while (ColCount() > cols) FModel->RemoveColumnAt(ColCount() - 1);
}

QString TQrGrid::Cells(int col, int row) const { return FModel->Cell(col, row); }
void TQrGrid::SetCells(int col, int row, const QString& text) { FModel->SetCell(col, row, text); }

QStringList TQrGrid::Naglowek() const {
  QStringList header;
  for (int c = 0; c < ColCount(); ++c) header << Cells(c, 0);
  return header;
}

void TQrGrid::SetNaglowek(const QStringList& header) {
  if (header.isEmpty()) return;
  SetColCount(static_cast<int>(header.size()));
  for (int c = 0; c < ColCount(); ++c) SetCells(c, 0, header[c]);
}

int TQrGrid::Row() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.row() + 1 : 1;
}

int TQrGrid::Col() const {
  const QModelIndex current = currentIndex();
  return current.isValid() ? current.column() : std::min(1, ColCount() - 1);
}

void TQrGrid::SetCurrentCell(int col, int row) {
  row = std::clamp(row, 1, RowCount() - 1);
  // Column 0 is reachable only when it is the sole column. Targets outside the grid move to the
  // nearest cell, so callers may pass a row or column that has just been removed.
  col = std::clamp(col, ColCount() > 1 ? 1 : 0, ColCount() - 1);
  setCurrentIndex(FModel->index(row - 1, col));
}

void TQrGrid::SetRowIndexDisplay(bool on) {
  FRowIndexDisplay = on;
  FModel->Repaint();
}

void TQrGrid::SetRowSelectionDisplayMode(int mode) {
  FSelectionMode = std::clamp(mode, 0, 3);
  FModel->Repaint();
}

// Row 0 gives the title without the descriptor. A data cell is formatted by the header's type:
// fixed-decimal types take the digit at position 1, or 0 decimals when it is no digit, and use the
// locale's decimal sign; 'i' shows no decimals; any other type returns the text as stored. An
// empty cell stays empty instead of becoming a zero.
QString TQrGrid::DspStr(int col, int row) const {
  const QString header = Cells(col, 0);
  if (row == 0) return header.mid(kDescriptorLength);
  const QString text = Cells(col, row);
  if (text.isEmpty()) return {};
  const QChar type = header.isEmpty() ? QChar('t') : header[0];
  if (IsFixedDecimalType(type)) {
    const QChar digits = header.size() > 1 ? header[1] : QChar('0');
    const int decimals = digits.isDigit() ? digits.digitValue() : 0;
    QString shown = QString::fromStdString(
        FormatFixed(decimals, StrToFloatLenient(text.toStdString())));
    return shown.replace('.', QLocale().decimalPoint());
  }
  if (type == 'i') return QString::fromStdString(FormatFixed(0, StrToFloatLenient(text.toStdString())));
  return text;
}

// Compares visible titles, not whole headers; with equal titles the leftmost column wins, and -1
// means none matched.
int TQrGrid::ColIndexByTitle(const QString& title) const {
  const QString wanted = LowerAscii(title);
  for (int c = 0; c < ColCount(); ++c)
    if (LowerAscii(DspStr(c, 0)) == wanted) return c;
  return -1;
}

bool TQrGrid::SetCellByTitle(int row, const QString& title, const QString& value) {
  const int col = ColIndexByTitle(title);
  if (col < 0) return false;
  SetCells(col, CurrentOr(row), value);
  return true;
}

// -1 stands for the cursor's row, which is how the marking methods and SetCellByTitle reach it;
// other numbers pass through, and the model ignores those outside the data rows.
int TQrGrid::CurrentOr(int row) const { return row == -1 ? Row() : row; }

void TQrGrid::ClearRow() { FModel->ClearRow(Row()); }

void TQrGrid::ClearGrid() {
  // Emptying the texts first also means that NormaliseLeftCell finds nothing to rewrite if
  // removing rows moves the cursor. The headers and columns stay.
  for (int r = 1; r < RowCount(); ++r) FModel->ClearRow(r);
  SetRowCount(2);
  FEditedCol = FEditedRow = -1;
  SetCurrentCell(1, 1);
}

void TQrGrid::AppendRow() { FModel->InsertEmptyRowAt(RowCount()); }

void TQrGrid::InsRow() {
  const int row = Row();
  const int col = Col();
  FModel->InsertEmptyRowAt(row);
  // The view's current index moves down with the old row, so the cursor is set back to the new
  // empty one. With the cursor on row 3, the new row is 3 and the old becomes 4.
  SetCurrentCell(col, row);
  emit OnInsRow();
}

void TQrGrid::DelRow() {
  const int row = Row();
  const int col = Col();
  // A sole data row is just emptied: RowCount() is then 2, so the method returns without removing
  // it or emitting OnDelRow.
  FModel->ClearRow(row);
  if (RowCount() < 3) return;
  FModel->RemoveRowAt(row);
  // The row below takes the deleted number; after deleting the last row the cursor goes to the new
  // last one.
  SetCurrentCell(col, std::min(row, RowCount() - 1));
  emit OnDelRow();
}

void TQrGrid::DupeRow() {
  const int row = Row();
  const int col = Col();
  FModel->InsertRowAt(row + 1, FModel->RowCells(row), false);
  SetCurrentCell(col, row + 1);
}

void TQrGrid::InsCol(const QString& header) {
  const int col = std::max(Col(), 1);
  const int row = Row();
  FModel->InsertColumnAt(col, header, {});
  SetCurrentCell(col, row);
}

void TQrGrid::DelCol() {
  // Keeps the fixed column and at least one other.
  if (ColCount() <= 2) return;
  const int col = std::max(Col(), 1);
  const int row = Row();
  FModel->RemoveColumnAt(col);
  SetCurrentCell(std::min(col, ColCount() - 1), row);
}

void TQrGrid::DupeCol() {
  const int col = std::max(Col(), 1);
  FModel->InsertColumnAt(col + 1, Cells(col, 0), FModel->ColumnCells(col));
}

bool TQrGrid::RowSelected(int row) const { return FModel->Marked(CurrentOr(row)); }
void TQrGrid::SelectRow(int row) { FModel->SetMarked(CurrentOr(row), true); }
void TQrGrid::DeselectRow(int row) { FModel->SetMarked(CurrentOr(row), false); }
void TQrGrid::InvertRowSelection(int row) {
  const int r = CurrentOr(row);
  FModel->SetMarked(r, !FModel->Marked(r));
}
void TQrGrid::SelectAllRows() {
  for (int r = 1; r < RowCount(); ++r) FModel->SetMarked(r, true);
}
void TQrGrid::DeselectAllRows() {
  for (int r = 1; r < RowCount(); ++r) FModel->SetMarked(r, false);
}
void TQrGrid::InvertRowsSelection() {
  for (int r = 1; r < RowCount(); ++r) FModel->SetMarked(r, !FModel->Marked(r));
}
int TQrGrid::SelectedRowCount() const {
  int count = 0;
  for (int r = 1; r < RowCount(); ++r) count += FModel->Marked(r) ? 1 : 0;
  return count;
}

// The target is the row after the last one with any text, not the first gap: with rows 1 and 3
// filled it is 4, even if row 2 is empty. Column 0 is left out while it shows row numbers. A full
// grid grows by one row, or gives false when allowExpand is off.
bool TQrGrid::GoTo1stEmptyRow(bool allowExpand) {
  const int firstCol = FRowIndexDisplay ? 1 : 0;
  int lastFilled = 0;
  for (int r = 1; r < RowCount(); ++r)
    for (int c = firstCol; c < ColCount(); ++c)
      if (!Cells(c, r).isEmpty()) lastFilled = r;
  const int target = lastFilled + 1;
  if (target > RowCount() - 1) {
    if (!allowExpand) return false;
    AppendRow();
  }
  SetCurrentCell(Col(), target);
  return true;
}

bool TQrGrid::IsEmpty() const {
  for (int r = 1; r < RowCount(); ++r)
    for (int c = 1; c < ColCount(); ++c)
      if (!Cells(c, r).isEmpty()) return false;
  return true;
}

void TQrGrid::keyPressEvent(QKeyEvent* event) {
  const bool control = event->modifiers() & Qt::ControlModifier;
  // Ctrl+W and Ctrl+K arrive as the control characters 23 and 11 on some systems.
  const QString text = event->text();
  const bool ctrlW = (control && event->key() == Qt::Key_W) || text == QString(QChar(23));
  const bool ctrlK = (control && event->key() == Qt::Key_K) || text == QString(QChar(11));
  if (ctrlW || ctrlK) {
    // Both shortcuts are consumed even when the row count is locked, so they never reach the base
    // class.
    if (FRowCountChanging) {
      if (ctrlW) InsRow();
      else DelRow();
    }
    event->accept();
    return;
  }
  if (event->key() == Qt::Key_F5) {
    // Toggles the mark and steps down, so repeated F5 works through successive rows; on the last
    // row the cursor stays.
    InvertRowSelection();
    viewport()->update();
    if (Row() < RowCount() - 1) SetCurrentCell(Col(), Row() + 1);
    event->accept();
    return;
  }
  // The row is added before the base class handles Down, so that the same key press moves into it.
  if (event->key() == Qt::Key_Down && event->modifiers() == Qt::NoModifier && FRowCountChanging &&
      Row() == RowCount() - 1)
    AppendRow();
  QTableView::keyPressEvent(event);
}

void TQrGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
  const bool enter = FEnterPending;
  FEnterPending = false;
  // NoHint stops the base class from moving the cursor by itself, since MoveAfterEnter picks the
  // next cell. The flag is cleared before either call, so the next close starts fresh.
  QTableView::closeEditor(editor, enter ? QAbstractItemDelegate::NoHint : hint);
  if (enter) MoveAfterEnter();
}

// Goes right, then to column 1 of the next row, and at the last cell adds a row or, when the row
// count is locked, returns to column 1 of the same row. Setting the current cell also triggers
// currentChanged, which normalises the cell just edited.
void TQrGrid::MoveAfterEnter() {
  const int col = Col();
  const int row = Row();
  if (col < ColCount() - 1) {
    SetCurrentCell(col + 1, row);
  } else if (row < RowCount() - 1) {
    SetCurrentCell(1, row + 1);
  } else if (FRowCountChanging) {
    AppendRow();
    SetCurrentCell(1, row + 1);
  } else {
    SetCurrentCell(1, row);
  }
}

void TQrGrid::NormaliseLeftCell() {
  if (FEditedCol < 0 || FEditedRow < 1) return;
  const int col = FEditedCol;
  const int row = FEditedRow;
  // Forgotten before the checks below, so one edit is normalised at most once.
  FEditedCol = FEditedRow = -1;
  const QString header = Cells(col, 0);
  if (header.size() < 3 || header[2] != 'z' || Cells(col, row).isEmpty()) return;
  // In a column 'f2z' a typed 3.14159 is shown with two decimals, and that shown text now replaces
  // the stored one, so the extra digits are gone for good.
  SetCells(col, row, DspStr(col, row));
}

void TQrGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  // Just the cell last noted by setData is rewritten; texts set through SetCells alone keep all
  // their digits.
  if (previous.isValid() && previous.column() == FEditedCol && previous.row() + 1 == FEditedRow &&
      previous != current)
    NormaliseLeftCell();
  QTableView::currentChanged(current, previous);
  // The fixed column never holds the cursor.
  if (current.isValid() && current.column() == 0 && ColCount() > 1)
    setCurrentIndex(FModel->index(current.row(), 1));
}

}  // namespace kelvano::shell

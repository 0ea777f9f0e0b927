// An editable table of texts whose header row also says, per column, how the column's cells
// are shown and aligned; with row numbers, a row selection mark and keyboard commands for
// adding and removing rows.
//
// Rows and columns are counted as on the screen: row 0 is the header row, data rows are
// 1..RowCount()-1; column 0 is the fixed column (row numbers), the others hold data.
//
// A header cell is a five-character descriptor followed by the column title:
//   1  type: "t" text; "f", "X", "Y", "Z", "x", "y", "z" fixed-decimal number; "i" whole
//      number; anything else text
//   2  decimals of a fixed-decimal column (one digit)
//   3  "z": when the cursor leaves an edited cell of this column, its text becomes its
//      displayed form
//   4  not used
//   5  alignment of the data cells: "l" left, "c" centred, anything else right
// e.g. "f3   Wysokość anteny" (three decimals, right aligned). Cells keep the text as typed;
// only their display follows the descriptor.
//
// Keyboard: down arrow on the last row and Enter at the end of the last row add a row (with
// RowCountChanging); Enter in an edited cell moves to the next cell; F5 marks or unmarks the
// current row and moves down; Ctrl+W inserts and Ctrl+K deletes the current row (with
// RowCountChanging).
#pragma once

#include <QStringList>
#include <QTableView>

#include <functional>
#include <vector>

class QPainter;

namespace kelvano::shell {

class QrGridModel;
class QrGridDelegate;

class TQrGrid : public QTableView {
  Q_OBJECT
  Q_PROPERTY(QStringList Naglowek READ Naglowek WRITE SetNaglowek)
  Q_PROPERTY(bool RowCountChanging READ RowCountChanging WRITE SetRowCountChanging)
  Q_PROPERTY(bool RowIndexDisplay READ RowIndexDisplay WRITE SetRowIndexDisplay)
  Q_PROPERTY(int RowSelectionDisplayMode READ RowSelectionDisplayMode WRITE
                 SetRowSelectionDisplayMode)

 public:
  // How a selected row's fixed cell is marked.
  enum SelectionMark { MarkNone = 0, MarkButtonShadow = 1, MarkRed = 2, MarkGreen = 3 };

  // A grid of `colCount` columns (the fixed one included) and `rowCount` rows (the header
  // included); every header cell starts as "t    " (a right-aligned text column).
  explicit TQrGrid(int colCount = 2, int rowCount = 2, QWidget* parent = nullptr);

  // --- Shape and cells.
  int RowCount() const;
  int ColCount() const;
  // At least 2 rows (header and one data row) and 1 column; new cells are empty.
  void SetRowCount(int rows);
  void SetColCount(int cols);
  // Row 0 gives the header cell (descriptor and title); out-of-range cells are empty.
  QString Cells(int col, int row) const;
  void SetCells(int col, int row, const QString& text);

  // The header row, one item per column; a list of another length changes the column count.
  QStringList Naglowek() const;
  void SetNaglowek(const QStringList& header);

  // The current cell (row 1.., column 1.. when there are data columns).
  int Row() const;
  int Col() const;
  void SetCurrentCell(int col, int row);

  // --- Behaviour.
  bool RowCountChanging() const { return FRowCountChanging; }
  void SetRowCountChanging(bool on) { FRowCountChanging = on; }
  bool RowIndexDisplay() const { return FRowIndexDisplay; }
  void SetRowIndexDisplay(bool on);
  int RowSelectionDisplayMode() const { return FSelectionMode; }
  void SetRowSelectionDisplayMode(int mode);

  // --- The display rules.
  // Row 0: the title. An empty data cell: empty. Fixed-decimal columns: the cell read
  // leniently with the descriptor's decimals and the locale's decimal point; "i" columns:
  // the cell read leniently, rounded; other columns: the text unchanged.
  QString DspStr(int col, int row) const;
  // The first column whose title equals `title` (ASCII letters without regard to case); -1.
  int ColIndexByTitle(const QString& title) const;
  // Sets the cell of the titled column in `row` (-1: the current row); false for an unknown
  // title.
  bool SetCellByTitle(int row, const QString& title, const QString& value);

  // --- Rows and columns.
  void ClearRow();   // empties the current row
  void ClearGrid();  // one empty data row remains
  // Inserts an empty row at the current one (the rows from it move down); OnInsRow.
  void InsRow();
  // Empties the current row and, when there are other data rows, removes it; OnDelRow then.
  void DelRow();
  // Inserts a copy of the current row below it and moves there.
  void DupeRow();
  // Inserts a column with `header` at the current column (the columns from it move right).
  void InsCol(const QString& header);
  // Removes the current column when another data column remains.
  void DelCol();
  // Inserts a copy of the current column, header included, to its right.
  void DupeCol();

  // --- Row selection marks (row -1 means the current row; "All" covers rows 1..).
  bool RowSelected(int row = -1) const;
  void SelectRow(int row = -1);
  void DeselectRow(int row = -1);
  void InvertRowSelection(int row = -1);
  void SelectAllRows();
  void DeselectAllRows();
  void InvertRowsSelection();
  int SelectedRowCount() const;

  // Moves to the row after the last one holding text (from column 1 when row numbers are
  // shown, else from column 0); past the end it appends a row when `allowExpand`, otherwise
  // it returns false.
  bool GoTo1stEmptyRow(bool allowExpand);
  // True when no data cell outside the fixed column holds text.
  bool IsEmpty() const;

  // Raised after the grid has drawn a data cell (the user's own drawing on top of it).
  std::function<void(QPainter& painter, const QRect& rect, int col, int row)> OnDrawCell;

 signals:
  void OnInsRow();
  void OnDelRow();

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

 private:
  friend class QrGridModel;
  friend class QrGridDelegate;
  int CurrentOr(int row) const;
  void AppendRow();
  // Enter after an edit: the next cell, the next row's first data column, or a new row.
  void MoveAfterEnter();
  // The cell last edited takes its displayed form when its column says so ("z").
  void NormaliseLeftCell();

  QrGridModel* FModel;
  bool FRowCountChanging = false;
  bool FRowIndexDisplay = false;
  int FSelectionMode = MarkNone;
  int FEditedCol = -1;  // the cell last edited; -1 = none
  int FEditedRow = -1;
  bool FEnterPending = false;  // Enter was pressed in the editor being closed
};

}  // namespace kelvano::shell

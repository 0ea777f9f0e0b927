/*
 * Drives the grid widget with direct calls and key presses, then checks its cells, cursor, row
 * marks and signals. Cells returns the text as stored, while DspStr and Shown return it as
 * displayed under the column's descriptor. Columns come before rows in the arguments, and both
 * count from 0: row 0 is the header and column 0 the fixed column, so a grid of 2 rows has one
 * data row. Displayed decimals follow the default locale, which is therefore set before each test
 * and put back afterwards.
 */
#include <QAbstractItemModel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>

#include "shell/qr_grid.h"
#include "shell_test_support.h"

namespace kelvano::shell::test {

namespace {

// The antenna table's grid: row numbers, a height column and two point columns.
void MakeAntennaGrid(TQrGrid& grid) {
  // The first five characters of an entry describe the column and the title starts at the sixth.
  // The first is the type (t text, f number), the second the decimals, and the fifth the
  // alignment: l left, c centred, blank right. In "f3   Wysokość anteny" this gives three
  // decimals, aligned right.
  grid.SetNaglowek({"t   ll.p.", "f3   Wysokość anteny", "t   lOd punktu", "t   lDo punktu"});
  // Permits keys to add and remove rows. Tests switch it off again to check that the same keys
  // then leave the row count alone.
  grid.SetRowCountChanging(true);
  grid.SetRowIndexDisplay(true);
}

void Key(TQrGrid& grid, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(&grid, key, modifiers);
}

// The model has no header row, so grid row 1 is model row 0. Header texts are therefore read with
// headerData, not with this helper.
QVariant Shown(const TQrGrid& grid, int col, int row, int role) {
  return grid.model()->data(grid.model()->index(row - 1, col), role);
}

// Types `text` into the current cell and presses Enter.
void TypeAndEnter(TQrGrid& grid, const QString& text) {
  // Opens the editor on the current cell, so callers set the cursor first or rely on where the
  // previous Enter left it.
  grid.edit(grid.currentIndex());
  QLineEdit* editor = nullptr;  // closed editors linger until the event loop deletes them
  for (QLineEdit* child : grid.viewport()->findChildren<QLineEdit*>())
    if (child->isVisible()) editor = child;
  // A failing check returns from this helper alone; the test is marked as failed but its remaining
  // lines still run.
  QVERIFY(editor);
  editor->setText(text);
  QTest::keyClick(editor, Qt::Key_Return);
  // The view commits the edit from the event loop.
  QCoreApplication::processEvents();
}

}  // namespace

class QrGridTest : public QObject {
  Q_OBJECT

 private slots:
  // The C locale writes 1.5 with a point on any machine, so the expected texts do not depend on
  // the system's language.
  void init() { QLocale::setDefault(QLocale::c()); }
  void cleanup() { QLocale::setDefault(QLocale::system()); }

  void NewColumnsAreRightAlignedText() {
    TQrGrid grid(3, 2);
    // A column without a descriptor gets type t, four blanks and no title, and the blank in the
    // fifth place means right-aligned.
    QCOMPARE(grid.Naglowek(), QStringList({"t    ", "t    ", "t    "}));
    grid.SetCells(1, 1, "2.6");
    QCOMPARE(grid.DspStr(1, 1), QString("2.6"));
    QCOMPARE(Shown(grid, 1, 1, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
  }

  void DisplayFollowsTheColumnDescriptor_data() {
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("shown");
    QTest::newRow("f3, comma") << "f3   Wysokość anteny" << "1,5" << "1.500";
    QTest::newRow("f3, point") << "f3   Wysokość anteny" << "1.5" << "1.500";
    // The number at the start is read and the unit after it is dropped from the display.
    QTest::newRow("f3, unit after") << "f3   Wysokość anteny" << "1.8 m" << "1.800";
    // Text without a number shows as zero, whereas an empty cell, in the last row of this table,
    // stays empty.
    QTest::newRow("f3, no digits") << "f3   Wysokość anteny" << "abc" << "0.000";
    QTest::newRow("X2 coordinate") << "X2   x" << "5785997.7" << "5785997.70";
    // No decimals are asked for, so 117.6 is rounded up and shown without a point.
    QTest::newRow("z0 coordinate") << "z0   h" << "117.6" << "118";
    QTest::newRow("i rounds") << "i    Liczba" << "2.6" << "3";
    // A value halfway between two integers goes to the even one: 2.5 gives 2, while 2.6 above
    // gives 3.
    QTest::newRow("i ties to even") << "i    Liczba" << "2.5" << "2";
    QTest::newRow("text unchanged") << "t   lOd punktu" << " 12 a" << " 12 a";
    // An unknown type letter is treated as text, so the 3 after it has no effect and the comma
    // stays.
    QTest::newRow("unknown type is text") << "q3   Co" << "1,5" << "1,5";
    QTest::newRow("empty stays empty") << "f3   Wysokość anteny" << "" << "";
  }
  void DisplayFollowsTheColumnDescriptor() {
    QFETCH(QString, header);
    QFETCH(QString, cell);
    QFETCH(QString, shown);
    TQrGrid grid(2, 2);
    grid.SetNaglowek({"t   ll.p.", header});
    grid.SetCells(1, 1, cell);
    QCOMPARE(grid.DspStr(1, 1), shown);
    QCOMPARE(Shown(grid, 1, 1, Qt::DisplayRole).toString(), shown);
    // The cell keeps the text as typed.
    QCOMPARE(grid.Cells(1, 1), cell);
    // Row 0 of DspStr is the header: it gives the title without the five descriptor characters.
    QCOMPARE(grid.DspStr(1, 0), header.mid(5));
  }

  void FixedDecimalsUseTheLocalesPoint() {
    // Overrides the locale set by init for this test alone. The typed point is still understood;
    // just the display changes to a comma.
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    TQrGrid grid(2, 2);
    grid.SetNaglowek({"t   ll.p.", "f3   Wysokość anteny"});
    grid.SetCells(1, 1, "1.5");
    QCOMPARE(grid.DspStr(1, 1), QString("1,500"));
  }

  void AlignmentHeaderAndRowNumbers() {
    TQrGrid grid(4, 3);
    MakeAntennaGrid(grid);
    // Replaces the helper's header, so that the three data columns cover right, centred and left
    // alignment.
    grid.SetNaglowek({"t   ll.p.", "f3   Wysokość anteny", "t   cOd punktu", "t   lDo punktu"});
    QCOMPARE(Shown(grid, 1, 1, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignRight | Qt::AlignVCenter);
    QCOMPARE(Shown(grid, 2, 1, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignHCenter | Qt::AlignVCenter);
    QCOMPARE(Shown(grid, 3, 1, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::AlignLeft | Qt::AlignVCenter);
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(),
             QString("Wysokość anteny"));
    // The title is centred although the cells of the same column are aligned right.
    QCOMPARE(grid.model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).value<Qt::Alignment>(),
             Qt::Alignment(Qt::AlignCenter));
    QCOMPARE(Shown(grid, 0, 2, Qt::DisplayRole).toString(), QString("2"));
    // With row numbers off, column 0 shows its own cell text in place of the number.
    grid.SetRowIndexDisplay(false);
    grid.SetCells(0, 2, "x");
    QCOMPARE(Shown(grid, 0, 2, Qt::DisplayRole).toString(), QString("x"));
  }

  void SelectionMarksAndTheirColours() {
    TQrGrid grid(4, 4);
    MakeAntennaGrid(grid);
    // The unmarked colour is taken before any row is selected, to be compared with later.
    const QColor plain = Shown(grid, 0, 2, Qt::BackgroundRole).value<QColor>();
    // The mark is kept whatever the display mode is; the mode decides merely whether and in which
    // colour it shows.
    grid.SelectRow(2);
    QVERIFY(grid.RowSelected(2));
    // Mode 0 shows no mark.
    QCOMPARE(Shown(grid, 0, 2, Qt::BackgroundRole).value<QColor>(), plain);
    grid.SetRowSelectionDisplayMode(TQrGrid::MarkButtonShadow);
    QCOMPARE(Shown(grid, 0, 2, Qt::BackgroundRole).value<QColor>(), grid.palette().color(QPalette::Dark));
    grid.SetRowSelectionDisplayMode(TQrGrid::MarkRed);
    QCOMPARE(Shown(grid, 0, 2, Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    grid.SetRowSelectionDisplayMode(TQrGrid::MarkGreen);
    QCOMPARE(Shown(grid, 0, 2, Qt::BackgroundRole).value<QColor>(), QColor(Qt::green));
    QCOMPARE(Shown(grid, 0, 1, Qt::BackgroundRole).value<QColor>(), plain);

    // Row 2 of the three data rows was marked, so the inversion leaves rows 1 and 3 marked.
    grid.InvertRowsSelection();
    QCOMPARE(grid.SelectedRowCount(), 2);
    QVERIFY(!grid.RowSelected(2));
    grid.SelectAllRows();
    QCOMPARE(grid.SelectedRowCount(), 3);
    grid.SetCurrentCell(1, 3);
    // Without an argument the call acts on the row of the cursor, here row 3; the -1 passed to
    // InvertRowSelection below means the same.
    grid.DeselectRow();
    QVERIFY(!grid.RowSelected(3));
    grid.InvertRowSelection(-1);
    QVERIFY(grid.RowSelected());
    grid.DeselectAllRows();
    QCOMPARE(grid.SelectedRowCount(), 0);
  }

  void F5TwiceLeavesTheRowUnselected() {
    TQrGrid grid(4, 4);
    MakeAntennaGrid(grid);
    grid.SetCurrentCell(2, 1);
    // F5 flips the mark of the current row and moves one row down in the same column, so a second
    // F5 on the same row needs the Up key first.
    Key(grid, Qt::Key_F5);
    QVERIFY(grid.RowSelected(1));
    QCOMPARE(grid.Row(), 2);  // moved down
    QCOMPARE(grid.Col(), 2);
    Key(grid, Qt::Key_Up);
    Key(grid, Qt::Key_F5);
    QVERIFY(!grid.RowSelected(1));
    // On the last row the cursor stays.
    grid.SetCurrentCell(1, 3);
    Key(grid, Qt::Key_F5);
    QVERIFY(grid.RowSelected(3));
    QCOMPARE(grid.Row(), 3);
  }

  void DownArrowOnTheLastRowAddsOne() {
    TQrGrid grid(4, 2);
    MakeAntennaGrid(grid);
    Key(grid, Qt::Key_Down);
    // The count includes the header, so 3 means two data rows, and the cursor stands on the new
    // one.
    QCOMPARE(grid.RowCount(), 3);
    QCOMPARE(grid.Row(), 2);
    grid.SetRowCountChanging(false);
    Key(grid, Qt::Key_Down);
    QCOMPARE(grid.RowCount(), 3);
  }

  void EnterMovesOnAndAddsARowAtTheEnd() {
    TQrGrid grid(4, 2);
    MakeAntennaGrid(grid);
    // The editor is found by its visibility, and a child widget is not visible until its window is
    // shown.
    grid.show();
    grid.SetCurrentCell(1, 1);
    TypeAndEnter(grid, "1,8");
    QCOMPARE(grid.Cells(1, 1), QString("1,8"));
    QCOMPARE(grid.Col(), 2);
    // Starting in column 1, the entries go to columns 1, 2 and 3 of row 1, since Enter moves one
    // column on each time.
    TypeAndEnter(grid, "12");
    TypeAndEnter(grid, "14");
    // From the last column of the last row: a new row, its first data column.
    QCOMPARE(grid.RowCount(), 3);
    QCOMPARE(grid.Row(), 2);
    QCOMPARE(grid.Col(), 1);
    QCOMPARE(grid.Cells(3, 1), QString("14"));
    // With row changes off, Enter in the last cell goes back to the first data column of the same
    // row, and no row is added.
    grid.SetRowCountChanging(false);
    grid.SetCurrentCell(3, 2);
    TypeAndEnter(grid, "x");
    QCOMPARE(grid.RowCount(), 3);
    QCOMPARE(grid.Row(), 2);
    QCOMPARE(grid.Col(), 1);
  }

  void LeavingANormalisedColumnRewritesTheCell() {
    TQrGrid grid(3, 2);
    // The z in the third place makes the grid store the formatted value when Enter leaves the
    // cell: "1,5" becomes "1.500". The next column has no z, so its cell keeps "2,5" as typed.
    grid.SetNaglowek({"t   ll.p.", "f3z  Wysokość", "f3   Inna"});
    grid.show();
    grid.SetCurrentCell(1, 1);
    TypeAndEnter(grid, "1,5");
    QCOMPARE(grid.Cells(1, 1), QString("1.500"));
    TypeAndEnter(grid, "2,5");
    QCOMPARE(grid.Cells(2, 1), QString("2,5"));
  }

  void CtrlWInsertsAndCtrlKDeletes() {
    TQrGrid grid(4, 4);
    MakeAntennaGrid(grid);
    QSignalSpy inserted(&grid, &TQrGrid::OnInsRow);
    QSignalSpy deleted(&grid, &TQrGrid::OnDelRow);
    // Numbering the rows in column 2 makes every shift readable: the insertion turns 1, 2, 3 into
    // 1, empty, 2, 3.
    for (int r = 1; r <= 3; ++r) grid.SetCells(2, r, QString::number(r));
    grid.SetCurrentCell(2, 2);
    Key(grid, Qt::Key_W, Qt::ControlModifier);
    QCOMPARE(grid.RowCount(), 5);
    QCOMPARE(grid.Cells(2, 2), QString());
    QCOMPARE(grid.Cells(2, 3), QString("2"));
    QCOMPARE(grid.Cells(2, 4), QString("3"));
    QCOMPARE(grid.Row(), 2);
    QCOMPARE(inserted.size(), 1);
    // Row 3 now holds "2". Deleting it moves "3" up into its place, and the empty row above stays.
    grid.SetCurrentCell(2, 3);
    Key(grid, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(grid.RowCount(), 4);
    QCOMPARE(grid.Cells(2, 3), QString("3"));
    QCOMPARE(deleted.size(), 1);
    grid.SetRowCountChanging(false);
    // With row changes off, both keys must leave the rows alone, and the insertion must send no
    // signal.
    Key(grid, Qt::Key_W, Qt::ControlModifier);
    Key(grid, Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(grid.RowCount(), 4);
    QCOMPARE(inserted.size(), 1);
  }

  void DelRowOnOneDataRowEmptiesIt() {
    TQrGrid grid(4, 2);
    MakeAntennaGrid(grid);
    QSignalSpy deleted(&grid, &TQrGrid::OnDelRow);
    grid.SetCells(1, 1, "1.8");
    grid.SetCells(2, 1, "12");
    grid.SelectRow(1);
    // One data row always remains: deleting the last one empties it and clears its mark, and
    // OnDelRow is not sent because no row went away.
    grid.DelRow();
    QCOMPARE(grid.RowCount(), 2);
    QVERIFY(grid.IsEmpty());
    QVERIFY(!grid.RowSelected(1));
    QCOMPARE(deleted.size(), 0);
  }

  void ClearGridLeavesOneEmptyRow() {
    TQrGrid grid(4, 6);
    MakeAntennaGrid(grid);
    grid.SetCells(3, 5, "x");
    grid.SelectRow(5);
    // Drops the rows below the first data row together with their marks, but the four column
    // descriptors stay.
    grid.ClearGrid();
    QCOMPARE(grid.RowCount(), 2);
    QVERIFY(grid.IsEmpty());
    QCOMPARE(grid.SelectedRowCount(), 0);
    QCOMPARE(grid.Naglowek().size(), 4);
  }

  void DupeInsertsACopyBelow() {
    TQrGrid grid(4, 3);
    MakeAntennaGrid(grid);
    grid.SetCells(1, 1, "1.8");
    grid.SetCells(2, 1, "12");
    grid.SetCells(2, 2, "20");
    grid.SetCurrentCell(2, 1);
    // The rows 12, 20 become 12, 12, 20. The cursor moves to the copy in row 2, so the ClearRow
    // further down empties the copy and not the original.
    grid.DupeRow();
    QCOMPARE(grid.RowCount(), 4);
    QCOMPARE(grid.Cells(2, 2), QString("12"));
    QCOMPARE(grid.Cells(1, 2), QString("1.8"));
    QCOMPARE(grid.Cells(2, 3), QString("20"));
    QCOMPARE(grid.Row(), 2);
    grid.ClearRow();
    QCOMPARE(grid.Cells(2, 2), QString());
  }

  void ColumnsByTitleAndColumnCommands() {
    TQrGrid grid(4, 3);
    MakeAntennaGrid(grid);
    // Titles are compared without regard to case, and a title that is not found gives -1.
    QCOMPARE(grid.ColIndexByTitle("od PUNKTU"), 2);
    QCOMPARE(grid.ColIndexByTitle("Wysokość anteny"), 1);
    QCOMPARE(grid.ColIndexByTitle("Nic"), -1);
    QVERIFY(grid.SetCellByTitle(2, "do punktu", "14"));
    QCOMPARE(grid.Cells(3, 2), QString("14"));
    grid.SetCurrentCell(1, 1);
    // Row -1 stands for the row of the cursor, here row 1. An unknown title makes the call return
    // false.
    QVERIFY(grid.SetCellByTitle(-1, "Od punktu", "12"));
    QCOMPARE(grid.Cells(2, 1), QString("12"));
    QVERIFY(!grid.SetCellByTitle(1, "Nic", "x"));

    grid.SetCurrentCell(2, 1);
    // The copy goes to the right of the current column with its cells and its title, so column 3
    // becomes a second "Od punktu" and "Do punktu" moves to 4 until the copy is deleted.
    grid.DupeCol();
    QCOMPARE(grid.ColCount(), 5);
    QCOMPARE(grid.Cells(3, 1), QString("12"));
    QCOMPARE(grid.DspStr(3, 0), QString("Od punktu"));
    grid.SetCurrentCell(3, 1);
    grid.DelCol();
    QCOMPARE(grid.ColCount(), 4);
    QCOMPARE(grid.DspStr(3, 0), QString("Do punktu"));
    grid.SetCurrentCell(1, 1);
    // Takes a whole descriptor and inserts before the current column, so the antenna height moves
    // from column 1 to 2.
    grid.InsCol("t   cUwagi");
    QCOMPARE(grid.ColCount(), 5);
    QCOMPARE(grid.ColIndexByTitle("uwagi"), 1);
    QCOMPARE(grid.ColIndexByTitle("Wysokość anteny"), 2);
  }

  void GoTo1stEmptyRowAndIsEmpty() {
    TQrGrid grid(4, 4);
    MakeAntennaGrid(grid);
    QVERIFY(grid.IsEmpty());
    QVERIFY(grid.GoTo1stEmptyRow(false));
    QCOMPARE(grid.Row(), 1);
    // Row 1 stays empty, yet the search below ends in row 3: it looks for the row after the last
    // filled one and does not stop at a gap.
    grid.SetCells(2, 2, "12");
    QVERIFY(!grid.IsEmpty());
    QVERIFY(grid.GoTo1stEmptyRow(false));
    QCOMPARE(grid.Row(), 3);
    grid.SetCells(3, 3, "14");
    QVERIFY(!grid.GoTo1stEmptyRow(false));
    QCOMPARE(grid.RowCount(), 4);
    // The last row is filled, so there is no empty row to go to. False refuses and changes
    // nothing; true appends row 4 and goes there.
    QVERIFY(grid.GoTo1stEmptyRow(true));
    QCOMPARE(grid.RowCount(), 5);
    QCOMPARE(grid.Row(), 4);
    // Text in the fixed column counts only when row numbers are not shown.
    TQrGrid plain(3, 3);
    plain.SetCells(0, 2, "x");
    // IsEmpty passes over the text in the fixed column, while GoTo1stEmptyRow counts it here and
    // so finds no row after row 2.
    QVERIFY(plain.IsEmpty());
    QVERIFY(!plain.GoTo1stEmptyRow(false));
    plain.SetRowIndexDisplay(true);
    QVERIFY(plain.GoTo1stEmptyRow(false));
    QCOMPARE(plain.Row(), 1);
  }

  void OwnDrawingFollowsEachCell() {
    TQrGrid grid(3, 3);
    QList<QPoint> drawn;
    grid.OnDrawCell = [&](QPainter&, const QRect&, int col, int row) { drawn << QPoint(col, row); };
    grid.resize(300, 200);
    // Rendering into a pixmap makes the grid paint without being shown. The size set before it has
    // to be large enough for the cells checked, as cells out of view are not drawn.
    grid.grab();
    for (const QPoint cell : {QPoint(0, 1), QPoint(2, 1), QPoint(1, 2)}) QVERIFY(drawn.contains(cell));
    // The header cell is not passed to the callback, so a callback has no need to handle row 0 of
    // that column.
    QVERIFY(!drawn.contains(QPoint(1, 0)));
  }

  void TheFixedColumnNeverHoldsTheCursor() {
    TQrGrid grid(4, 3);
    MakeAntennaGrid(grid);
    // Model row 1 is grid row 2. The cursor is pushed from the fixed column into column 1 and
    // keeps its row.
    grid.setCurrentIndex(grid.model()->index(1, 0));
    QCOMPARE(grid.Col(), 1);
    QCOMPARE(grid.Row(), 2);
    QVERIFY(!(grid.model()->flags(grid.model()->index(0, 0)) & Qt::ItemIsEditable));
  }
};

static RegisterTest<QrGridTest> registerQrGridTest("QrGridTest");

}  // namespace kelvano::shell::test

#include "qr_grid_test.moc"

// The text view of the report: an editable plain-text control that takes a long report in
// slices between the window's events, so that the window keeps answering while it fills.
// The control makes one text block for each paragraph it holds, at a good deal of cost each, so
// the report's lines go kLinesPerBlock to a block, joined by line separators (U+2028): the
// view, toPlainText(), copy and print show them as lines ending in '\n'. The report's lines are
// therefore addressed by the Line* functions here, not by block numbers.
#pragma once

#include <QPlainTextEdit>
#include <QTextBlock>

class QTimer;

namespace kelvano::shell {

class ReportTextView : public QPlainTextEdit {
  Q_OBJECT

 public:
  explicit ReportTextView(QWidget* parent = nullptr);

  // Replaces the text with `text` (lines joined by '\n'): the first slice at once, the rest
  // from the event loop, a few milliseconds at a time. Filled() follows when all is in; the
  // view is read-only meanwhile.
  void Fill(QString text);
  static constexpr int kLinesPerBlock = 64;
  bool IsFilling() const { return FFilling; }
  // Puts the rest in at once, for a command that reads the whole text.
  void FinishFill();

  // The number of lines in the view, and the document positions where line `line` (from 0)
  // starts and ends (its end before the line's break); -1 past the last line. They count the
  // lines as toPlainText() shows them, also after the user's edits.
  int LineCount() const;
  int LineStart(int line) const;
  int LineEnd(int line) const;
  QString LineText(int line) const;
  // Selects the first line from `fromLine` on that starts with `start`, the cursor at its start;
  // false when there is none.
  bool SelectLineStartingWith(const QString& start, int fromLine);

 signals:
  void Filled();

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // Appends slices until `budgetMs` milliseconds have passed (all of it when negative).
  void FillSlices(int budgetMs);
  void EndFill();
  // The block that holds line `line` and the line's number within it.
  QTextBlock BlockOfLine(int line, int* lineInBlock) const;
  // Tells the document layout how many lines the blocks from `from` on hold, so that the
  // scroll bar spans all the lines before the blocks are laid out.
  void CountBlockLines(QTextBlock from);

  QTimer* FFillTimer;
  QString FPending;
  qsizetype FPendingPos = 0;
  qsizetype FSliceChars = 0;
  int FLineBreaksInBlock = 0;
  bool FFilling = false;
  bool FWasReadOnly = false;
};

}  // namespace kelvano::shell

#include "shell/report_text_view.h"

#include <QAbstractTextDocumentLayout>
#include <QElapsedTimer>
#include <QResizeEvent>
#include <QTextCursor>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>

namespace kelvano::shell {

namespace {

// A slice ends at a line end after about FSliceChars characters. Each insertion costs the
// control a good deal besides the characters, so slices are as long as the time allows: one
// starts small and doubles while it takes less than a third of kSliceMs, halving when it takes
// more.
constexpr qsizetype kFirstSliceChars = 64 * 1024;
constexpr qsizetype kMaxSliceChars = 8 * 1024 * 1024;
constexpr int kSliceMs = 30;
// The time the view fills in one turn of the event loop; the window handles its events
// between turns.
constexpr int kTurnBudgetMs = 40;

// `text` with its lines kLinesPerBlock to a paragraph: every '\n' but each kLinesPerBlock-th
// becomes a line separator. `lineBreaksInBlock` counts the separators of the block the text goes
// on, from one slice of a text to the next.
QString GroupLines(QString text, int& lineBreaksInBlock) {
  QChar* const end = text.data() + text.size();
  for (QChar* c = text.data(); c != end; ++c) {
    if (*c != u'\n') continue;
    if (++lineBreaksInBlock < ReportTextView::kLinesPerBlock) *c = QChar::LineSeparator;
    else lineBreaksInBlock = 0;
  }
  return text;
}

int LinesInBlock(const QString& blockText) {
  return static_cast<int>(blockText.count(QChar::LineSeparator)) + 1;
}

// Where the line after the `count`-th line separator of `blockText` starts.
qsizetype StartAfterSeparators(const QString& blockText, int count) {
  qsizetype at = 0;
  for (; count > 0; --count) at = blockText.indexOf(QChar::LineSeparator, at) + 1;
  return at;
}

}  // namespace

ReportTextView::ReportTextView(QWidget* parent) : QPlainTextEdit(parent) {
  FFillTimer = new QTimer(this);
  FFillTimer->setInterval(0);
  connect(FFillTimer, &QTimer::timeout, this, [this] { FillSlices(kTurnBudgetMs); });
}

void ReportTextView::Fill(QString text) {
  if (FFilling) {
    FFillTimer->stop();
    setReadOnly(FWasReadOnly);
    document()->setUndoRedoEnabled(true);
    FFilling = false;
  }
  FLineBreaksInBlock = 0;
  FSliceChars = kFirstSliceChars;
  qsizetype first = std::min(text.size(), FSliceChars);
  if (first < text.size()) {
    const qsizetype lineEnd = text.indexOf('\n', first);
    first = lineEnd < 0 ? text.size() : lineEnd;
  }
  if (first >= text.size()) {
    setPlainText(GroupLines(std::move(text), FLineBreaksInBlock));
    CountBlockLines(document()->firstBlock());
    emit Filled();
    return;
  }
  setPlainText(GroupLines(text.left(first), FLineBreaksInBlock));
  CountBlockLines(document()->firstBlock());
  FPending = std::move(text);
  FPendingPos = first;  // the '\n' that ends the first slice starts the next one
  FFilling = true;
  FWasReadOnly = isReadOnly();
  setReadOnly(true);
  document()->setUndoRedoEnabled(false);
  FFillTimer->start();
}

void ReportTextView::FinishFill() {
  if (FFilling) FillSlices(-1);
}

void ReportTextView::FillSlices(int budgetMs) {
  QElapsedTimer turn, slice;
  turn.start();
  QTextCursor end(document());
  end.movePosition(QTextCursor::End);
  while (FPendingPos < FPending.size()) {
    qsizetype stop = std::min(FPending.size(), FPendingPos + FSliceChars);
    if (stop < FPending.size()) {
      const qsizetype lineEnd = FPending.indexOf('\n', stop);
      stop = lineEnd < 0 ? FPending.size() : lineEnd;
    }
    slice.start();
    // The slice starts on the last block (its first line break may be a separator).
    const QTextBlock last = document()->lastBlock();
    end.insertText(GroupLines(QStringView(FPending).mid(FPendingPos, stop - FPendingPos).toString(),
                              FLineBreaksInBlock));
    CountBlockLines(last);
    FPendingPos = stop;
    const qint64 took = slice.elapsed();
    if (took * 3 < kSliceMs) FSliceChars = std::min(FSliceChars * 2, kMaxSliceChars);
    else if (took > kSliceMs) FSliceChars = std::max(FSliceChars / 2, kFirstSliceChars);
    if (budgetMs >= 0 && turn.elapsed() + took >= budgetMs) break;
  }
  if (FPendingPos >= FPending.size()) EndFill();
}

void ReportTextView::EndFill() {
  FFillTimer->stop();
  FPending.clear();
  FPendingPos = 0;
  FFilling = false;
  document()->setUndoRedoEnabled(true);
  document()->setModified(false);
  setReadOnly(FWasReadOnly);
  emit Filled();
}

void ReportTextView::resizeEvent(QResizeEvent* event) {
  // A new width makes the control count every block as one line again.
  const bool widthChanged = event->oldSize().width() != event->size().width();
  QPlainTextEdit::resizeEvent(event);
  if (widthChanged) CountBlockLines(document()->firstBlock());
}

void ReportTextView::CountBlockLines(QTextBlock from) {
  // Wrapped lines are known only when laid out.
  if (!from.isValid() || lineWrapMode() != NoWrap) return;
  bool changed = false;
  for (QTextBlock block = from; block.isValid(); block = block.next()) {
    // A block laid out knows its lines; the others count as one line until they are.
    if (!block.isVisible() || block.layout()->lineCount() > 0) continue;
    const int lines = LinesInBlock(block.text());
    if (lines == block.lineCount()) continue;
    block.setLineCount(lines);
    changed = true;
  }
  QAbstractTextDocumentLayout* layout = document()->documentLayout();
  if (changed) emit layout->documentSizeChanged(layout->documentSize());
}

QTextBlock ReportTextView::BlockOfLine(int line, int* lineInBlock) const {
  if (line < 0) return {};
  for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next()) {
    const int lines = LinesInBlock(block.text());
    if (line < lines) {
      *lineInBlock = line;
      return block;
    }
    line -= lines;
  }
  return {};
}

int ReportTextView::LineCount() const {
  int count = 0;
  for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
    count += LinesInBlock(block.text());
  return count;
}

int ReportTextView::LineStart(int line) const {
  int inBlock = 0;
  const QTextBlock block = BlockOfLine(line, &inBlock);
  if (!block.isValid()) return -1;
  return block.position() + static_cast<int>(StartAfterSeparators(block.text(), inBlock));
}

int ReportTextView::LineEnd(int line) const {
  int inBlock = 0;
  const QTextBlock block = BlockOfLine(line, &inBlock);
  if (!block.isValid()) return -1;
  const QString text = block.text();
  const qsizetype end = text.indexOf(QChar::LineSeparator, StartAfterSeparators(text, inBlock));
  return block.position() + static_cast<int>(end < 0 ? text.size() : end);
}

QString ReportTextView::LineText(int line) const {
  int inBlock = 0;
  const QTextBlock block = BlockOfLine(line, &inBlock);
  if (!block.isValid()) return {};
  return block.text().split(QChar::LineSeparator).at(inBlock);
}

bool ReportTextView::SelectLineStartingWith(const QString& start, int fromLine) {
  int inBlock = 0;
  for (QTextBlock block = BlockOfLine(std::max(fromLine, 0), &inBlock); block.isValid();
       block = block.next(), inBlock = 0) {
    const QString text = block.text();
    qsizetype lineStart = StartAfterSeparators(text, inBlock);
    while (true) {
      qsizetype lineEnd = text.indexOf(QChar::LineSeparator, lineStart);
      if (lineEnd < 0) lineEnd = text.size();
      if (QStringView(text).mid(lineStart, lineEnd - lineStart).startsWith(start)) {
        QTextCursor cursor(document());
        cursor.setPosition(block.position() + static_cast<int>(lineEnd));
        cursor.setPosition(block.position() + static_cast<int>(lineStart), QTextCursor::KeepAnchor);
        setTextCursor(cursor);
        return true;
      }
      if (lineEnd >= text.size()) break;
      lineStart = lineEnd + 1;
    }
  }
  return false;
}

}  // namespace kelvano::shell

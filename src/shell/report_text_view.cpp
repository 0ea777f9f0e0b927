#include "shell/report_text_view.h"

#include <QElapsedTimer>
#include <QTextCursor>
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
  FSliceChars = kFirstSliceChars;
  qsizetype first = std::min(text.size(), FSliceChars);
  if (first < text.size()) {
    const qsizetype lineEnd = text.indexOf('\n', first);
    first = lineEnd < 0 ? text.size() : lineEnd;
  }
  if (first >= text.size()) {
    setPlainText(text);
    emit Filled();
    return;
  }
  setPlainText(text.left(first));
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
    end.insertText(QStringView(FPending).mid(FPendingPos, stop - FPendingPos).toString());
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

}  // namespace kelvano::shell

// The text view of the report: an editable plain-text control that takes a long report in
// slices between the window's events, so that the window keeps answering while it fills.
#pragma once

#include <QPlainTextEdit>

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
  bool IsFilling() const { return FFilling; }
  // Puts the rest in at once, for a command that reads the whole text.
  void FinishFill();

 signals:
  void Filled();

 private:
  // Appends slices until `budgetMs` milliseconds have passed (all of it when negative).
  void FillSlices(int budgetMs);
  void EndFill();

  QTimer* FFillTimer;
  QString FPending;
  qsizetype FPendingPos = 0;
  qsizetype FSliceChars = 0;
  bool FFilling = false;
  bool FWasReadOnly = false;
};

}  // namespace kelvano::shell

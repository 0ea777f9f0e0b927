// The find dialog of the report view: the sought text, a match-case box and "find next".
#pragma once

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace kelvano::shell {

class FindDialog : public QDialog {
  Q_OBJECT

 public:
  explicit FindDialog(QWidget* parent = nullptr);

  QString FindText() const;
  bool MatchCase() const;

 signals:
  // The user asked for the next match.
  void Find(const QString& text, bool matchCase);

 private:
  QLineEdit* FEdit;
  QCheckBox* FMatchCase;
  QPushButton* FFindNext;
};

}  // namespace kelvano::shell

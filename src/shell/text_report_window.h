// A small always-on-top viewer for a text (the built-in manual, short reports) with save,
// open-in-editor and OK buttons.
#pragma once

#include <QDialog>

class QPlainTextEdit;
class QToolButton;
class QPushButton;

namespace kelvano::shell {

class TtxtreportF : public QDialog {
  Q_OBJECT

 public:
  explicit TtxtreportF(QWidget* parent = nullptr);

  QPlainTextEdit* Memo1() const { return FMemo; }
  QToolButton* BtnSave() const { return FBtnSave; }
  QToolButton* BtnEdit() const { return FBtnEdit; }
  void SetLines(const QStringList& lines);

 private:
  void BtnSaveClick();
  void BtnEditClick();

  QPlainTextEdit* FMemo;
  QToolButton* FBtnSave;
  QToolButton* FBtnEdit;
  QPushButton* FBtnOK;
};

}  // namespace kelvano::shell

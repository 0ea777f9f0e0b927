// The antenna-height correction window: a table of ranges of points with the antenna height
// that replaces the recorded one. The table is never stored; every report generation of the
// main window reads it (a copy taken when the generation starts).
#pragma once

#include <QDialog>

#include "engine/antenna_height_table.h"

class QPlainTextEdit;
class QPushButton;

namespace kelvano::shell {

class TQrGrid;

class TAntHCorFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TAntHCorFrm(QWidget* parent = nullptr);

  TQrGrid* GridCorAH() const { return FGridCorAH; }
  QPlainTextEdit* Memo1() const { return FMemo1; }
  QPushButton* Button1() const { return FButton1; }  // "Odśwież raport"
  QPushButton* Button2() const { return FButton2; }  // "Wyczyść tabelkę"

  // The table as the report reads it: the height, first and last point of every data row,
  // as typed, in row order.
  TAntennaHeightRows AntennaHeights() const;
  // "Odśwież raport" works only while there is a raw file to read again.
  void SetRefreshEnabled(bool enabled);

 signals:
  // "Odśwież raport": the report is to be generated again with the current table.
  void RefreshRequested();

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Translates the window, the explanation and the table header (each showing).
  void FormShow();
  void FitColumns();

  QPlainTextEdit* FMemo1;
  TQrGrid* FGridCorAH;
  QPushButton* FButton1;
  QPushButton* FButton2;
};

}  // namespace kelvano::shell

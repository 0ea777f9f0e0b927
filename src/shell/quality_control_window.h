// The quality-control window: checks the GNSS points of the report the main window shows
// against the user's thresholds, steps through the failing points in the report, appends
// its result to the report or has the report made again without the failing points. It
// reads the quality rows of the shown report, never the raw file.
#pragma once

#include <QDialog>

#include "engine/quality_control.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace kelvano::shell {

class TGpsRawOpFrm;
class TValEdit;

class TQualityControlFrm : public QDialog {
  Q_OBJECT

 public:
  explicit TQualityControlFrm(TGpsRawOpFrm& mainWindow);

  // The criteria as the controls hold them; the description shows the thresholds as typed.
  TQualityCriteria GetCriteria() const;
  // The state of the criterion controls.
  TQualityControlSettings Settings() const;

  // "Odśwież": the result text for the current criteria; stepping starts again.
  void ButtonRefreshQualityReportClick();
  // "Zaznaczanie punktów w raporcie": shows the next failing point in the report (after the
  // last one, the next click starts again from the first).
  void ButtonShowPointClick();
  // "Dodaj raport z kontroli jakości do głównego raportu": appends the result and closes.
  void BitBtn1Click();
  // "Odśwież główny raport pomijając punkty niespełniające kryteriów": the report made once
  // more without the failing points; closes.
  void ButtonDeleteAndRefreshMainClick();

  QCheckBox* CheckBoxRMS2D() const { return FCheckBoxRMS2D; }
  QCheckBox* CheckBoxRMS1D() const { return FCheckBoxRMS1D; }
  QCheckBox* CheckBoxPDOP() const { return FCheckBoxPDOP; }
  QCheckBox* CheckBoxSAT() const { return FCheckBoxSAT; }
  TValEdit* ValEditRMS2D() const { return FValEditRMS2D; }
  TValEdit* ValEditRMS1D() const { return FValEditRMS1D; }
  TValEdit* ValEditPDOP() const { return FValEditPDOP; }
  QSpinBox* SpinEditSAT() const { return FSpinEditSAT; }
  QPlainTextEdit* Memo1() const { return FMemo1; }
  QPushButton* ButtonRefreshQualityReport() const { return FButtonRefresh; }
  QPushButton* ButtonShowPoint() const { return FButtonShowPoint; }
  QPushButton* BitBtn1() const { return FBitBtn1; }
  QPushButton* ButtonDeleteAndRefreshMain() const { return FButtonDeleteAndRefreshMain; }
  QPushButton* BitBtn2() const { return FBitBtn2; }
  // Index in the quality list of the failing point shown last; -1 = none yet.
  std::optional<int> ShownLine() const { return FShownLine; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TQualityList CurrentList() const;
  void UpdateRefreshEnabled();
  // Selects the first line of the main window's text view from `fromLine` on that begins
  // with the point's name and a blank.
  void SelectReportRow(const std::string& pointName, int fromLine);
  // Selects the point's name in the result text (from the last line up to the fourth).
  void SelectResultName(const QString& pointName);

  TGpsRawOpFrm& FMain;
  QCheckBox* FCheckBoxRMS2D;
  QCheckBox* FCheckBoxRMS1D;
  QCheckBox* FCheckBoxPDOP;
  QCheckBox* FCheckBoxSAT;
  TValEdit* FValEditRMS2D;
  TValEdit* FValEditRMS1D;
  TValEdit* FValEditPDOP;
  QSpinBox* FSpinEditSAT;
  QPlainTextEdit* FMemo1;
  QPushButton* FButtonRefresh;
  QPushButton* FButtonShowPoint;
  QPushButton* FBitBtn1;
  QPushButton* FButtonDeleteAndRefreshMain;
  QPushButton* FBitBtn2;
  std::optional<int> FShownLine;  // "fline": the failing row shown last; none before the first
};

}  // namespace kelvano::shell

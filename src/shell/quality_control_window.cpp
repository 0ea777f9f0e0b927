/*
 * Builds the quality-control dialog and runs its checks on the report the main window holds. The
 * controls are read into settings at each use, and the quality rows are fetched afresh from the
 * main window's document, so neither is cached here. A refresh writes the result text, enables the
 * buttons that need failing points and restarts stepping. Stepping keeps only the index of the row
 * shown last, which has meaning only for the quality list it came from; a new report therefore has
 * to lead to a refresh before the next step. The two report actions hand their work to the main
 * window and then close the dialog.
 */
#include "shell/quality_control_window.h"

#include <QCheckBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTextBlock>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/main_window.h"
#include "shell/qt_text.h"
#include "shell/val_edit.h"
#include "shell/widget_translation.h"

namespace kelvano::shell {

namespace {

// The pause between selecting the point's row in the report and its name in the result, so
// the user sees where the report view went before the focus comes back.
constexpr int kShowPointPauseMs = 100;
// Result lines above this index are the title and the criteria.
constexpr int kFirstResultLine = 3;

// The box starts ticked, so every criterion applies until the user clears it.
QCheckBox* CriterionBox(const char* name, const char* caption, QWidget* parent) {
  auto* box = new QCheckBox(QString::fromUtf8(caption), parent);
  box->setObjectName(name);
  box->setChecked(true);
  return box;
}

TValEdit* ThresholdEdit(const char* name, double value, QWidget* parent) {
  auto* edit = new TValEdit(parent);
  edit->setObjectName(name);
  edit->SetPrecision(3);
  edit->SetValue(value);
  edit->setAlignment(Qt::AlignRight);
  edit->setMaximumWidth(80);
  return edit;
}

// Qt makes push buttons in a dialog auto-default, so Enter pressed in another control could click
// one. Turning that off means the report is changed only by a deliberate press of a button.
QPushButton* Button(const char* name, const char* caption, QWidget* parent) {
  auto* button = new QPushButton(QString::fromUtf8(caption), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TQualityControlFrm::TQualityControlFrm(TGpsRawOpFrm& mainWindow)
    : QDialog(&mainWindow), FMain(mainWindow) {
  setObjectName("QualityControlFrm");
  setWindowTitle("Kontrola jakości");

  FCheckBoxRMS2D = CriterionBox("CheckBoxRMS2D", "Przekroczone RMS2D", this);
  FValEditRMS2D = ThresholdEdit("ValEditRMS2D", 0.03, this);
  FCheckBoxRMS1D = CriterionBox("CheckBoxRMS1D", "Przekroczone RMS1D", this);
  FValEditRMS1D = ThresholdEdit("ValEditRMS1D", 0.05, this);
  FCheckBoxPDOP = CriterionBox("CheckBoxPDOP", "Przekroczony PDOP", this);
  FValEditPDOP = ThresholdEdit("ValEditPDOP", 4, this);
  FCheckBoxSAT = CriterionBox("CheckBoxSAT", "Za mało satelitów", this);
  FSpinEditSAT = new QSpinBox(this);
  FSpinEditSAT->setObjectName("SpinEditSAT");
  FSpinEditSAT->setRange(1, 999);
  FSpinEditSAT->setValue(5);
  FSpinEditSAT->setMaximumWidth(80);

  auto* criteria = new QGridLayout;
  criteria->addWidget(FCheckBoxRMS2D, 0, 0);
  criteria->addWidget(FValEditRMS2D, 0, 1);
  criteria->addWidget(FCheckBoxRMS1D, 0, 3);
  criteria->addWidget(FValEditRMS1D, 0, 4);
  criteria->addWidget(FCheckBoxPDOP, 1, 0);
  criteria->addWidget(FValEditPDOP, 1, 1);
  criteria->addWidget(FCheckBoxSAT, 1, 3);
  criteria->addWidget(FSpinEditSAT, 1, 4);
  // Columns 2 and 5 hold no widgets: the first parts the two pairs of criteria, the second takes
  // the spare width so that the fields stay next to their captions.
  criteria->setColumnMinimumWidth(2, 24);
  criteria->setColumnStretch(5, 1);

  auto* resultsLabel = new QLabel("Wyniki kontroli:", this);
  resultsLabel->setObjectName("Label1");
  FButtonRefresh = Button("ButtonRefreshQualityReport", "Odśwież", this);
  FButtonShowPoint = Button("ButtonShowPoint", "Zaznaczanie punktów w raporcie", this);
  auto* resultsBar = new QHBoxLayout;
  resultsBar->addWidget(resultsLabel);
  resultsBar->addStretch();
  resultsBar->addWidget(FButtonRefresh);
  resultsBar->addWidget(FButtonShowPoint);

  FMemo1 = new QPlainTextEdit(this);
  FMemo1->setObjectName("Memo1");
  QFont mono("Courier New");
  mono.setStyleHint(QFont::Monospace);
  // The system's fixed font stands in where Courier New is not installed, which keeps the result's
  // characters equally wide.
  mono.setFamilies({"Courier New", QFontDatabase::systemFont(QFontDatabase::FixedFont).family()});
  FMemo1->setFont(mono);
  FMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  FMemo1->setMinimumSize(480, 170);

  FBitBtn1 = Button("BitBtn1", "Dodaj raport z kontroli jakości do głównego raportu", this);
  FBitBtn1->setIcon(style()->standardIcon(QStyle::SP_DialogOkButton));
  FButtonDeleteAndRefreshMain = Button(
      "ButtonDeleteAndRefreshMain",
      "Odśwież główny raport pomijając punkty niespełniające kryteriów", this);
  // Both buttons need failing points, so they stay disabled until a check has found some.
  FButtonDeleteAndRefreshMain->setEnabled(false);
  FButtonShowPoint->setEnabled(false);
  FBitBtn2 = Button("BitBtn2", "Anuluj", this);
  FBitBtn2->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
  auto* closeBar = new QHBoxLayout;
  closeBar->addStretch();
  closeBar->addWidget(FBitBtn2);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(criteria);
  layout->addLayout(resultsBar);
  layout->addWidget(FMemo1, 1);
  layout->addWidget(FBitBtn1);
  layout->addWidget(FButtonDeleteAndRefreshMain);
  layout->addLayout(closeBar);
  // A fixed dialog border: the window takes the size its content needs.
  layout->setSizeConstraint(QLayout::SetFixedSize);

  // A toggle only decides whether a refresh is possible; it does not run the check. No first call
  // is needed, as all boxes start ticked and the refresh button starts enabled.
  for (QCheckBox* box : {FCheckBoxRMS2D, FCheckBoxRMS1D, FCheckBoxPDOP, FCheckBoxSAT})
    connect(box, &QCheckBox::toggled, this, &TQualityControlFrm::UpdateRefreshEnabled);
  connect(FButtonRefresh, &QPushButton::clicked, this,
          &TQualityControlFrm::ButtonRefreshQualityReportClick);
  connect(FButtonShowPoint, &QPushButton::clicked, this, &TQualityControlFrm::ButtonShowPointClick);
  connect(FBitBtn1, &QPushButton::clicked, this, &TQualityControlFrm::BitBtn1Click);
  connect(FButtonDeleteAndRefreshMain, &QPushButton::clicked, this,
          &TQualityControlFrm::ButtonDeleteAndRefreshMainClick);
  connect(FBitBtn2, &QPushButton::clicked, this, &QDialog::reject);
  // A report made while the window is open is the one the window checks from then on.
  connect(&FMain, &TGpsRawOpFrm::ReportFinished, this, [this](bool shown) {
    // A hidden window can skip the news, because showEvent runs the check again anyway.
    if (!shown || !isVisible()) return;
    // Without quality lines there is nothing to check, so the window closes.
    if (FMain.Document() && FMain.Document()->HasQualityLines()) ButtonRefreshQualityReportClick();
    else close();
  });
}

TQualityControlSettings TQualityControlFrm::Settings() const {
  TQualityControlSettings settings;
  settings.CheckBoxRMS2D = FCheckBoxRMS2D->isChecked();
  settings.ValEditRMS2D = S(FValEditRMS2D->text());
  settings.CheckBoxRMS1D = FCheckBoxRMS1D->isChecked();
  settings.ValEditRMS1D = S(FValEditRMS1D->text());
  settings.CheckBoxPDOP = FCheckBoxPDOP->isChecked();
  settings.ValEditPDOP = S(FValEditPDOP->text());
  settings.CheckBoxSAT = FCheckBoxSAT->isChecked();
  settings.SpinEditSAT = FSpinEditSAT->value();
  return settings;
}

// The namespace is required: inside the class the plain name finds this member, which takes no
// argument and hides the free function.
TQualityCriteria TQualityControlFrm::GetCriteria() const { return kelvano::GetCriteria(Settings()); }

// With no document the list is empty, so callers need no null check.
TQualityList TQualityControlFrm::CurrentList() const {
  const ReportDocument* document = FMain.Document();
  return document ? document->QualityList() : TQualityList{};
}

void TQualityControlFrm::UpdateRefreshEnabled() {
  FButtonRefresh->setEnabled(FCheckBoxRMS2D->isChecked() || FCheckBoxRMS1D->isChecked() ||
                             FCheckBoxPDOP->isChecked() || FCheckBoxSAT->isChecked());
}

// The check runs before the base handler, so the window appears with a result for the current
// report, and stepping starts anew each time it is shown.
void TQualityControlFrm::showEvent(QShowEvent* event) {
  TranslateWindow(*this);
  ButtonRefreshQualityReportClick();
  QDialog::showEvent(event);
}

void TQualityControlFrm::ButtonRefreshQualityReportClick() {
  const TQualityReport report = GenerateQualityReport(CurrentList(), Settings());
  // Carriage returns are left out of the view; BitBtn1Click puts them back.
  FMemo1->setPlainText(Q(report.Text).remove('\r'));
  const bool failing = !report.FailingPoints.empty();
  FButtonShowPoint->setEnabled(failing);
  FButtonDeleteAndRefreshMain->setEnabled(failing);
  FShownLine.reset();
}

// The search starts just after the row shown last: at 0 when there is none, at 5 after row 4. When
// nothing more is found, the click only clears the index, and the following click begins at 0
// again.
void TQualityControlFrm::ButtonShowPointClick() {
  const std::optional<TFailingRow> failing =
      QualityControlFindNext(CurrentList(), FShownLine ? *FShownLine + 1 : 0, GetCriteria());
  if (!failing) {
    FShownLine.reset();
    return;
  }
  FShownLine = failing->index;
  if (FMain.HtmlViewActive()) FMain.HtmlRepUpdate("#" + Q(failing->pointName));
  else SelectReportRow(failing->pointName, failing->reportLine);
  const QString name = Q(failing->pointName);
  // The timer is tied to this window, so the call is dropped if the window is destroyed during the
  // pause. The name is captured by value because the search result is gone by then.
  QTimer::singleShot(kShowPointPauseMs, this, [this, name] { SelectResultName(name); });
}

void TQualityControlFrm::SelectReportRow(const std::string& pointName, int fromLine) {
  ReportTextView* memo = FMain.TextView();
  // The cursor at the line's start keeps the view on the point's name.
  if (!memo->SelectLineStartingWith(Q(pointName) + ' ', fromLine)) return;
  // The main window comes to the front to show the row; SelectResultName takes the focus back
  // after the pause.
  memo->centerCursor();
  FMain.activateWindow();
  memo->setFocus();
}

// The blank before and the comma after keep "P1" from matching inside "P10" or "AP1".
void TQualityControlFrm::SelectResultName(const QString& pointName) {
  const QString sought = ' ' + pointName + ',';
  QTextDocument* result = FMemo1->document();
  for (QTextBlock block = result->lastBlock(); block.isValid() && block.blockNumber() >= kFirstResultLine;
       block = block.previous()) {
    // The added comma lets the last name on a line match too. For " P1, P2" and the name "P2", the
    // match is at 4, so the selection runs from 5 to 7, without the blank and the comma.
    const int at = (block.text() + ',').indexOf(sought);
    if (at < 0) continue;
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + at + 1);
    cursor.setPosition(block.position() + at + 1 + static_cast<int>(pointName.size()),
                       QTextCursor::KeepAnchor);
    FMemo1->setTextCursor(cursor);
    activateWindow();
    FMemo1->setFocus();
    return;
  }
}

// The text is taken from the memo, not generated again, so anything the user typed into it is
// appended as well.
void TQualityControlFrm::BitBtn1Click() {
  const bool html = FMain.HtmlViewActive();
  const QString text = FMemo1->toPlainText().replace('\n', "\r\n");
  QStringList lines;
  for (const std::string& line : QualityReportAppendix(S(text), html)) lines << Q(line);
  FMain.Memo2()->appendPlainText(lines.join('\n'));
  if (html) FMain.HtmlRepUpdate("#qualityreport");
  accept();
}

void TQualityControlFrm::ButtonDeleteAndRefreshMainClick() {
  FMain.RemakeReport(ExclusionThresholdsOf(GetCriteria()));
  accept();
}

}  // namespace kelvano::shell

#include "shell/antenna_height_window.h"

#include <algorithm>

#include <QHBoxLayout>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/qr_grid.h"
#include "shell/qt_text.h"
#include "shell/widget_translation.h"

namespace kelvano::shell {

namespace {

// The explanation wraps at the width of its box: its pieces end with a blank and are joined
// without line breaks.
const char* const kExplanation[] = {
    "W poniższej tabelce można wpisać wysokość anteny, która ma zastąpić ",
    "oryginalną wartość z pliku źródłowego. Można wpisać wiele wysokości dla ",
    "różnych zakresów punktów. Jeśłi zmiana ma dotyczyć tylko jednego punktu, ",
    "wystarczy wypełnić kolumnę \"Od punktu\".",
};

const char* const kHeader[] = {"t   ll.p.", "f3   Wysokość anteny", "t   lOd punktu",
                               "t   lDo punktu"};
constexpr int kColumnWidths[] = {26, 94, 101, 103};

std::string ExplanationText() {
  std::string text;
  for (const char* piece : kExplanation) text += piece;
  return text;
}

std::string HeaderText() {
  std::string text;
  for (const char* item : kHeader) text += (text.empty() ? "" : "\r\n") + std::string(item);
  return text;
}

}  // namespace

TAntHCorFrm::TAntHCorFrm(QWidget* parent) : QDialog(parent) {
  setObjectName("AntHCorFrm");
  setWindowTitle("Korekta wysokości anteny");
  resize(392, 422);

  FMemo1 = new QPlainTextEdit(this);
  FMemo1->setObjectName("Memo1");
  FMemo1->setReadOnly(true);
  FMemo1->setFrameShape(QFrame::NoFrame);
  FMemo1->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  FMemo1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPalette palette = FMemo1->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::Midlight));
  FMemo1->setPalette(palette);
  FMemo1->setPlainText(Q(ExplanationText()));
  // Room for the explanation wrapped to six lines.
  FMemo1->setFixedHeight(FMemo1->fontMetrics().lineSpacing() * 6 +
                         2 * static_cast<int>(FMemo1->document()->documentMargin()) + 4);

  FGridCorAH = new TQrGrid(4, 2, this);
  FGridCorAH->setObjectName("GridCorAH");
  QStringList header;
  for (const char* item : kHeader) header << QString::fromUtf8(item);
  FGridCorAH->SetNaglowek(header);
  FGridCorAH->SetRowCountChanging(true);
  FGridCorAH->SetRowIndexDisplay(true);
  FGridCorAH->SetRowSelectionDisplayMode(TQrGrid::MarkButtonShadow);
  FGridCorAH->verticalHeader()->setDefaultSectionSize(20);
  FitColumns();
  FGridCorAH->horizontalHeader()->setStretchLastSection(true);

  FButton2 = new QPushButton("Wyczyść tabelkę", this);
  FButton2->setObjectName("Button2");
  FButton2->setAutoDefault(false);
  FButton1 = new QPushButton("Odśwież raport", this);
  FButton1->setObjectName("Button1");
  FButton1->setAutoDefault(false);
  FButton1->setEnabled(false);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FButton2);
  buttons->addStretch();
  buttons->addWidget(FButton1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FMemo1);
  layout->addWidget(FGridCorAH, 1);
  layout->addLayout(buttons);

  connect(FButton2, &QPushButton::clicked, FGridCorAH, &TQrGrid::ClearGrid);
  connect(FButton1, &QPushButton::clicked, this, &TAntHCorFrm::RefreshRequested);
}

TAntennaHeightRows TAntHCorFrm::AntennaHeights() const {
  TAntennaHeightRows table;
  for (int row = 1; row < FGridCorAH->RowCount(); ++row)
    table.Rows.push_back({S(FGridCorAH->Cells(1, row)), S(FGridCorAH->Cells(2, row)),
                          S(FGridCorAH->Cells(3, row))});
  return table;
}

void TAntHCorFrm::FitColumns() {
  // The designed widths, wider where a title needs more in the font in use.
  const QFontMetrics metrics(FGridCorAH->horizontalHeader()->font());
  for (int c = 0; c < FGridCorAH->ColCount() && c < 4; ++c)
    FGridCorAH->setColumnWidth(
        c, std::max(kColumnWidths[c], metrics.horizontalAdvance(FGridCorAH->DspStr(c, 0)) + 16));
}

void TAntHCorFrm::SetRefreshEnabled(bool enabled) { FButton1->setEnabled(enabled); }

void TAntHCorFrm::showEvent(QShowEvent* event) {
  FormShow();
  QDialog::showEvent(event);
}

void TAntHCorFrm::FormShow() {
  TranslateWindow(*this);
  FMemo1->setPlainText(QTr("msgAntHCorInfo", ExplanationText()));
  // A language file's header changes the titles only, never the number of columns.
  QStringList header = QTr("msgAntHCorTblHeader", HeaderText()).remove('\r').split('\n');
  for (int c = 0; c < std::min<int>(header.size(), FGridCorAH->ColCount()); ++c)
    FGridCorAH->SetCells(c, 0, header[c]);
  FitColumns();
}

}  // namespace kelvano::shell

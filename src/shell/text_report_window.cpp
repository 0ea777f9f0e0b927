/*
 * Shows a text in a read-only memo that stays above other windows and lets the user take it
 * elsewhere. SetLines fills the memo, which is then the only store of the text: both save and edit
 * read it back and split it into lines. Saving passes them to WriteReportFile as plain text, while
 * the editor gets a UTF-8 copy in a private temporary folder. An exception on either path ends as
 * an error message.
 */
#include "shell/text_report_window.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

#include "infra/language.h"
#include "infra/system_utils.h"
#include "infra/text_file.h"
#include "infra/text_utils.h"
#include "shell/desktop_actions.h"
#include "shell/message_boxes.h"
#include "shell/qt_text.h"
#include "shell/report_file.h"

namespace kelvano::shell {

TtxtreportF::TtxtreportF(QWidget* parent) : QDialog(parent) {
  setObjectName("txtreportF");
  setWindowTitle("Raport");
  // Set before the first show, because changing window flags hides a window that is already
  // visible.
  setWindowFlag(Qt::WindowStaysOnTopHint);
  resize(640, 480);

  FMemo = new QPlainTextEdit(this);
  FMemo->setObjectName("Memo1");
  FMemo->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
  FMemo->setLineWrapMode(QPlainTextEdit::NoWrap);
  FMemo->setReadOnly(true);
  QPalette palette = FMemo->palette();
  palette.setColor(QPalette::Base, palette.color(QPalette::ToolTipBase));
  FMemo->setPalette(palette);

  FBtnSave = new QToolButton(this);
  FBtnSave->setObjectName("BtnSave");
  FBtnSave->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
  FBtnSave->setToolTip("Zapisz...");
  FBtnEdit = new QToolButton(this);
  FBtnEdit->setObjectName("BtnEdit");
  FBtnEdit->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
  FBtnEdit->setToolTip("Otwiera systemowy edytor tekstowy...");
  FBtnOK = new QPushButton("OK", this);
  FBtnOK->setObjectName("BtnOK");
  FBtnOK->setToolTip("Zamyka to okno");
  FBtnOK->setDefault(true);

  auto* buttons = new QHBoxLayout;
  buttons->addWidget(FBtnSave);
  buttons->addWidget(FBtnEdit);
  buttons->addStretch();
  buttons->addWidget(FBtnOK);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(FMemo);
  layout->addLayout(buttons);

  connect(FBtnOK, &QPushButton::clicked, this, &QDialog::accept);
  connect(FBtnSave, &QToolButton::clicked, this, &TtxtreportF::BtnSaveClick);
  connect(FBtnEdit, &QToolButton::clicked, this, &TtxtreportF::BtnEditClick);
}

void TtxtreportF::SetLines(const QStringList& lines) { FMemo->setPlainText(lines.join('\n')); }

void TtxtreportF::BtnSaveClick() {
  // This window stays on top and would cover the file dialog, so it is hidden meanwhile and the
  // dialog takes the parent window as its own. The write error is caught inside, so that show()
  // below is still reached.
  hide();
  const QString filter = QTr("msgTextFiles", "pliki tekstowe") + " (*.txt);;" +
                         QTr("msgAllFiles", "wszystkie pliki") + " (*)";
  QFileDialog dialog(parentWidget(), QString(), QString(), filter);
  dialog.setObjectName("SaveDialog1");
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  // A name typed without an extension gets one: "report" is saved as "report.txt".
  dialog.setDefaultSuffix("txt");
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    try {
      WriteReportFile(S(dialog.selectedFiles().first()), LinesOfText(FMemo->toPlainText()), false);
    } catch (const std::exception& e) {
      ShowError(this, Q(e.what()));
    }
  }
  show();
}

void TtxtreportF::BtnEditClick() {
  try {
    // A fixed name in the shared temporary folder could be replaced by another user's file.
    const std::string path = PrivateTempFolder() +
                             FileNameNoExt(QCoreApplication::applicationFilePath().toStdString()) +
                             "-" + LowerCaseAscii(Tr("msgReport", "Raport"));
    SaveTextLines(path, LinesOfText(FMemo->toPlainText()), TextEncoding::Utf8);
    // Closing comes before the editor starts, as this window would stay in front of it. If saving
    // throws, this line is skipped and the window remains open behind the message.
    close();
    RunProgram(Q(path));
  } catch (const std::exception& e) {
    ShowError(this, Q(e.what()));
  }
}

}  // namespace kelvano::shell

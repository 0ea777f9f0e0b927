/*
 * Shows modal message boxes whose caption and button labels come from the program's dialog texts
 * instead of Qt's. The public functions differ in the icon they pass to Show; from that icon
 * LocalizeMessageBox derives the caption, then relabels the buttons.
 */
#include "shell/message_boxes.h"

#include <QAbstractButton>

#include "infra/language.h"

namespace kelvano::shell {

namespace {

const char* CaptionOf(QMessageBox::Icon icon) {
  switch (icon) {
    case QMessageBox::Warning: return "Warning";
    case QMessageBox::Critical: return "Error";
    case QMessageBox::Question: return "Confirm";
    default: return "Information";
  }
}

struct ButtonText {
  QMessageBox::StandardButton button;
  const char* platformText;
};

// Platform texts serve as lookup keys for DialogText, so they must match its table, ampersands
// included.
constexpr ButtonText kButtonTexts[] = {
    {QMessageBox::Ok, "OK"},          {QMessageBox::Cancel, "Cancel"},
    {QMessageBox::Yes, "&Yes"},       {QMessageBox::No, "&No"},
    {QMessageBox::Abort, "&Abort"},   {QMessageBox::Retry, "&Retry"},
    {QMessageBox::Ignore, "&Ignore"}, {QMessageBox::Help, "&Help"},
    {QMessageBox::YesToAll, "Yes to &All"}, {QMessageBox::NoToAll, "N&o to All"},
};

void Show(QWidget* parent, QMessageBox::Icon icon, const QString& text) {
  // The title stays empty here because LocalizeMessageBox sets it from the icon, before exec
  // blocks.
  QMessageBox box(icon, QString(), text, QMessageBox::Ok, parent);
  box.setObjectName("MessageBox");
  LocalizeMessageBox(box);
  box.exec();
}

}  // namespace

QString DialogText(const char* platformText) {
  return QString::fromStdString(LocalizedDialogText(platformText));
}

void LocalizeMessageBox(QMessageBox& box) {
  box.setWindowTitle(DialogText(CaptionOf(box.icon())));
  // button() returns null for a button the box doesn't have, so absent ones are skipped.
  for (const ButtonText& b : kButtonTexts)
    if (QAbstractButton* button = box.button(b.button)) button->setText(DialogText(b.platformText));
}

void ShowInformation(QWidget* parent, const QString& text) {
  Show(parent, QMessageBox::Information, text);
}
void ShowWarning(QWidget* parent, const QString& text) { Show(parent, QMessageBox::Warning, text); }
void ShowError(QWidget* parent, const QString& text) { Show(parent, QMessageBox::Critical, text); }

}  // namespace kelvano::shell

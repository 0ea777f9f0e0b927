#include "shell/message_boxes.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QGridLayout>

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

// Room in a title bar besides the title: the window's icon, its close button (and, under
// some window managers, two more) and the padding between them.
constexpr int kTitleBarControls = 140;
constexpr const char* kTitleRoomName = "TitleRoom";

// Title bars draw their text larger and bolder than the dialog's own font, and Qt's own
// estimate leaves room for one button only: a short message under a long caption would
// show the caption cut. An empty strip as wide as the caption needs keeps the box wide.
void KeepTitleWhole(QMessageBox& box) {
  auto* grid = qobject_cast<QGridLayout*>(box.layout());
  if (!grid) return;
  QFont font = QApplication::font("QMdiSubWindowTitleBar");
  font.setBold(true);
  font.setPointSizeF(font.pointSizeF() * 1.15);
  const int width = QFontMetrics(font).horizontalAdvance(box.windowTitle()) + kTitleBarControls;
  auto* room = box.findChild<QWidget*>(kTitleRoomName, Qt::FindDirectChildrenOnly);
  if (!room) {
    room = new QWidget(&box);
    room->setObjectName(kTitleRoomName);
    room->setFixedHeight(0);
  }
  room->setFixedWidth(width);
  // The box builds its layout anew when some of its parts are set: the strip goes back in.
  if (grid->indexOf(room) < 0) grid->addWidget(room, grid->rowCount(), 0, 1, grid->columnCount());
}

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
  for (const ButtonText& b : kButtonTexts)
    if (QAbstractButton* button = box.button(b.button)) button->setText(DialogText(b.platformText));
  KeepTitleWhole(box);
}

void ShowInformation(QWidget* parent, const QString& text) {
  Show(parent, QMessageBox::Information, text);
}
void ShowWarning(QWidget* parent, const QString& text) { Show(parent, QMessageBox::Warning, text); }
void ShowError(QWidget* parent, const QString& text) { Show(parent, QMessageBox::Critical, text); }

}  // namespace kelvano::shell

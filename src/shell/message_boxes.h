// Message boxes with the program's dialog texts: window captions and button labels come from
// the table chosen by LocalizeDialogTexts ("Information", "&Yes", ...).
#pragma once

#include <QMessageBox>
#include <QString>

class QWidget;

namespace kelvano::shell {

// The label of a platform dialog text in the interface language ("&Yes" -> "&Tak").
QString DialogText(const char* platformText);

// Gives a message box the localised caption for its icon and the localised button labels,
// and the width its caption needs in the title bar.
void LocalizeMessageBox(QMessageBox& box);

// Shows a modal box with OK; returns when it is closed.
void ShowInformation(QWidget* parent, const QString& text);
void ShowWarning(QWidget* parent, const QString& text);
void ShowError(QWidget* parent, const QString& text);

}  // namespace kelvano::shell

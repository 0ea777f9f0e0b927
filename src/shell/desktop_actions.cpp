/*
 * Passes a path to the desktop: over the D-Bus session bus or as a detached process, with
 * QDesktopServices for the remaining cases; both functions return without waiting for the started
 * program to end.
 */
#include "shell/desktop_actions.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

namespace kelvano::shell {

bool ShowInFileManager(const QString& path) {
  const QFileInfo info(path);
  if (!info.exists()) return false;
  // The freedesktop file-manager interface selects the file; without it the folder opens.
  QDBusMessage call = QDBusMessage::createMethodCall(
      "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
      "org.freedesktop.FileManager1", "ShowItems");
  call << QStringList{QUrl::fromLocalFile(info.absoluteFilePath()).toString()} << QString();
  // The call blocks the caller for at most 3000 ms; an error reply or a timeout is not a
  // ReplyMessage and so leads to the folder being opened.
  const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 3000);
  if (reply.type() != QDBusMessage::ReplyMessage)
    QDesktopServices::openUrl(QUrl::fromLocalFile(info.absolutePath()));
  return true;
}

bool RunProgram(const QString& fileName, const QString& parameters, const QString& folder) {
  if (parameters.isEmpty())
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(fileName).absoluteFilePath()));
  return QProcess::startDetached(fileName, QProcess::splitCommand(parameters), folder);
}

}  // namespace kelvano::shell

/*
 * Decodes local HTML pages itself, in the report's code page, and leaves other resources to Qt.
 */
#include "shell/report_browser.h"

#include <QFile>

#include "infra/text_file.h"
#include "shell/report_file.h"

namespace kelvano::shell {

ReportBrowser::ReportBrowser(QWidget* parent) : QTextBrowser(parent) {
  setOpenExternalLinks(true);
}

QVariant ReportBrowser::loadResource(int type, const QUrl& name) {
  if (type == QTextDocument::HtmlResource && name.isLocalFile()) {
    QFile file(name.toLocalFile());
    // An unreadable page gives an invalid variant.
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray bytes = file.readAll();
    // Returned as text, not bytes, so Qt has no encoding to guess.
    return QString::fromStdString(
        AnsiToUtf8(std::string_view(bytes.constData(), bytes.size()), kHtmlReportCodePage));
  }
  return QTextBrowser::loadResource(type, name);
}

}  // namespace kelvano::shell

// The HTML view of the report. Local pages are read in the code page the report declares
// (windows-1250) whatever Qt's own guess would be.
#pragma once

#include <QTextBrowser>

namespace kelvano::shell {

class ReportBrowser : public QTextBrowser {
  Q_OBJECT

 public:
  explicit ReportBrowser(QWidget* parent = nullptr);

  QVariant loadResource(int type, const QUrl& name) override;
};

}  // namespace kelvano::shell

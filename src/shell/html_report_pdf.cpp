#include "shell/html_report_pdf.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "shell/report_browser.h"

namespace kelvano::shell {

void PrintHtmlReportToPdf(ReportBrowser& view, const QString& path, const QString& title,
                          const std::function<void(bool written)>& done) {
  bool written = false;
  {
    QPdfWriter writer(path);
    writer.setTitle(title);
    writer.setCreator("Kelvano");
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
    view.document()->print(&writer);
  }
  written = QFileInfo(path).isFile() && QFileInfo(path).size() > 0;
  if (done) done(written);
}

}  // namespace kelvano::shell

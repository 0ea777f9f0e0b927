#include "shell/html_report_pdf.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include "shell/report_browser.h"

namespace kelvano::shell {

namespace {

// A view with a PDF printing of its own (a browser engine) writes the file itself, in the
// background; a text browser's document is printed here through a PDF writer.
template <typename View>
void PrintViewToPdf(View& view, const QString& path, const QString& title,
                    const std::function<void(bool written)>& done) {
  if constexpr (requires { view.PrintToPdf(path, done); }) {
    view.PrintToPdf(path, done);
  } else {
    {
      QPdfWriter writer(path);
      writer.setTitle(title);
      writer.setCreator("Kelvano");
      writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                       QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
      view.document()->print(&writer);
    }
    const bool written = QFileInfo(path).isFile() && QFileInfo(path).size() > 0;
    if (done) done(written);
  }
}

}  // namespace

void PrintHtmlReportToPdf(ReportBrowser& view, const QString& path, const QString& title,
                          const std::function<void(bool written)>& done) {
  PrintViewToPdf(view, path, title, done);
}

}  // namespace kelvano::shell

// The HTML report as a PDF file, printed by the HTML view itself (the page as the view lays it
// out, its text kept as text).
#pragma once

#include <QString>

#include <functional>

namespace kelvano::shell {

class ReportBrowser;

// Writes the page `view` shows to `path` (A4 upright) with `title`; `done` learns whether the
// file was written (it may be called after this returns).
void PrintHtmlReportToPdf(ReportBrowser& view, const QString& path, const QString& title,
                          const std::function<void(bool written)>& done);

}  // namespace kelvano::shell

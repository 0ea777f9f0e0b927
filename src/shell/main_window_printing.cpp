// The main window's printing of the text report through the print preview, and the report
// saved as a PDF file.
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPointer>

#include "infra/system_utils.h"
#include "services/report_pdf.h"
#include "shell/file_dialog_filter.h"
#include "shell/html_report_pdf.h"
#include "shell/main_window.h"
#include "shell/print_preview.h"
#include "shell/qt_text.h"
#include "shell/report_browser.h"
#include "shell/widget_translation.h"

namespace kelvano::shell {

// Turns the shown report into pages for the print preview or a PDF file. The preview window is
// created once and kept in FPrintPreview; it calls back to have the memo's current text laid out
// for its paper. SaveReportAsPdfClick takes the orientation from that same window for the text
// view, and hands the HTML view to a separate writer.
QString TGpsRawOpFrm::PrintTitle() const {
  const std::string name = FileNameNoExt(FRawFilePath);
  return name.empty() ? QTr("msgKvPrint", "Kelvano - wydruk") : Q(name);
}

void TGpsRawOpFrm::GenerateReportPages(TPrintPreviewFrm& preview) const {
  // The text view as shown, edits included.
  const StringList lines = LinesOfText(FMemo2->toPlainText());
  const QSizeF paper = preview.PageSizePoints();
  QStringList shown;
  shown.reserve(static_cast<qsizetype>(lines.size()));
  for (const std::string& line : lines) shown << Q(line);
  // Text and page layout come from the same lines, so the page breaks fit what the preview draws.
  preview.SetDocument(shown, kelvano::GenerateReportPages(lines, paper.width(), paper.height()));
}

void TGpsRawOpFrm::ShowPrintPreview() {
  if (!FPrintPreview) FPrintPreview = new TPrintPreviewFrm(this);
  FPrintPreview->SetTitle(PrintTitle());
  // The callback may hold this because the preview is a child of the window and is destroyed with
  // it.
  FPrintPreview->GeneratePagesCallback = [this](TPrintPreviewFrm& preview) {
    GenerateReportPages(preview);
  };
  TranslateWindow(*FPrintPreview);
  FPrintPreview->exec();
}

void TGpsRawOpFrm::SaveReportAsPdfClick() {
  if (!FHasReport) return;
  const QString path = ExecSaveDialog(
      NameFilters(Tr("msgSavePdfFilter", "Pliki PDF (*.pdf)|*.pdf|Wszystkie pliki (*.*)|*.*")),
      "pdf", false);
  if (path.isEmpty()) return;
  if (HtmlViewActive()) {
    QPointer<TGpsRawOpFrm> window(this);
    // The outcome arrives in a callback, which has a guarded pointer and its own copy of the path
    // in case this method or the window is gone by then. Only a failure is reported.
    PrintHtmlReportToPdf(*static_cast<ReportBrowser*>(FWebBrowser1), path, PrintTitle(),
                         [window, path](bool written) {
                           if (window && !written)
                             window->Message(path + ": " + QTr("msgPdfNotWritten",
                                                               "nie udało się zapisać pliku PDF"),
                                             true);
                         });
    return;
  }
  TReportPdfOptions options;
  options.title = S(PrintTitle());
  // The paper of the last print preview: upright unless the printer setup turned it.
  options.landscape = FPrintPreview && FPrintPreview->Landscape();
  const TExportResult pdf = SaveReportPdf(S(path), LinesOfText(FMemo2->toPlainText()), options);
  if (!pdf.success()) Message(Q(pdf.text()), true);
}

}  // namespace kelvano::shell

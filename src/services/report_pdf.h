// The PDF of a text-style report: the pages of GenerateReportPages (A4, upright or on its side)
// drawn with cairo and pango, the text as text (searchable and copyable, any letters the
// fixed-pitch font has, Polish ones among them), each page framed and numbered
// "Strona N z M", the job's name as the document title.
//
// Each call makes its own font map and surface: reports may be written from several threads
// at once.
#pragma once

#include <string>

#include "infra/text_utils.h"
#include "services/report_pages.h"
#include "infra/export_result.h"

namespace kelvano {

struct TReportPdfOptions {
  std::string title;  // the document title (the job's name)
  bool landscape = false;
  // The frame drawn on each page this far inside its edges (points), as the preview draws the
  // printer's margins; 0 draws none.
  double frameInset = 12;
};

// The PDF file's bytes. A report entry holding line breaks is laid out as its lines; text that
// is not UTF-8 is shown with replacement characters. Throws std::runtime_error when cairo
// fails.
std::string ReportPdf(const StringList& lines, const TReportPdfOptions& options);

// Writes ReportPdf to `path` as SaveTextLines writes a report: a regular file is replaced
// whole or not at all. A failure gives an error naming the file.
TExportResult SaveReportPdf(const std::string& path, const StringList& lines,
                            const TReportPdfOptions& options);

// The lines that are laid out for `lines`: each entry split at its line breaks.
StringList ReportPageLines(const StringList& lines);

}  // namespace kelvano

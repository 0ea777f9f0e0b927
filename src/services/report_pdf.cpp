/*
 * Draws a text report as a PDF held in memory and can save it to a file. ReportPdf splits the
 * entries into single lines, has them paged, then draws each page's range with one reused pango
 * layout on a cairo surface, whose output AppendBytes collects in a string. The paging and the
 * drawing must use the same split list, since pages refer to lines by index. Cairo failures
 * surface through CheckStatus as exceptions, and SaveReportPdf runs the whole job inside
 * WriteExport.
 */
#include "services/report_pdf.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <memory>
#include <stdexcept>

#include "infra/text_file.h"

namespace kelvano {

namespace {

struct CairoSurfaceFree {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
struct CairoFree {
  void operator()(cairo_t* c) const { cairo_destroy(c); }
};
struct CairoFontOptionsFree {
  void operator()(cairo_font_options_t* o) const { cairo_font_options_destroy(o); }
};
// Takes void* so that one deleter serves the font map, the context and the layout, each released
// by dropping a reference.
struct GObjectFree {
  void operator()(void* object) const { g_object_unref(object); }
};
struct FontDescriptionFree {
  void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};

// Cairo calls this with successive pieces of the document; the closure is the string in ReportPdf,
// which must outlive the surface.
cairo_status_t AppendBytes(void* closure, const unsigned char* data, unsigned int length) {
  static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
  return CAIRO_STATUS_SUCCESS;
}

// A cairo object that has failed stays in its error state and ignores further drawing, so one
// check after a group of calls catches an error in any of them.
void CheckStatus(cairo_status_t status, const char* what) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw std::runtime_error(std::string("PDF report: ") + what + ": " +
                             cairo_status_to_string(status));
}

// The text of a line as pango takes it: valid UTF-8, no characters that it would lay out as
// a second line.
std::string PangoText(const std::string& line) {
  std::string text = g_utf8_validate(line.data(), static_cast<gssize>(line.size()), nullptr)
                         ? line
                         : ReplaceMalformedUtf8(line);
  // Both characters are single ASCII bytes that cannot occur inside a longer UTF-8 sequence, so
  // replacing byte by byte keeps the text valid.
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\f' || c == '\v'; }, ' ');
  return text;
}

// Draws one line's text with its top-left corner at (x, top); returns its width.
double DrawText(cairo_t* cr, PangoLayout* layout, const std::string& text, double x, double top) {
  const std::string shown = PangoText(text);
  pango_layout_set_text(layout, shown.data(), static_cast<int>(shown.size()));
  cairo_move_to(cr, x, top);
  pango_cairo_show_layout(cr, layout);
  int width = 0;
  int height = 0;
  pango_layout_get_size(layout, &width, &height);
  // Pango measures in units of 1/1024 point at the resolution set in ReportPdf; dividing gives
  // points.
  return static_cast<double>(width) / PANGO_SCALE;
}

// Measures without drawing, for text whose position depends on its width. It replaces the text of
// the shared layout, so DrawText sets its own again.
double TextWidth(PangoLayout* layout, const std::string& text) {
  pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
  int width = 0;
  int height = 0;
  pango_layout_get_size(layout, &width, &height);
  return static_cast<double>(width) / PANGO_SCALE;
}

}  // namespace

StringList ReportPageLines(const StringList& lines) {
  // Without any line break the entries already are the lines, and the list is returned as it
  // stands.
  if (std::none_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.find_first_of("\r\n") != std::string::npos;
      }))
    return lines;
  StringList split;
  split.reserve(lines.size());
  for (const std::string& line : lines) {
    // Entries without a break bypass SplitLines, so an empty entry stays one blank line and keeps
    // its place on the page.
    if (line.find_first_of("\r\n") == std::string::npos) {
      split.push_back(line);
      continue;
    }
    for (std::string& part : SplitLines(line)) split.push_back(std::move(part));
  }
  return split;
}

std::string ReportPdf(const StringList& reportLines, const TReportPdfOptions& options) {
  const StringList lines = ReportPageLines(reportLines);
  const TReportPages pages = GenerateA4ReportPages(lines, options.landscape);
  const TReportPageLayout& layout = pages.layout;

  // Declared before the surface so that it is destroyed after it; the surface may still write
  // while it is being closed.
  std::string bytes;
  std::unique_ptr<cairo_surface_t, CairoSurfaceFree> surface(cairo_pdf_surface_create_for_stream(
      AppendBytes, &bytes, layout.pageWidth, layout.pageHeight));
  // Cairo returns an object in an error state rather than null, so success is read from its
  // status.
  CheckStatus(cairo_surface_status(surface.get()), "cannot make the document");
  const std::string title = PangoText(options.title);
  if (!title.empty())
    cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_TITLE, title.c_str());
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "Kelvano");
  std::unique_ptr<cairo_t, CairoFree> cr(cairo_create(surface.get()));
  CheckStatus(cairo_status(cr.get()), "cannot draw");

  // A font map of this document's own; at 72 dpi one pango point is one PDF point. Unhinted
  // metrics keep the characters at the font's own advance, as wide as the layout counts them.
  std::unique_ptr<PangoFontMap, GObjectFree> fontMap(pango_cairo_font_map_new());
  std::unique_ptr<PangoContext, GObjectFree> context(pango_font_map_create_context(fontMap.get()));
  pango_cairo_context_set_resolution(context.get(), 72);
  std::unique_ptr<cairo_font_options_t, CairoFontOptionsFree> fontOptions(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(fontOptions.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(fontOptions.get(), CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context.get(), fontOptions.get());
  // Glyphs at the font's own fractional advances, not rounded to whole points.
  pango_context_set_round_glyph_positions(context.get(), FALSE);
  std::unique_ptr<PangoFontDescription, FontDescriptionFree> font(
      pango_font_description_from_string(kReportFontFamily));
  // An absolute size accepts fractions, which the tenth-of-a-point steps of the layout need: 5.7
  // points becomes 5836.8 units.
  pango_font_description_set_absolute_size(font.get(), layout.fontSize * PANGO_SCALE);
  std::unique_ptr<PangoLayout, GObjectFree> text(pango_layout_new(context.get()));
  pango_layout_set_font_description(text.get(), font.get());
  // Keeps pango from starting a second line at a separator left in the text, which would overlap
  // the next report line.
  pango_layout_set_single_paragraph_mode(text.get(), TRUE);

  const int total = static_cast<int>(pages.pages.size());
  for (int number = 1; number <= total; ++number) {
    const TReportPage& page = pages.pages[number - 1];
    cairo_set_source_rgb(cr.get(), 0, 0, 0);
    // With an inset of 12 on A4 upright the frame starts at (12, 12) and is 571.28 points wide,
    // the inset being taken off both sides.
    if (options.frameInset > 0) {
      cairo_set_line_width(cr.get(), 0.5);
      cairo_rectangle(cr.get(), options.frameInset, options.frameInset,
                      layout.pageWidth - 2 * options.frameInset,
                      layout.pageHeight - 2 * options.frameInset);
      cairo_stroke(cr.get());
    }
    for (std::size_t i = 0; i < page.lineCount; ++i) {
      DrawText(cr.get(), text.get(), lines[page.firstLine + i], layout.leftMargin,
               layout.LineTop(static_cast<int>(i)));
    }
    const std::string footer = PageOfPagesText(number, total);
    // The footer is measured first because it is centred on the whole sheet, not between the text
    // margins.
    const double width = TextWidth(text.get(), footer);
    DrawText(cr.get(), text.get(), footer, (layout.pageWidth - width) / 2, layout.FooterTop());
    // Emits the page and leaves an empty one for the next round; the check that follows stops a
    // long report at the first page that fails.
    cairo_show_page(cr.get());
    CheckStatus(cairo_status(cr.get()), "cannot draw a page");
  }
  // The drawing context is released first, then finishing the surface writes the end of the
  // document into bytes. Until that has succeeded the string is not a complete PDF, so the status
  // is checked before it is returned.
  cr.reset();
  cairo_surface_finish(surface.get());
  CheckStatus(cairo_surface_status(surface.get()), "cannot finish the document");
  return bytes;
}

TExportResult SaveReportPdf(const std::string& path, const StringList& lines,
                            const TReportPdfOptions& options) {
  // The PDF is complete in memory before SaveFileBytes is called, so a drawing error never leaves
  // half a document to be saved. Both steps run inside the callback, where WriteExport can turn
  // their exceptions into the result.
  return WriteExport(path, [&] { SaveFileBytes(path, ReportPdf(lines, options)); });
}

}  // namespace kelvano

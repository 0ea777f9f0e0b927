// A large HTML report cut into pages the browser engine can lay out quickly: every page holds
// the report's head (title, styles), one slice of its body and its end. Slices end only between
// lines, and inside a table only after a whole row; a slice that starts inside a table opens it
// again with the table's first line (its header row), and one that ends inside it closes it.
// The page file itself stays whole; the slices are what the desktop's HTML view is given.
//
// Also kept per slice: the anchors it holds (<a name>, id) and its text as a browser shows it
// (cells separated by tabs, rows and line breaks by new lines), for jumping, finding and
// copying over the whole report. Plain values, safe to make in a worker thread.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace kelvano::shell {

struct ReportSlice {
  // Byte ranges of the slice's lines in the page (the lines that only close the body or the
  // page are left out: what follows them is shown in the body too).
  std::vector<std::pair<qsizetype, qsizetype>> ranges;
  // The opening of the table the slice starts in (its first line up to its header row's
  // end), empty when it starts outside a table.
  QByteArray reopenedTable;
  // Whether the slice ends inside a table (and so closes it).
  bool closesTable = false;
  // Number of body lines before the slice and in it.
  int firstLine = 0;
  int lines = 0;
  // The slice's text as a browser shows it.
  QString text;
};

// What the slices show and the anchors they hold, made apart from the cutting (it takes longer).
struct SlicedReportIndex {
  std::vector<QString> texts;
  QHash<QString, int> anchorSlices;
};

struct SlicedReport {
  QByteArray page;
  // The page up to and including its <body> line.
  qsizetype bodyBegin = 0;
  // What closes each slice's page (the page's own closing lines).
  QByteArray closing;
  // At least one slice; exactly one when the page needs no cutting.
  std::vector<ReportSlice> slices;
  // Anchor name (as a script sees it, entities decoded) -> slice holding it first.
  QHash<QString, int> anchorSlices;
  // Whether the slices' texts and anchors are in.
  bool indexed = false;

  bool IsSliced() const { return slices.size() > 1; }
  int SliceOfAnchor(const QString& name) const { return anchorSlices.value(name, -1); }
  // The page of slice `index`; `top` and `bottom` (HTML, may be empty) go just after the body's
  // start and just before its end.
  QByteArray SlicePage(int index, const QByteArray& top = {}, const QByteArray& bottom = {}) const;
  // The text of the whole report as a browser shows it.
  QString WholeText() const;
  // The whole page as text (its own code page decoded).
  QString WholePage() const;
  void TakeIndex(SlicedReportIndex index);
};

// Cuts `page` into slices of about `linesPerSlice` body lines; a page of at most three slices'
// lines stays one slice (small reports are shown whole, as they always were). The cut alone,
// then the index, then both.
SlicedReport CutReportPage(QByteArray page, int linesPerSlice);
SlicedReportIndex IndexReportSlices(const SlicedReport& report);
SlicedReport SliceReportPage(QByteArray page, int linesPerSlice);

// The text a browser shows for the HTML `fragment` (tags dropped, entities decoded, cells
// separated by tabs, rows and <br> by new lines, runs of blanks as one).
QString VisibleTextOfHtml(const QString& fragment);

}  // namespace kelvano::shell

/*
 * Cuts a long HTML report into slices of whole lines that can each be shown as a page of their
 * own. CutReportPage finds the head, the body lines and the closing lines and records each slice
 * as byte ranges of the one stored page. IndexReportSlices then decodes the slices into searchable
 * text and a map from anchor names to slices, and TakeIndex stores both; SliceReportPage does all
 * of this in one call. SlicePage and WholePage need only the cut, while WholeText needs the index
 * as well.
 */
#include "shell/report_slices.h"

#include <QByteArrayView>

#include <cctype>
#include <cstring>
#include <functional>
#include <string>

#include "infra/text_file.h"

namespace kelvano::shell {

namespace {

// Where the tag `<name` or `</name` (any case, followed by a blank, '>' or '/') is in `line`
// from `from`, or -1.
qsizetype FindTag(QByteArrayView line, const char* name, qsizetype from = 0) {
  const qsizetype length = static_cast<qsizetype>(std::strlen(name));
  for (qsizetype at = line.indexOf('<', from); at >= 0; at = line.indexOf('<', at + 1)) {
    // Too few characters are left for the name, and a later '<' would have fewer still, so the
    // search can stop.
    if (line.size() - at - 1 < length) return -1;
    if (qstrnicmp(line.data() + at + 1, name, length) != 0) continue;
    // The character after the name decides: for "table", a tag reading "table border" matches and
    // "tablet" does not, while a name that ends the line counts. A closing tag is found only by a
    // name with its slash, which lets CutReportPage count openings and closings apart.
    const qsizetype after = at + 1 + length;
    if (after == line.size()) return at;
    const char next = line[after];
    if (next == '>' || next == ' ' || next == '\t' || next == '/' || next == '\r' || next == '\n')
      return at;
  }
  return -1;
}

int CountTags(QByteArrayView line, const char* name) {
  int count = 0;
  for (qsizetype at = FindTag(line, name); at >= 0; at = FindTag(line, name, at + 1)) ++count;
  return count;
}

QByteArrayView TrimmedEnd(QByteArrayView line) {
  qsizetype size = line.size();
  while (size > 0 && (line[size - 1] == '\r' || line[size - 1] == '\n' || line[size - 1] == ' ' ||
                      line[size - 1] == '\t'))
    --size;
  return line.first(size);
}

bool EndsWithRow(QByteArrayView line) {
  const QByteArrayView trimmed = TrimmedEnd(line);
  return trimmed.size() >= 5 && qstrnicmp(trimmed.data() + trimmed.size() - 5, "</tr>", 5) == 0;
}

// The code page the page declares (its meta charset); UTF-8 when it declares none.
bool DeclaresUtf8(QByteArrayView head, std::string& codePage) {
  const QByteArray lower = head.toByteArray().toLower();
  const qsizetype at = lower.indexOf("charset=");
  if (at < 0) return true;
  // The name runs over letters, digits, '-' and '_', so charset=windows-1250 followed by a quote
  // gives windows-1250.
  qsizetype end = at + 8;
  while (end < lower.size() && (std::isalnum(static_cast<unsigned char>(lower[end])) ||
                                lower[end] == '-' || lower[end] == '_'))
    ++end;
  codePage = lower.mid(at + 8, end - at - 8).toStdString();
  return codePage.empty() || codePage == "utf-8" || codePage == "utf8";
}

QString DecodePage(QByteArrayView bytes, bool utf8, const std::string& codePage) {
  if (utf8) return QString::fromUtf8(bytes);
  return QString::fromStdString(
      AnsiToUtf8(std::string_view(bytes.data(), static_cast<std::size_t>(bytes.size())), codePage));
}

bool IsBlank(QChar c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The character an entity at `text[at]` ('&') stands for, and its length; none when it is
// not one a report writes.
bool DecodeEntity(const QString& text, qsizetype at, QString& decoded, qsizetype& length) {
  const qsizetype end = text.indexOf(';', at);
  // The longest valid hexadecimal form, x10FFFF with its number sign, has its semicolon nine
  // characters after the ampersand. The limit keeps a bare ampersand from reaching for a semicolon
  // far along in the text.
  if (end < 0 || end - at > 10) return false;
  const QStringView name = QStringView(text).mid(at + 1, end - at - 1);
  // Counts the ampersand and the semicolon too, so the entity named amp has length 5. The callers
  // skip length - 1, as their loop steps once more.
  length = end - at + 1;
  if (name == u"amp") decoded = "&";
  else if (name == u"lt") decoded = "<";
  else if (name == u"gt") decoded = ">";
  else if (name == u"quot") decoded = "\"";
  else if (name == u"apos") decoded = "'";
  else if (name == u"nbsp") decoded = QChar(0x00A0);
  else if (name.startsWith(u'#')) {
    bool ok = false;
    const uint code = name.size() > 1 && (name[1] == 'x' || name[1] == 'X')
                          ? name.mid(2).toUInt(&ok, 16)
                          : name.mid(1).toUInt(&ok, 10);
    if (!ok || code == 0 || code > 0x10FFFF) return false;
    decoded = QString::fromUcs4(reinterpret_cast<const char32_t*>(&code), 1);
  } else {
    return false;
  }
  return true;
}

QString DecodeEntities(const QString& text) {
  if (!text.contains('&')) return text;
  QString result;
  result.reserve(text.size());
  for (qsizetype i = 0; i < text.size(); ++i) {
    QString decoded;
    qsizetype length = 0;
    if (text[i] == '&' && DecodeEntity(text, i, decoded, length)) {
      result += decoded;
      i += length - 1;
    } else {
      result += text[i];
    }
  }
  return result;
}

// The values of the name= and id= attributes of the tag `tag` (its text between < and >).
void CollectAnchors(QStringView tag, const std::function<void(const QString&)>& found) {
  for (const char16_t* attribute : {u"name", u"id"}) {
    const qsizetype length = static_cast<qsizetype>(std::char_traits<char16_t>::length(attribute));
    for (qsizetype at = tag.indexOf(attribute, 0, Qt::CaseInsensitive); at >= 0;
         at = tag.indexOf(attribute, at + 1, Qt::CaseInsensitive)) {
      // The blank in front is required so that the tail of a longer attribute, as in data-id, is
      // not taken for id.
      if (at == 0 || !IsBlank(tag[at - 1])) continue;
      qsizetype p = at + length;
      while (p < tag.size() && IsBlank(tag[p])) ++p;
      if (p >= tag.size() || tag[p] != '=') continue;
      ++p;
      while (p < tag.size() && IsBlank(tag[p])) ++p;
      if (p >= tag.size()) continue;
      qsizetype end;
      qsizetype start = p;
      if (tag[p] == '"' || tag[p] == '\'') {
        start = p + 1;
        end = tag.indexOf(tag[p], start);
        // A value whose quote is not closed inside the tag is passed over; an unquoted one runs to
        // the next blank or the tag's end.
        if (end < 0) continue;
      } else {
        end = start;
        while (end < tag.size() && !IsBlank(tag[end])) ++end;
      }
      found(DecodeEntities(tag.mid(start, end - start).toString()));
    }
  }
}

// VisibleTextOfHtml, also telling `anchor` every anchor name met.
QString VisibleText(const QString& html, const std::function<void(const QString&)>& anchor) {
  QString text;
  text.reserve(html.size() / 2);
  bool pendingBlank = false;
  // A cell's end writes a tab and a row's end turns the last tab into a line break: a row with the
  // cells A and B gives A, tab, B, tab, and then the final tab is replaced, leaving one line with
  // two columns.
  auto breakLine = [&](QChar separator) {
    pendingBlank = false;
    if (separator == '\n' && text.endsWith('\t')) text.chop(1);
    text += separator;
  };
  for (qsizetype i = 0; i < html.size(); ++i) {
    const QChar c = html[i];
    if (c == '<') {
      const qsizetype close = html.indexOf('>', i);
      // A '<' without a '>' after it ends the text; what follows is dropped.
      if (close < 0) break;
      const QStringView tag = QStringView(html).mid(i + 1, close - i - 1);
      i = close;
      const bool closing = tag.startsWith(u'/');
      qsizetype nameEnd = closing ? 1 : 0;
      while (nameEnd < tag.size() && tag[nameEnd].isLetterOrNumber()) ++nameEnd;
      const QStringView name = tag.mid(closing ? 1 : 0, nameEnd - (closing ? 1 : 0));
      auto is = [&name](const char16_t* tagName) {
        return name.compare(QStringView(tagName), Qt::CaseInsensitive) == 0;
      };
      // Only a tag with attributes can name an anchor.
      if (anchor && !closing && tag.contains(u'=') &&
          (tag.contains(u"name", Qt::CaseInsensitive) || tag.contains(u"id", Qt::CaseInsensitive)))
        CollectAnchors(tag, anchor);
      if (closing && (is(u"td") || is(u"th"))) breakLine('\t');
      else if (is(u"br") || (closing && (is(u"tr") || is(u"p") || is(u"div") || is(u"table") ||
                                         is(u"h1") || is(u"h2") || is(u"h3") || is(u"li"))))
        breakLine('\n');
      continue;
    }
    if (IsBlank(c)) {
      pendingBlank = true;
      continue;
    }
    // A run of blanks, line breaks of the source included, becomes one space, written only when a
    // further character follows. None is written at the start of the text or after a tab or line
    // break, so the source's indentation does not show up in searches.
    if (pendingBlank && !text.isEmpty() && !text.endsWith('\n') && !text.endsWith('\t'))
      text += ' ';
    pendingBlank = false;
    QString decoded;
    qsizetype length = 0;
    // Decoded characters skip the blank handling above, so a non-breaking space stays in the text
    // as U+00A0 and is not merged with its neighbours.
    if (c == '&' && DecodeEntity(html, i, decoded, length)) {
      text += decoded;
      i += length - 1;
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace

QString VisibleTextOfHtml(const QString& fragment) { return VisibleText(fragment, {}); }

SlicedReport CutReportPage(QByteArray page, int linesPerSlice) {
  SlicedReport report;
  report.page = std::move(page);
  const QByteArrayView bytes(report.page);

  // The lines of the page, as (begin, end) with the line break.
  std::vector<std::pair<qsizetype, qsizetype>> lines;
  lines.reserve(static_cast<std::size_t>(bytes.size() / 64 + 16));
  for (qsizetype begin = 0; begin < bytes.size();) {
    const qsizetype newline = bytes.indexOf('\n', begin);
    const qsizetype end = newline < 0 ? bytes.size() : newline + 1;
    lines.emplace_back(begin, end);
    begin = end;
  }
  auto line = [&](std::size_t index) {
    return bytes.sliced(lines[index].first, lines[index].second - lines[index].first);
  };

  // The body: after the line that opens it, to the end (a browser shows what follows the
  // page's closing lines in its body too, as the quality report added at the end).
  std::size_t firstBodyLine = 0;
  // A page without a body tag leaves the index at 0: its whole content is then body and the head
  // is empty.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (FindTag(line(i), "body") >= 0) {
      firstBodyLine = i + 1;
      break;
    }
  }
  report.bodyBegin = firstBodyLine < lines.size() ? lines[firstBodyLine].first : bytes.size();
  auto isClosingLine = [&](std::size_t index) {
    const QByteArray trimmed = line(index).toByteArray().trimmed().toLower();
    return trimmed == "</body>" || trimmed == "</html>" || trimmed == "</body></html>";
  };
  std::vector<std::size_t> bodyLines;
  bodyLines.reserve(lines.size() - std::min(lines.size(), firstBodyLine));
  for (std::size_t i = firstBodyLine; i < lines.size(); ++i) {
    // Closing lines are kept apart and SlicePage puts them after every slice. Content that follows
    // them in the page, such as an added report, thereby lands inside the body of the last slices.
    if (isClosingLine(i)) report.closing += line(i).toByteArray();
    else bodyLines.push_back(i);
  }
  if (!report.closing.isEmpty() && !report.closing.endsWith('\n')) report.closing += "\r\n";

  const std::size_t perSlice = static_cast<std::size_t>(std::max(1, linesPerSlice));

  // Cut after a line once the slice is long enough, outside tables or inside a single table
  // after a row; a slice starting inside a table reopens it with its header row.
  ReportSlice slice;
  int depth = 0;
  QByteArray openedTable;
  // Ranges are offsets and not pointers, so they stay valid when the report is moved. Neighbouring
  // lines extend one range; a closing line left out between two of them starts another.
  auto take = [&](std::size_t index) {
    const auto [begin, end] = lines[index];
    if (!slice.ranges.empty() && slice.ranges.back().second == begin) slice.ranges.back().second = end;
    else slice.ranges.emplace_back(begin, end);
    ++slice.lines;
  };
  // A page of up to three slices' length stays whole. With 1000 lines a slice, 3000 body lines
  // give one slice; 3001 lines that may all be cut after give 1000, 1000 and 1001, because the
  // single line left after 3000 is too few for a slice.
  const bool cut = bodyLines.size() > perSlice * 3;
  for (std::size_t n = 0; n < bodyLines.size(); ++n) {
    const QByteArrayView text = line(bodyLines[n]);
    take(bodyLines[n]);
    if (!cut) continue;
    const int opened = CountTags(text, "table");
    const int closed = CountTags(text, "/table");
    if (depth == 0 && opened > closed) {
      // The table's opening and header row, as far as its first row ends.
      const qsizetype start = FindTag(text, "table");
      const qsizetype rowEnd = text.indexOf("</tr>", start);
      // The header row is taken only from the line that opens the table. If no row ends on that
      // line the copy stays empty, and canCut then allows no cut inside this table.
      openedTable = rowEnd < 0 ? QByteArray() : text.sliced(start, rowEnd + 5 - start).toByteArray();
    }
    // A stray closing tag must not take the depth below zero, or the next table would be counted
    // as text outside tables.
    depth = std::max(0, depth + opened - closed);
    const bool left = bodyLines.size() - (n + 1) > perSlice / 2;  // no tiny last slice
    // Inside a table a cut needs depth 1, a header row to repeat and a line that ends with a row's
    // closing tag. In a nested table the single reopened table could not restore the outer one,
    // and a line that itself opens a table is not cut after.
    const bool canCut = depth == 0 || (depth == 1 && !openedTable.isEmpty() && EndsWithRow(text) &&
                                       opened == 0);
    if (static_cast<std::size_t>(slice.lines) >= perSlice && left && canCut) {
      // Belongs together with reopenedTable below: the slice that stops inside a table gets a
      // closing tag from SlicePage, and the next one starts with the table's opening and header
      // row. Neither is in the ranges, so the stored page keeps its bytes.
      slice.closesTable = depth == 1;
      const int next = slice.firstLine + slice.lines;
      report.slices.push_back(std::move(slice));
      slice = ReportSlice();
      // Line numbers count body lines without the closing lines, and the slices follow on from
      // each other without gaps.
      slice.firstLine = next;
      if (depth == 1) slice.reopenedTable = openedTable;
    }
  }
  report.slices.push_back(std::move(slice));
  return report;
}

SlicedReportIndex IndexReportSlices(const SlicedReport& report) {
  SlicedReportIndex index;
  std::string codePage;
  // Only the head is searched, so the word charset= in the report's own text cannot change the
  // decoding.
  const bool utf8 = DeclaresUtf8(QByteArrayView(report.page).first(report.bodyBegin), codePage);
  for (std::size_t slice = 0; slice < report.slices.size(); ++slice) {
    QString html;
    // Each range starts and ends at a line boundary, so decoding it alone does not split a UTF-8
    // character.
    for (const auto& [begin, end] : report.slices[slice].ranges)
      html += DecodePage(QByteArrayView(report.page).sliced(begin, end - begin), utf8, codePage);
    index.texts.push_back(VisibleText(html, [&](const QString& name) {
      // An anchor name met again keeps the first slice it was found in.
      if (!index.anchorSlices.contains(name)) index.anchorSlices.insert(name, static_cast<int>(slice));
    }));
  }
  return index;
}

void SlicedReport::TakeIndex(SlicedReportIndex index) {
  // Texts are matched to slices by position, so the index must have been made from this same cut.
  for (std::size_t slice = 0; slice < slices.size() && slice < index.texts.size(); ++slice)
    slices[slice].text = std::move(index.texts[slice]);
  anchorSlices = std::move(index.anchorSlices);
  indexed = true;
}

SlicedReport SliceReportPage(QByteArray page, int linesPerSlice) {
  SlicedReport report = CutReportPage(std::move(page), linesPerSlice);
  report.TakeIndex(IndexReportSlices(report));
  return report;
}

QByteArray SlicedReport::SlicePage(int index, const QByteArray& top, const QByteArray& bottom) const {
  const ReportSlice& slice = slices.at(static_cast<std::size_t>(index));
  qsizetype size = bodyBegin + closing.size() + slice.reopenedTable.size() + top.size() +
                  bottom.size() + 32;
  for (const auto& [begin, end] : slice.ranges) size += end - begin;
  QByteArray result;
  result.reserve(size);
  // The order matters: `top` goes before the reopened table and `bottom` after the closed one, so
  // neither ends up between table rows, and the closing lines come last.
  result.append(QByteArrayView(page).first(bodyBegin));
  result.append(top);
  if (!slice.reopenedTable.isEmpty()) result.append(slice.reopenedTable).append("\r\n");
  for (const auto& [begin, end] : slice.ranges) result.append(QByteArrayView(page).sliced(begin, end - begin));
  if (slice.closesTable) result.append("</table>\r\n");
  result.append(bottom);
  result.append(closing);
  return result;
}

QString SlicedReport::WholeText() const {
  QString text;
  qsizetype size = 0;
  for (const ReportSlice& slice : slices) size += slice.text.size();
  text.reserve(size);
  // The slice texts are empty until TakeIndex has stored them, so before that the result is empty
  // too.
  for (const ReportSlice& slice : slices) text += slice.text;
  return text;
}

QString SlicedReport::WholePage() const {
  std::string codePage;
  const bool utf8 = DeclaresUtf8(QByteArrayView(page).first(bodyBegin), codePage);
  return DecodePage(page, utf8, codePage);  // as the page file holds it
}

}  // namespace kelvano::shell

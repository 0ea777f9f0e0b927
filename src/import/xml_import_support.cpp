/*
 * Turns text from XML records into numbers and times, and wraps a whole import so that its
 * failures come back as diagnostics. A bad value throws TImportError; thrown inside the record
 * handler, it ends the parsing, gets the parser's line if it has none, and arrives in
 * RunXmlImport. There it becomes an incomplete-read diagnostic with the count of points in `data`,
 * which keeps what was appended before.
 */
#include "import/xml_import_support.h"

#include <charconv>
#include <cmath>
#include <optional>

#include "infra/text_utils.h"

namespace kelvano {

namespace {

// "<what> "<text>" <why>": a value of the file that cannot be read, the text as its value.
[[noreturn]] void ThrowBadValue(std::string_view what, std::string_view text,
                                std::string_view why) {
  TDiagnostic d = ErrorDiagnostic(diagnostic_key::kBadValue, std::string(what) + " \"" +
                                                                  std::string(text) + "\" " +
                                                                  std::string(why));
  d.value = std::string(text);
  throw TImportError(std::move(d));
}

}  // namespace

namespace {

// The number of the text, or none.
std::optional<double> NumberOf(std::string_view text) {
  constexpr std::string_view kSpace = " \t\r\n";
  std::string_view t = text;
  const std::size_t first = t.find_first_not_of(kSpace);
  // White space alone counts as empty text. Returning here also ensures that t has a first
  // character for the test of the sign below.
  if (first == std::string_view::npos) return 0.0;
  t = t.substr(first, t.find_last_not_of(kSpace) - first + 1);
  // "," as the decimal point: read from a copy with "." in its place.
  std::string withPoint;
  // "12,5" reads as 12.5, but "1.234,5" becomes "1.234.5" and is refused at its second point, so
  // separators of thousands are not accepted. The copy is declared outside this block because t
  // goes on pointing into it.
  if (t.find(',') != std::string_view::npos) {
    withPoint.assign(t);
    for (char& c : withPoint) {
      if (c == ',') c = '.';
    }
    t = withPoint;
  }
  const char* begin = t.data();
  const char* last = t.data() + t.size();
  // from_chars takes a minus sign but no plus sign.
  if (*begin == '+') ++begin;
  double value = 0;
  const auto [ptr, err] = std::from_chars(begin, last, value);
  // The whole text must be used, so "12 m" is refused. from_chars accepts "inf" and "nan", hence
  // the test for a finite value; "1e999" fails as out of range.
  if (err != std::errc() || ptr != last || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

double ReadNumber(std::string_view text, std::string_view what) {
  const std::optional<double> value = NumberOf(text);
  if (!value) ThrowBadValue(what, text, "is not a number");
  return *value;
}

double ReadNumber(std::string_view text, std::string_view whatStart, std::string_view whatEnd) {
  const std::optional<double> value = NumberOf(text);
  if (!value) ThrowBadValue(std::string(whatStart) + std::string(whatEnd), text, "is not a number");
  return *value;
}

TDateTime ReadIsoTime(std::string_view text, std::string_view whatStart, std::string_view whatEnd) {
  try {
    const double t = ParseIso8601(text);
    if (std::isfinite(t)) return t;
  } catch (const std::exception&) {
    // reported below
  }
  // Kept outside the try, so that a failed parse and a result that is not finite both end in this
  // one error, which the catch above cannot swallow.
  ThrowBadValue(std::string(whatStart) + std::string(whatEnd), text, "is not an ISO 8601 date-time");
}

TDateTime ReadIsoTime(std::string_view text, std::string_view what) {
  try {
    const double t = ParseIso8601(text);
    if (std::isfinite(t)) return t;
  } catch (const std::exception&) {
    // reported below
  }
  ThrowBadValue(what, text, "is not an ISO 8601 date-time");
}

namespace {

// "<path>: the file could not be read completely: <problem>; <n> points read before it", at
// the line and the value of the problem when it has them.
TDiagnostic IncompleteRead(const std::string& path, const std::string& problem,
                           std::size_t count, long long line = 0, std::string value = {}) {
  TDiagnostic d = FileErrorDiagnostic(
      path, 0, diagnostic_key::kIncompleteRead,
      "the file could not be read completely: " + problem + "; " + std::to_string(count) +
          (count == 1 ? " point" : " points") + " read before it");
  // Set after the text is built, so these fill the fields of the diagnostic without changing its
  // message.
  d.line = line;
  d.value = std::move(value);
  return d;
}

}  // namespace

TImportResult RunXmlImport(const std::string& path, TMeasData& data, TXmlRecordHandler& reader,
                           const std::function<void()>& finish, TXmlFileReading reading) {
  TImportResult result;
  try {
    const TXmlReadOutcome file = ReadXmlRecords(path, reader, reading);
    // Runs after a parse problem too, as the records closed before it were delivered whole. The
    // points are counted afterwards, so any that this step adds are included.
    finish();
    if (!file.parseProblem.empty()) {
      TDiagnostic incomplete =
          IncompleteRead(path, file.parseProblem, data.MeasPointList.size(), file.parseLine);
      // The notice on the encoding joins the same diagnostic, so a run reports at most one.
      if (!file.notice.empty()) incomplete.text += "; " + file.notice;
      result.diagnostics.push_back(std::move(incomplete));
    } else if (!file.notice.empty()) {
      TDiagnostic notice;
      notice.severity = TSeverity::Notice;
      notice.file = path;
      notice.key = std::string(diagnostic_key::kReadNotice);
      notice.text = path + ": " + file.notice;
      result.diagnostics.push_back(std::move(notice));
    }
  } catch (const TDiagnosticError& e) {
    // This handler must stand before the general one, which would drop the line and the value.
    result.diagnostics.push_back(IncompleteRead(path, e.what(), data.MeasPointList.size(),
                                                e.diagnostic().line, e.diagnostic().value));
  } catch (const std::exception& e) {
    result.diagnostics.push_back(IncompleteRead(path, e.what(), data.MeasPointList.size()));
  }
  return result;
}

}  // namespace kelvano

#include "import/text_import_support.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

#include "geodesy/grid_conversions.h"
#include "geodesy/projections_manager.h"
#include "infra/dms.h"
#include "infra/plausible_values.h"
#include "infra/text_file.h"

namespace kelvano {

namespace {

[[noreturn]] void ThrowFileError(const std::string& path, const std::string& what) {
  throw TDiagnosticError(FileErrorDiagnostic(path, 0, diagnostic_key::kFileNotRead, what));
}

}  // namespace

TTextLines LoadImportText(const std::string& path, bool bomSelectsEncoding) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    ThrowFileError(path, fs::exists(path, ec) ? "not a file" : "the file does not exist");
  }
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec) ThrowFileError(path, "the file cannot be read (" + ec.message() + ")");
  if (size > kMaxTextImportFileBytes) {
    ThrowFileError(path, "the file is too large (" + std::to_string(size / (1024 * 1024)) +
                             " MB; at most " +
                             std::to_string(kMaxTextImportFileBytes / (1024 * 1024)) +
                             " MB are read)");
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) ThrowFileError(path, "the file cannot be opened");
  std::string bytes;
  if (!ReadStreamBytes(in, static_cast<std::size_t>(size), bytes)) {
    ThrowFileError(path, "the file cannot be read completely");
  }

  // Damaged UTF-8 after a UTF-8 mark is already replaced.
  TTextLines lines = TTextLines::FromText(bomSelectsEncoding
                                              ? DecodeTextInPlace(std::move(bytes)).text
                                              : DecodeUnmarkedText(std::move(bytes)).text);
  // Survey text files never hold NUL characters; a file that does is binary (or UTF-16
  // without its byte-order mark) and would only give meaningless points.
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find('\0') != std::string_view::npos) {
      ThrowLineError(path, i + 1, "binary content: this is not a text file");
    }
  }
  return lines;
}

StringList LoadImportTextLines(const std::string& path, bool bomSelectsEncoding) {
  return LoadImportText(path, bomSelectsEncoding).ToStrings();
}

void ThrowLineError(const std::string& path, std::size_t lineNumber, const std::string& what,
                    std::string value) {
  throw TDiagnosticError(FileErrorDiagnostic(path, static_cast<long long>(lineNumber),
                                             diagnostic_key::kBadValue, what, std::move(value)));
}

int ReadWholeNumber(std::string_view text) {
  std::string t = Trim(text);
  std::size_t p = 0;
  bool negative = false;
  if (p < t.size() && (t[p] == '+' || t[p] == '-')) {
    negative = t[p] == '-';
    ++p;
  }
  if (p == t.size()) return 0;
  long long value = 0;
  for (; p < t.size(); ++p) {
    if (t[p] < '0' || t[p] > '9') return 0;
    value = value * 10 + (t[p] - '0');
    if (value > 2147483648LL) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(value);
}

int RoundHalfEven(double value, int fallback) {
  if (!std::isfinite(value)) return fallback;
  const double r = std::nearbyint(value);  // the default rounding mode: halves to even
  if (r < std::numeric_limits<int>::min() || r > std::numeric_limits<int>::max()) {
    return fallback;
  }
  return static_cast<int>(r);
}

double ReadPackedAngle(std::string_view text, const std::string& path, std::size_t lineNumber,
                       std::string_view shown) {
  if (shown.empty()) shown = text;
  double degrees = 0;
  try {
    degrees = ParseDms(text);
  } catch (const std::invalid_argument&) {
    ThrowLineError(path, lineNumber,
                   "'" + std::string(shown) + "' is not an angle (minutes and seconds must be "
                   "two digits each)",
                   std::string(shown));
  }
  if (!std::isfinite(degrees) || std::fabs(degrees) > kMaxAngleDegrees) {
    ThrowLineError(path, lineNumber, "'" + std::string(shown) + "' is not an angle",
                   std::string(shown));
  }
  return degrees;
}

std::string RecognizeGridSystem(double x, double y) { return GetProjectionNameByNE(x, y); }

void RecognizeGridSystemOnce(TGridSystemSearch& search, double x, double y,
                             TCoordinateSystems& systems) {
  if (search.Made() || !(x > 10000 && y > 10000)) return;
  search.Record(RecognizeGridSystem(x, y));
  if (search.Found()) systems.SetInputSystem(search.Name(), false);
}

double MeasuredLength(std::string_view text, double value, const std::string& path,
                      std::size_t lineNumber, std::string_view what, TMeasData& data) {
  if (PlausibleValueText(text, TQuantity::Length) && PlausibleValue(value, TQuantity::Length))
    return value;
  if (data.ImplausibleValues.size() < kImplausibleValuesNamed)
    data.ImplausibleValues.push_back(
        ImplausibleValueDiagnostic(path, static_cast<long long>(lineNumber), what, text));
  ++data.ImplausibleValueCount;
  return std::numeric_limits<double>::quiet_NaN();
}

}  // namespace kelvano

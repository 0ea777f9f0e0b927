#include "import/text_import_support.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>

#include "geodesy/grid_conversions.h"
#include "geodesy/projections_manager.h"
#include "infra/byte_scan.h"
#include "infra/dms.h"
#include "infra/plausible_values.h"
#include "infra/text_file.h"

namespace kelvano {

namespace {

[[noreturn]] void ThrowFileError(const std::string& path, const std::string& what) {
  throw TDiagnosticError(FileErrorDiagnostic(path, 0, diagnostic_key::kFileNotRead, what));
}

// The size of the file; a missing, odd or too large file throws, naming it.
std::uintmax_t CheckedImportFileSize(const std::string& path) {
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
  return size;
}

constexpr std::size_t kImportBlockBytes = std::size_t{1} << 20;

// Whether the bytes of the file in `in` read as they stand: well-formed UTF-8 (plain ASCII
// is) without NUL bytes, after a UTF-8 byte-order mark when bomSelectsEncoding (`skip`
// becomes its length). A UTF-16 mark, other bytes or a failed read: false.
bool ReadsAsItStands(std::istream& in, bool bomSelectsEncoding, std::size_t& skip) {
  skip = 0;
  std::string block(kImportBlockBytes + 4, '\0');
  std::size_t carried = 0;  // the start of a sequence cut by the end of the block before
  bool first = true;
  while (true) {
    in.read(block.data() + carried, static_cast<std::streamsize>(kImportBlockBytes));
    if (in.bad()) return false;
    const std::size_t read = static_cast<std::size_t>(in.gcount());
    std::string_view bytes(block.data(), carried + read);
    if (first) {
      first = false;
      if (bomSelectsEncoding) {
        if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) return false;
        if (bytes.starts_with("\xEF\xBB\xBF")) skip = 3;
      }
      bytes.remove_prefix(skip);
    }
    if (bytes.find('\0') != std::string_view::npos) return false;
    const std::size_t wellFormed = WellFormedUtf8Prefix(bytes);
    if (wellFormed == bytes.size()) {
      if (read == 0) return true;
      carried = 0;
      continue;
    }
    // Fewer than four bytes left may be a sequence the next block completes.
    if (read == 0 || bytes.size() - wellFormed >= 4) return false;
    carried = bytes.size() - wellFormed;
    std::memmove(block.data(), bytes.data() + wellFormed, carried);
  }
}

}  // namespace

TImportTextReader::TImportTextReader(const std::string& path, bool bomSelectsEncoding)
    : FPath(path) {
  CheckedImportFileSize(path);
  FIn.open(path, std::ios::binary);
  if (!FIn) ThrowFileError(path, "the file cannot be opened");
  std::size_t skip = 0;
  if (ReadsAsItStands(FIn, bomSelectsEncoding, skip)) {
    FIn.clear();
    if (FIn.seekg(static_cast<std::streamoff>(skip))) return;
  }
  // Another encoding or binary content: decoded (or refused) whole.
  FIn.close();
  FWhole = LoadImportText(path, bomSelectsEncoding);
  FWholeFile = true;
}

bool TImportTextReader::ReadBlock() {
  FBlock.resize(kImportBlockBytes);
  FIn.read(FBlock.data(), static_cast<std::streamsize>(FBlock.size()));
  if (FIn.bad()) ThrowFileError(FPath, "the file cannot be read completely");
  FBlock.resize(static_cast<std::size_t>(FIn.gcount()));
  FAt = 0;
  return !FBlock.empty();
}

bool TImportTextReader::Next(std::string_view& line) {
  if (FWholeFile) {
    if (FLineNumber >= FWhole.size()) return false;
    line = FWhole[FLineNumber++];
    return true;
  }
  // Lines end at CR, LF or CR LF, as TTextLines splits them; a final break adds no line.
  constexpr char kBreaks[] = {'\r', '\n'};
  FJoined.clear();
  bool joined = false;  // the line's start is in FJoined
  while (true) {
    if (FAt == FBlock.size()) {
      if (!ReadBlock()) {
        if (!joined) return false;
        line = FJoined;
        ++FLineNumber;
        CheckStillAsChecked(line);
        return true;
      }
      if (FLineFeedDue) {
        FLineFeedDue = false;
        if (FBlock[0] == '\n' && ++FAt == FBlock.size()) continue;
      }
    }
    const std::string_view rest = std::string_view(FBlock).substr(FAt);
    std::size_t end = std::string_view::npos;
    ForEachByteOf(rest, kBreaks, [&end](std::size_t at) {
      end = at;
      return true;
    });
    if (end == std::string_view::npos) {
      FJoined.append(rest);
      joined = true;
      FAt = FBlock.size();
      continue;
    }
    FAt += end + 1;
    if (rest[end] == '\r') {
      if (FAt < FBlock.size()) {
        if (FBlock[FAt] == '\n') ++FAt;
      } else {
        FLineFeedDue = true;
      }
    }
    ++FLineNumber;
    if (joined) {
      FJoined.append(rest.substr(0, end));
      line = FJoined;
    } else {
      line = rest.substr(0, end);
    }
    CheckStillAsChecked(line);
    return true;
  }
}

void TImportTextReader::CheckStillAsChecked(std::string_view line) const {
  // The file was found to be UTF-8 without NUL bytes before its first line was given; bytes
  // that are not mean it was changed since, and would travel on undecoded.
  if (WellFormedUtf8Prefix(line) == line.size() && line.find('\0') == std::string_view::npos)
    return;
  throw TDiagnosticError(FileErrorDiagnostic(FPath, static_cast<long long>(FLineNumber),
                                             diagnostic_key::kFileNotRead,
                                             "the file was changed while it was read"));
}

TTextLines LoadImportText(const std::string& path, bool bomSelectsEncoding) {
  const std::uintmax_t size = CheckedImportFileSize(path);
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
    // Tested after each digit, so value cannot overflow however long the text is. The limit is one
    // above the largest int to let -2147483648 through; the test after the sign refuses
    // +2147483648.
    if (value > 2147483648LL) return 0;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(value);
}

int RoundHalfEven(double value, int fallback) {
  // NaN must leave here, since both range comparisons below are false for it and the cast would be
  // undefined.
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

// Shared pieces of the readers of delimited text formats (Landstar/SurvX CSV, X-Pad RAW,
// Egstar DAT): safe loading of the file, the error that names file, line and value, whole
// numbers, rounding, packed angles and the projection database check.
#pragma once

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "geodesy/grid_conversions.h"
#include "import/meas_data.h"
#include "infra/diagnostic.h"
#include "infra/text_lines.h"
#include "infra/text_utils.h"

namespace kelvano {

// A file or conversion error of a text import: its diagnostic names the file and, where it
// applies, the line ("survey.csv: line 12: '2021-13-45 10:00' is not a date and time"), with
// the key diagnostic_key::kFileNotRead or kBadValue. It leaves the reader; the caller keeps
// what it showed before.
using TTextImportError = TDiagnosticError;

// Files above this size are refused rather than read into memory: the most a list of lines
// holds (infra/text_lines.h), as for the XML readers.
inline constexpr std::uintmax_t kMaxTextImportFileBytes = 4ull * 1024 * 1024 * 1024;

// Reads the file as UTF-8 lines (CR, LF or CR LF). With bomSelectsEncoding a byte-order mark
// selects UTF-8 or UTF-16; otherwise (and always without a mark) well-formed UTF-8 with
// characters beyond ASCII is read as UTF-8 and anything else in the ANSI code page.
// Sequences that are not UTF-8 after a UTF-8 mark become U+FFFD. Throws TTextImportError for
// a missing, unreadable or too large file, and for binary content (NUL bytes).
StringList LoadImportTextLines(const std::string& path, bool bomSelectsEncoding);
// The same lines as views into one buffer, for large files.
TTextLines LoadImportText(const std::string& path, bool bomSelectsEncoding);

// The lines of a text file for an import, one at a time, as LoadImportText splits and decodes
// them. A file that is UTF-8 (or plain ASCII) throughout, without NUL bytes, is read in blocks
// and never held whole; any other one is loaded whole by LoadImportText (which throws for
// binary content). The file is only read, so it may change meanwhile without harm: what was
// read is what the lines are. Throws TTextImportError as LoadImportText does.
class TImportTextReader {
 public:
  TImportTextReader(const std::string& path, bool bomSelectsEncoding);
  TImportTextReader(const TImportTextReader&) = delete;
  TImportTextReader& operator=(const TImportTextReader&) = delete;

  // The next line into `line` (valid until the next call); false after the last one.
  bool Next(std::string_view& line);
  // The number of the line Next gave last, from 1.
  std::size_t LineNumber() const { return FLineNumber; }

 private:
  // Reads the next block into FBlock; false at the end of the file.
  bool ReadBlock();
  // Throws when a line read in blocks is no longer what the check of the file found.
  void CheckStillAsChecked(std::string_view line) const;

  std::string FPath;
  std::ifstream FIn;
  std::string FBlock;      // the block being split
  std::size_t FAt = 0;     // where the next line starts in it
  std::string FJoined;     // a line cut by the end of a block, joined from its pieces
  bool FLineFeedDue = false;  // the block before ended in CR: an LF starting this one is its
  TTextLines FWhole;       // the lines of a file loaded whole (FWholeFile)
  bool FWholeFile = false;
  std::size_t FLineNumber = 0;
};

// Throws TTextImportError "<path>: line <lineNumber>: <what>" (key diagnostic_key::kBadValue;
// `value`, the text at fault, when there is one).
[[noreturn]] void ThrowLineError(const std::string& path, std::size_t lineNumber,
                                 const std::string& what, std::string value = {});

// A whole decimal number (blanks around and a sign allowed) that fits in 32 bits; 0 otherwise.
int ReadWholeNumber(std::string_view text);

// Rounds to the nearest whole number, halves to the even neighbour. Values that are not
// finite or lie outside the 32-bit range give `fallback`.
int RoundHalfEven(double value, int fallback);

// Decimal degrees of a packed angle (ParseDms). A minutes or seconds pair that is not two
// digits, or a result no angle can have (beyond 360 degrees, not finite), throws
// TTextImportError naming the file, the line and `shown` (the text as the file holds it;
// `text` itself when empty).
double ReadPackedAngle(std::string_view text, const std::string& path, std::size_t lineNumber,
                       std::string_view shown = {});

// A coordinate or height read from the field `text`: `value` when a measurement can have it,
// otherwise NaN (written as no value), noted in data.ImplausibleValues with the file, the
// line and `what` (the field's name).
double MeasuredLength(std::string_view text, double value, const std::string& path,
                      std::size_t lineNumber, std::string_view what, TMeasData& data);

// Angles beyond this many degrees are refused: they are damaged values, and writing them as
// packed angles would overflow.
inline constexpr double kMaxAngleDegrees = 360.0;

// The name of the system whose box holds the grid point, through the program's projection
// database (thread-safe); empty when none does.
std::string RecognizeGridSystem(double x, double y);

// The search for a file's grid system from its first grid point: not made yet, made without
// finding one (no later point is tried), or found by name.
class TGridSystemSearch {
 public:
  bool Made() const { return FMade; }
  bool Found() const { return !FName.empty(); }
  // The system's name; empty unless found.
  const std::string& Name() const { return FName; }
  // The zone the RW5 text names: the system, "*" when none was found, empty before the search.
  std::string ZoneText() const { return FMade && FName.empty() ? std::string("*") : FName; }
  void Record(std::string name) {
    FMade = true;
    FName = std::move(name);
  }

 private:
  bool FMade = false;
  std::string FName;
};

// Recognises the file's system from its first grid point (both coordinates above 10 km) and
// makes it the INPUT system of the reader's `systems`; `search` remembers the outcome, so a
// file is tried only once.
void RecognizeGridSystemOnce(TGridSystemSearch& search, double x, double y,
                             TCoordinateSystems& systems);

}  // namespace kelvano

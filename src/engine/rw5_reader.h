// The RW5 reader: walks RW5 lines once, joins continuation lines, applies the line
// rewrites, recognises the field software that wrote the file and hands each record,
// cut into its code, to DispatchRecord. Subclasses add handlers and engine-level rewrites.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "infra/plausible_values.h"
#include "infra/text_lines.h"
#include "infra/text_utils.h"

namespace kelvano {

// A point deleted by a "DP" record: name and index of that record's line.
struct dppt {
  std::string nr;
  int line = 0;
};

// The field software a line reveals (first match only).
enum class TCollectorKind { None, FieldGenius, SurvX, SurveyPro, SurveyToRaw, QuickGnss };
TCollectorKind DetectCollector(std::string_view line);

// The first bytes of a record's fields (each byte right after a comma): a key that none of
// them begins with is missing from the record (Rw5ValueView would give nothing) without a
// search of the line for it.
class TFieldStarts {
 public:
  explicit TFieldStarts(std::string_view line);
  bool MayHold(std::string_view key) const {
    if (key.empty()) return true;
    const auto byte = static_cast<unsigned char>(key[0]);
    return (FBits[byte / 64] >> (byte % 64) & 1) != 0;
  }

 private:
  std::uint64_t FBits[4] = {};
};

// Record code: the text before the first comma when it stands within the first five
// characters, otherwise the first two characters ("--" for comments); a view into `line`.
std::string_view Rw5RecordCode(std::string_view line);

// Whether an LA or LN value reads as a packed angle: minutes and seconds below 60.
bool IsPackedAngleText(std::string_view value);
// Whether every LA and LN value of the lines reads as a packed angle.
bool AllAnglesPacked(const TTextLines& lines);

// Whether the job dates of the lines ("DT" of JB records, "--DT" comments) are month-day-year:
// a first field above 12 says no, a second field above 12 says yes; when no date decides, the
// first GPS week and time ("GT" comments, GQ records) decide; otherwise no.
bool JobDatesMonthFirst(const TTextLines& lines);

// The comment and "--DT" rewrites (skipped for .Survey to .Raw files) and "GPS," -> "EP,",
// for lines longer than five characters. The base synthesis and "#" lines are not here.
std::string ApplyRw5CommentRewrites(std::string line, bool surveyToRaw);
std::string ApplyRw5GpsRewrite(std::string line);
// The same on a line where it stands.
void RewriteRw5CommentInPlace(std::string& line, bool surveyToRaw);
void RewriteRw5GpsInPlace(std::string& line);

class TRw5Reader {
 public:
  virtual ~TRw5Reader() = default;

  // Collector flags: false at the start of every run, set for the rest of it once seen.
  bool CollectorFieldGenius = false;
  bool CollectorSurveyPro = false;
  bool CollectorSurveyToRaw = false;
  bool CollectorSurvX = false;
  bool CollectorQuickGnss = false;

  std::vector<dppt> DeletedPoints;

  // Clears the collector flags, the deleted-point list and the reader position.
  void ResetReaderState();

  // Adds a dppt for every line beginning "DP,PN" (callers skip this for converted data).
  void BuildDeletedPointList(const TTextLines& lines);
  // The same for one line, the line of index `index` (for a pass that reads the lines for
  // more than this).
  void NoteDeletedPoints(std::string_view line, std::size_t index);
  // True when a "DP" record after line `line` deletes the point `nr`.
  bool IsDeletedLater(const std::string& nr, int line) const;

  // The main pass over `lines`, first to last. The list must outlive the call and stay
  // unchanged during it (handlers read other lines from it in place).
  void RunMainPass(const TTextLines& lines);

  // Value of the field `prefix` in `line` (empty when missing), with the elevation and
  // decimal-degree adjustments of the collectors. A coordinate, height, distance, angle,
  // latitude or longitude that no measurement can have (infra/plausible_values.h) is
  // missing too, and is noted in ImplausibleValues during the main pass.
  std::string Rw5Field(std::string_view line, std::string_view prefix) const;

  // A value Rw5Field read as missing because no measurement can have it: the line (from 1)
  // of the lines walked, the field's key and its text.
  struct TImplausibleValue {
    int line = 0;
    std::string key;
    std::string text;
  };
  static constexpr std::size_t kImplausibleValuesKept = kImplausibleValuesNamed;
  // The first of those met since ResetReaderState, and how many there were in all.
  const std::vector<TImplausibleValue>& ImplausibleValues() const { return FImplausible; }
  std::size_t ImplausibleValueCount() const { return FImplausibleCount; }
  // Whether LA and LN values are written in decimal degrees (Rw5Field turns them to packed).
  bool ReadsDecimalAngles() const {
    return CollectorFieldGenius || (CollectorSurvX && !SurvXPackedAngles);
  }
  // SurvX files hold decimal degrees, except those whose every LA and LN value reads as a
  // packed angle (as SurvX 4 writes them); decided once the collector is known.
  bool SurvXPackedAngles = false;
  // SurvX job dates are day-month-year, except in files whose dates show month-day-year.
  bool SurvXDatesMonthFirst = false;

  // Reader position, valid during the main pass (handlers read these).
  int LineIndex() const { return FIndex; }
  std::string_view PreviousLine() const { return FPrevious; }  // after its rewrites
  std::string_view NextLine() const;  // as stored; empty at the end
  const TTextLines* Lines() const { return FLines; }
  // Index of the line after the one being processed (past its continuation line).
  int NextLineIndex() const { return FNextIndex; }
  // Makes the pass step over the next line (and its continuation line), as a handler does
  // with a line it has consumed itself.
  void SkipNextLine();

 protected:
  // A line that begins "GPS," may first produce a base record; when this returns one,
  // it is handled in place of the GPS line, and the GPS line is read again next.
  virtual std::optional<std::string> SynthesizeBaseRecord(const std::string& gpsLine) {
    return std::nullopt;
  }
  // A line that begins "#" may be rewritten (into a stored point); returns the new line.
  virtual std::string RewriteHashLine(const std::string& line) { return line; }
  // Statistics comments of FieldGenius, SurvX and QuickGNSS files, read from every line.
  // A returned line is dispatched (and kept as the previous line) in place of this one.
  virtual std::optional<std::string> ReadCollectorStatistics(const std::string& line) {
    return std::nullopt;
  }
  // One line of at least four characters, after rewrites and joining.
  virtual void DispatchRecord(std::string_view code, const std::string& line) = 0;
  // Called every kProgressStep lines of the main pass and at its end.
  virtual void PassProgress(std::size_t done, std::size_t total) {}
  static constexpr std::size_t kProgressStep = 4096;

 private:
  // Returns the line that replaced `line`, if any.
  std::optional<std::string> ProcessLine(const std::string& line);
  // Takes the line just handled (leaving `line` with the buffer of the one before).
  void KeepAsPrevious(std::string& line);
  void NoteCollector(std::string_view line);

  // The last line of a DP record of each name in DeletedPoints, built again after the list
  // is built or reset, or has another size, so that a point is looked up at once.
  mutable std::unordered_map<std::string, int> FLastDeletion;
  mutable std::size_t FLastDeletionOf = static_cast<std::size_t>(-1);  // the size it was built at
  // Notes a value Rw5Field read as missing, once for each line and key.
  void NoteImplausible(std::string_view line, std::string_view key, std::string_view text) const;
  mutable std::vector<TImplausibleValue> FImplausible;
  mutable std::size_t FImplausibleCount = 0;
  mutable int FImplausibleLine = 0;                  // the line of the keys below
  mutable std::vector<std::string> FImplausibleKeys;  // noted on that line

  const TTextLines* FLines = nullptr;
  int FIndex = -1;      // index of the line being processed
  int FNextIndex = -1;  // index of the line after it (past a continuation line)
  std::string FPrevious;
};

}  // namespace kelvano

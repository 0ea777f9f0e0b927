#include "engine/rw5_reader.h"

#include "engine/pending_observation.h"
#include "infra/byte_scan.h"
#include "infra/dms.h"
#include "infra/plausible_values.h"

namespace kelvano {

namespace {

// The letters a mark of the field software other than SurvX's can begin with, as it is looked
// for: "FieldGenius", "wersja programu: 4.", ".Survey to .Raw " (from its "y"), "QuickGNSS".
constexpr char kMarkLetters[] = {'F', 'w', 'y', 'Q'};

}  // namespace

TCollectorKind DetectCollector(std::string_view line) {
  bool fieldGenius = false, surveyPro = false, surveyToRaw = false, quickGnss = false;
  ForEachByteOf(line, kMarkLetters, [&](std::size_t at) {
    const std::string_view rest = line.substr(at);
    switch (line[at]) {
      case 'F': fieldGenius = fieldGenius || StartsWith(rest, "FieldGenius"); break;
      case 'w': surveyPro = surveyPro || StartsWith(rest, "wersja programu: 4."); break;
      case 'y':
        // ".Survey to .Raw " seen from its "y".
        surveyToRaw =
            surveyToRaw || (at >= 6 && StartsWith(line.substr(at - 6), ".Survey to .Raw "));
        break;
      case 'Q': quickGnss = quickGnss || StartsWith(rest, "QuickGNSS"); break;
    }
    return fieldGenius;  // it comes first whatever else the line holds
  });
  if (fieldGenius) return TCollectorKind::FieldGenius;
  if (StartsWith(line, "--SurvX") || StartsWith(line, "--SurPad")) return TCollectorKind::SurvX;
  if (surveyPro) return TCollectorKind::SurveyPro;
  if (surveyToRaw) return TCollectorKind::SurveyToRaw;
  if (quickGnss) return TCollectorKind::QuickGnss;
  return TCollectorKind::None;
}

TFieldStarts::TFieldStarts(std::string_view line) {
  constexpr char kComma[] = {','};
  ForEachByteOf(line, kComma, [this, line](std::size_t comma) {
    if (comma + 1 < line.size()) {
      const auto byte = static_cast<unsigned char>(line[comma + 1]);
      FBits[byte / 64] |= std::uint64_t{1} << (byte % 64);
    }
    return false;
  });
}

bool IsPackedAngleText(std::string_view value) {
  const std::size_t dot = value.find('.');
  if (dot == std::string_view::npos) return true;
  std::string digits(value.substr(dot + 1, 4));
  digits.resize(4, '0');
  for (const char c : digits)
    if (c < '0' || c > '9') return false;
  return digits[0] < '6' && digits[2] < '6';
}

bool AllAnglesPacked(const TTextLines& lines) {
  for (const std::string_view line : lines)
    for (const std::string_view prefix : {"LA", "LN"}) {
      const std::string value = GetRw5Value(line, prefix);
      if (!value.empty() && !IsPackedAngleText(value)) return false;
    }
  return true;
}

bool JobDatesMonthFirst(const TTextLines& lines) {
  std::string first, second;  // of the first date that does not decide
  std::string gpsDate;        // day-month-year of the first GPS time
  for (const std::string_view line : lines) {
    std::string date;
    if (StartsWith(line, "--DT"))
      date = line.substr(4);
    else if (StartsWith(line, "JB,") || StartsWith(line, "JOB,"))
      date = GetRw5Value(line, "DT");
    if (!date.empty()) {
      const std::string parts = ReplaceAll(date, "-", " ");
      const std::string f1 = GetField(parts, 0, 1), f2 = GetField(parts, 0, 2);
      if (StrToFloatLenient(f1) > 12) return false;
      if (StrToFloatLenient(f2) > 12) return true;
      if (first.empty()) first = f1, second = f2;
    }
    if (gpsDate.empty()) {
      const bool gt = StartsWith(line, "--GT,") || StartsWith(line, "GT,");
      const bool gq = StartsWith(line, "GQ,");
      const std::string week = GetRw5Value(line, gt ? "EW" : "WE");
      if ((gt || gq) && !week.empty()) {
        const double seconds = gt ? StrToFloatLenient(GetRw5Value(line, "ET")) / 1000.0
                                  : StrToFloatLenient(GetRw5Value(line, "ES"));
        gpsDate = DateText(GpsTimeToLocal(StrToFloatLenient(week), seconds));
      }
    }
  }
  if (first.empty() || gpsDate.size() < 5) return false;
  const double day = StrToFloatLenient(gpsDate.substr(0, 2));
  const double month = StrToFloatLenient(gpsDate.substr(3, 2));
  return StrToFloatLenient(first) == month && StrToFloatLenient(second) == day &&
         month != day;
}

std::string_view Rw5RecordCode(std::string_view line) {
  // Five bytes at most: looked at one by one.
  const std::size_t head = line.size() < 5 ? line.size() : 5;
  for (std::size_t at = 0; at < head; ++at)
    if (line[at] == ',') return line.substr(0, at);
  return line.substr(0, 2);
}

std::string ApplyRw5CommentRewrites(std::string line, bool surveyToRaw) {
  RewriteRw5CommentInPlace(line, surveyToRaw);
  return line;
}

std::string ApplyRw5GpsRewrite(std::string line) {
  RewriteRw5GpsInPlace(line);
  return line;
}

void RewriteRw5CommentInPlace(std::string& line, bool surveyToRaw) {
  if (line.size() <= 5 || surveyToRaw) return;
  // Collectors comment out records they keep for reference ("--GS,PN7,..."): read them.
  if (StartsWith(line, "--") && line[4] == ',') line.erase(0, 2);
  // A date comment stands for the job date of what follows.
  if (StartsWith(line, "--DT")) line.replace(0, 4, "JB,DT");
}

void RewriteRw5GpsInPlace(std::string& line) {
  if (line.size() <= 5 || !StartsWith(line, "GPS,")) return;
  line.replace(0, 3, "EP");
}

void TRw5Reader::ResetReaderState() {
  CollectorFieldGenius = false;
  CollectorSurveyPro = false;
  CollectorSurveyToRaw = false;
  CollectorSurvX = false;
  SurvXPackedAngles = false;
  SurvXDatesMonthFirst = false;
  CollectorQuickGnss = false;
  DeletedPoints.clear();
  FLastDeletionOf = static_cast<std::size_t>(-1);
  FImplausible.clear();
  FImplausibleCount = 0;
  FImplausibleLine = 0;
  FImplausibleKeys.clear();
  FLines = nullptr;
  FIndex = -1;
  FNextIndex = -1;
  FPrevious.clear();
}

void TRw5Reader::BuildDeletedPointList(const TTextLines& lines) {
  FLastDeletionOf = static_cast<std::size_t>(-1);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i % kProgressStep == 0) lines.ReleaseBefore(i);
    NoteDeletedPoints(lines[i], i);
  }
  lines.ReleaseBefore(lines.size());
}

void TRw5Reader::NoteDeletedPoints(std::string_view line, std::size_t index) {
  if (StartsWith(line, "DP,PN"))
    DeletedPoints.push_back({std::string(line.substr(5)), static_cast<int>(index)});
  // "--Deleted Point ID(s): 5201, 5202 from the coordinate file on ...": a list of names.
  constexpr std::string_view kDeletedIds = "--Deleted Point ID(s):";
  if (StartsWith(line, kDeletedIds)) {
    const std::string_view ids = line.substr(kDeletedIds.size());
    const std::string list = ReplaceAll(SplitAt(ids, " from ").before, ",", " ");
    for (const std::string& name : SplitToList(list, " ", false))
      if (!name.empty()) DeletedPoints.push_back({name, static_cast<int>(index)});
  }
}

bool TRw5Reader::IsDeletedLater(const std::string& nr, int line) const {
  if (DeletedPoints.empty()) return false;
  if (FLastDeletionOf != DeletedPoints.size()) {
    FLastDeletion.clear();
    for (const dppt& d : DeletedPoints) {
      const auto [at, added] = FLastDeletion.emplace(d.nr, d.line);
      if (!added && at->second < d.line) at->second = d.line;
    }
    FLastDeletionOf = DeletedPoints.size();
  }
  const auto found = FLastDeletion.find(nr);
  return found != FLastDeletion.end() && line < found->second;
}

std::string_view TRw5Reader::NextLine() const {
  if (!FLines || FNextIndex < 0 || FNextIndex >= static_cast<int>(FLines->size())) return {};
  return (*FLines)[static_cast<std::size_t>(FNextIndex)];
}

void TRw5Reader::NoteCollector(std::string_view line) {
  switch (DetectCollector(line)) {
    case TCollectorKind::FieldGenius: CollectorFieldGenius = true; break;
    case TCollectorKind::SurvX:
      if (!CollectorSurvX && FLines) {
        SurvXPackedAngles = AllAnglesPacked(*FLines);
        SurvXDatesMonthFirst = JobDatesMonthFirst(*FLines);
      }
      CollectorSurvX = true;
      break;
    case TCollectorKind::SurveyPro: CollectorSurveyPro = true; break;
    case TCollectorKind::SurveyToRaw: CollectorSurveyToRaw = true; break;
    case TCollectorKind::QuickGnss: CollectorQuickGnss = true; break;
    case TCollectorKind::None: break;
  }
}

std::optional<std::string> TRw5Reader::ProcessLine(const std::string& line) {
  NoteCollector(line);
  std::optional<std::string> replaced;
  if (CollectorFieldGenius || CollectorSurvX || CollectorQuickGnss)
    replaced = ReadCollectorStatistics(line);
  const std::string& text = replaced ? *replaced : line;
  if (text.size() >= 4) DispatchRecord(Rw5RecordCode(text), text);
  return replaced;
}

void TRw5Reader::SkipNextLine() {
  if (!FLines || FNextIndex < 0) return;
  const int count = static_cast<int>(FLines->size());
  if (FNextIndex >= count) return;
  ++FNextIndex;
  if (FNextIndex < count && StartsWith((*FLines)[static_cast<std::size_t>(FNextIndex)], ","))
    ++FNextIndex;
}

void TRw5Reader::KeepAsPrevious(std::string& line) { FPrevious.swap(line); }

void TRw5Reader::RunMainPass(const TTextLines& lines) {
  FLines = &lines;
  FPrevious.clear();
  const std::size_t count = lines.size();
  // The GPS line whose base record was just handled: read it again, without a new base.
  std::size_t baseBuiltFor = count;
  std::size_t i = 0;
  std::size_t nextProgress = kProgressStep;
  // The line being handled, as handlers take it. It trades buffers with the previous line,
  // so the pass allocates only while lines grow longer than any before.
  std::string work;
  while (i < count) {
    if (i >= nextProgress) {
      PassProgress(i, count);
      nextProgress = i + kProgressStep;
      // The line before the one handled may still be read; those before it are done.
      if (i > 0) lines.ReleaseBefore(i - 1);
    }
    FIndex = static_cast<int>(i);
    work.assign(lines[i]);
    std::size_t next = i + 1;
    // One continuation line at most; a second one is read as a line of its own.
    if (next < count && StartsWith(lines[next], ",")) {
      work.append(lines[next]);
      ++next;
    }
    FNextIndex = static_cast<int>(next);

    if (work.size() > 5 &&
        (StartsWith(work, "--") || StartsWith(work, "GPS,") || StartsWith(work, "#"))) {
      RewriteRw5CommentInPlace(work, CollectorSurveyToRaw);
      if (StartsWith(work, "GPS,")) {
        if (baseBuiltFor != i) {
          if (std::optional<std::string> base = SynthesizeBaseRecord(work)) {
            baseBuiltFor = i;
            if (std::optional<std::string> replaced = ProcessLine(*base)) base = replaced;
            KeepAsPrevious(*base);
            continue;  // same i: the GPS line follows its base
          }
        }
        RewriteRw5GpsInPlace(work);
      } else if (StartsWith(work, "#")) {
        work = RewriteHashLine(work);
      }
    }
    if (std::optional<std::string> replaced = ProcessLine(work)) work = std::move(*replaced);
    KeepAsPrevious(work);
    // A handler may have consumed the next line as well.
    i = static_cast<std::size_t>(FNextIndex);
  }
  FIndex = -1;
  FNextIndex = -1;
  lines.ReleaseBefore(count);
  PassProgress(count, count);
}

void TRw5Reader::NoteImplausible(std::string_view line, std::string_view key,
                                 std::string_view text) const {
  if (FIndex < 0) return;  // outside the main pass: no line to name
  // Handlers read the line being processed, and some the one after it.
  const std::string_view next = NextLine();
  const int lineNumber =
      (!next.empty() && line.data() == next.data() ? FNextIndex : FIndex) + 1;
  if (lineNumber != FImplausibleLine) {
    FImplausibleLine = lineNumber;
    FImplausibleKeys.clear();
  }
  for (const std::string& noted : FImplausibleKeys)
    if (noted == key) return;
  FImplausibleKeys.emplace_back(key);
  ++FImplausibleCount;
  if (FImplausible.size() < kImplausibleValuesKept)
    FImplausible.push_back({lineNumber, std::string(key), std::string(text.substr(0, 64))});
}

std::string TRw5Reader::Rw5Field(std::string_view line, std::string_view prefix) const {
  std::string value = GetRw5Value(line, prefix);
  if (!value.empty()) {
    if (const std::optional<TQuantity> quantity = Rw5FieldQuantity(prefix);
        quantity && !PlausibleValueText(value, *quantity)) {
      NoteImplausible(line, prefix, value);
      return {};
    }
  }
  if (prefix == "EL") {
    // Collectors write -9999 and the like for "no elevation".
    if (!value.empty() && StrToFloatLenient(value) < -999.0) value = "0.00";
  } else if (ReadsDecimalAngles() && !value.empty()) {
    // These collectors write decimal degrees where RW5 has packed angles.
    if (prefix == "LN") {
      value = FormatDms(StrToFloatLenient(value));
    } else if (prefix == "LA") {
      const double lat = StrToFloatLenient(value);
      if (lat > 0) value = FormatDms(lat);
    }
  }
  return value;
}

}  // namespace kelvano

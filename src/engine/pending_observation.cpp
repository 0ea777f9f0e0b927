#include "engine/pending_observation.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <stdexcept>
#include <utility>

#include "infra/byte_scan.h"
#include "infra/gps_time.h"
#include "infra/time_zone.h"

namespace kelvano {

namespace {

// What a byte is to FirstWord: part of a word, a separator, or a byte only GetField reads.
enum class TWordByte : unsigned char { Word, Separator, Special };
constexpr std::array<TWordByte, 256> kWordBytes = [] {
  std::array<TWordByte, 256> kinds{};
  for (std::size_t c = 0; c <= 30; ++c) kinds[c] = TWordByte::Separator;
  kinds['|'] = kinds[' '] = TWordByte::Separator;
  kinds['"'] = TWordByte::Special;
  for (std::size_t c = 0x80; c < kinds.size(); ++c) kinds[c] = TWordByte::Special;
  return kinds;
}();

// The first blank-separated word of a text, as GetField(text, 0, 1) finds it: read in place
// when the text up to its end is plain ASCII without quotes.
std::string FirstWord(std::string_view text) {
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    switch (kWordBytes[static_cast<unsigned char>(text[i])]) {
      case TWordByte::Word:
        continue;
      case TWordByte::Special:
        return GetField(text, 0, 1);
      case TWordByte::Separator:
        if (i > start) return std::string(text.substr(start, i - start));
        start = i + 1;
    }
  }
  return std::string(text.substr(start));
}

bool ParseWholeNumber(std::string_view text, long long& value) {
  if (text.empty()) return false;
  std::size_t i = 0;
  bool negative = false;
  if (text[0] == '-' || text[0] == '+') {
    negative = text[0] == '-';
    i = 1;
  }
  if (i >= text.size()) return false;
  long long v = 0;
  for (; i < text.size(); ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    if (v > 100000000000LL) return false;
    v = v * 10 + (text[i] - '0');
  }
  value = negative ? -v : v;
  return true;
}

// "hh:mm:ss" (anything from a "." on dropped) as a fraction of a day; false when not a time.
bool ParseTimeOfDay(std::string_view text, double& day) {
  const std::size_t dot = text.find('.');
  if (dot != std::string_view::npos) text = text.substr(0, dot);
  const std::string t = Trim(text);
  const StringList parts = SplitToList(t, ":", false);
  if (parts.size() != 3) return false;
  long long h, m, s;
  if (!ParseWholeNumber(parts[0], h) || !ParseWholeNumber(parts[1], m) ||
      !ParseWholeNumber(parts[2], s))
    return false;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 60) return false;
  day = (h * 3600.0 + m * 60.0 + s) / 86400.0;
  return true;
}

// A "dd-mm-yyyy" date, as the report keeps the job date.
bool DayMonthYear(std::string_view text, TDateTime& date) {
  long long day = 0, month = 0, year = 0;
  if (text.size() != 10 || text[2] != '-' || text[5] != '-' ||
      !ParseWholeNumber(text.substr(0, 2), day) || !ParseWholeNumber(text.substr(3, 2), month) ||
      !ParseWholeNumber(text.substr(6, 4), year))
    return false;
  return TryEncodeDate(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day),
                       date);
}

std::string TimeOfDayText(double day) {
  day -= std::floor(day);
  long long secs = std::llround(day * 86400.0) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", secs / 3600, (secs / 60) % 60, secs % 60);
  return buf;
}

}  // namespace

void TPendingObservation::Reset(const std::string& defaultElevMask) {
  *this = TPendingObservation();
  ElevMask = defaultElevMask;
}

void TPendingObservation::ClearAfterPoint() {
  ObsTime.clear();
  ObsLat.clear();
  ObsLon.clear();
  ObsHeight.clear();
  ObsSolution.clear();
  ObsPDOP.clear();
  ObsHDOP.clear();
  ObsVDOP.clear();
  ObsRMS2D.clear();
  ObsRMS1D.clear();
  ObsRMSN.clear();
  ObsRMSE.clear();
  ObsHP.clear();
  ObsVP.clear();
}

std::string SolutionFromGM(std::string_view gm) {
  long long code = 0;
  if (!ParseWholeNumber(Trim(gm), code)) return "Unk.";
  switch (code) {
    case 1: return "User";
    case 2: return "Auto";
    case 3: return "Float";
    case 4:
    case 10: return "Fix";
    case 5: return "Copied";
    case 6: return "Code";
    case 7: return "WASS";
    default: return "Unk.";
  }
}

void ApplyGMSolution(TPendingObservation& obs, std::string_view gm) {
  if (gm.empty() || obs.ObsSolution == "ARTK") return;
  const std::string solution = SolutionFromGM(gm);
  if (!obs.ObsSolution.empty() && solution != "Fix") return;
  obs.ObsSolution = solution;
}

std::string NormaliseSolution(std::string solution) {
  if (solution == "RTK X") solution = "RTK-X";
  if (solution == "StarFire Dual GNSS" || solution == "StarFire Dual") solution = "SFdual";
  if (solution == "RTK Fixed") solution = "Fix";
  // Controllers in Spanish name the same solutions in their language.
  static const std::pair<std::string_view, std::string_view> kSpanish[] = {
      {"FIJO", "Fix"},          {"FIJA", "Fix"},      {"RTK FIJO", "Fix"},
      {"FLOTANTE", "Float"},    {"RTK FLOTANTE", "Float"},
      {"AUTONOMO", "Auto"},     {"AUT\xC3\x93NOMO", "Auto"}, {"AUT\xC3\xB3NOMO", "Auto"}};
  for (const auto& [word, shortName] : kSpanish)
    if (SameTextAscii(solution, word)) return std::string(shortName);
  if (solution.find("FIXED") == std::string::npos) return solution;
  return ReplaceAll(solution, "FIXED", "Fix");
}

std::string RootSumSquares(std::string_view a, std::string_view b, int decimals) {
  const double x = StrToFloatLenient(a);
  const double y = StrToFloatLenient(b);
  return FormatFixed(decimals, std::sqrt(x * x + y * y));
}

void FillObservationGaps(TPendingObservation& obs) {
  if (obs.ObsPDOP.empty() && !obs.ObsHDOP.empty() && !obs.ObsVDOP.empty())
    obs.ObsPDOP = RootSumSquares(obs.ObsHDOP, obs.ObsVDOP, 3);
  if (obs.ObsRMS1D.empty()) obs.ObsRMS1D = obs.ObsVP;
  if (obs.ObsRMS2D.empty()) obs.ObsRMS2D = obs.ObsHP;
}

TDateTime GpsTimeToLocal(double week, double secondsOfWeek) {
  return UtcToLocal(GpsWeekSecondsToUtc(week, secondsOfWeek));
}

// Like every shown time, a GPS time loses its fraction of a second (as "TM" texts do);
// the date and the time come from the same millisecond, so they always agree.
std::string TimeText(TDateTime t) { return FormatTimeOfDay(t); }

std::string DateText(TDateTime t) { return FormatDayMonthYear(t); }

std::string LocalTimeTextToUtc(std::string_view localTime, std::string_view localDate) {
  double day = 0;
  if (!ParseTimeOfDay(localTime, day)) return "";
  TDateTime date = 0;
  const int offset = DayMonthYear(localDate, date) ? UtcOffsetMinutesAtLocal(date + day)
                                                   : CurrentUtcOffsetMinutes();
  return TimeOfDayText(day - offset / 1440.0);
}

std::string UtcTimeTextToLocal(std::string_view utcTime, TDateTime utcDate) {
  double day = 0;
  if (!ParseTimeOfDay(utcTime, day)) return "";
  const int offset = IsValidDateTime(utcDate) && utcDate != 0
                         ? UtcOffsetMinutesAt(std::floor(utcDate) + day)
                         : CurrentUtcOffsetMinutes();
  return TimeOfDayText(day + offset / 1440.0);
}

namespace {

// Whether the line holds " " + word, looked for from the word (blanks are in most lines).
bool HasWordAfterBlank(std::string_view line, std::string_view word) {
  for (std::size_t at = line.find(word, 1); at != std::string_view::npos; at = line.find(word, at + 1))
    if (line[at - 1] == ' ') return true;
  return false;
}

// Whether a line holds " Avg:".
bool HasAverageMark(std::string_view line) { return HasWordAfterBlank(line, "Avg:"); }

// The four-letter names whose "--NAME Avg:" some collectors write for the average.
bool IsAverageName(std::string_view name) {
  // Compared as numbers of four bytes each.
  const auto word = [](std::string_view text) {
    std::uint32_t value = 0;
    for (const char c : text) value = value << 8 | static_cast<unsigned char>(c);
    return value;
  };
  static const std::uint32_t kAverages[] = {word("HRMS"), word("VRMS"), word("ERMS"),
                                            word("NRMS"), word("HSDV"), word("VSDV"),
                                            word("HSIG"), word("VSIG"), word("PDOP")};
  if (name.size() != 4) return false;
  const std::uint32_t value = word(name);
  for (const std::uint32_t average : kAverages)
    if (value == average) return true;
  return false;
}

// Whether a comment's text (after its "--") begins with an average, "NAME Avg:".
constexpr std::size_t kAverageName = 4;
constexpr std::string_view kAverageMark = " Avg:";
bool StartsWithAverage(std::string_view text) {
  return text.size() >= kAverageName + kAverageMark.size() &&
         text.compare(kAverageName, kAverageMark.size(), kAverageMark) == 0 &&
         IsAverageName(text.substr(0, kAverageName));
}

// A line after a point as the statistics scan reads it: the averages of some collectors
// ("--HRMS Avg:") as plain keys, comment marks as field separators, and a comma with the
// blanks and commas after it as one comma. The result is `raw` itself when nothing changes,
// otherwise it is written into `buffer` after a leading "," (so `buffer` holds the line as a
// list of ",KEY" fields); no text is built per line once `buffer` has grown.
std::string_view NormaliseStatisticsLine(std::string_view raw, std::string& buffer) {
  if (raw.find("--") == std::string_view::npos && raw.find(", ") == std::string_view::npos &&
      raw.find(",,") == std::string_view::npos)
    return raw;
  // The usual comment, "--" and a text without "-" or ",", gives what the steps below give:
  // "NAME:" and the rest for "--NAME Avg:", else "," and the text without its leading blanks.
  if (raw.size() > 2 && raw[0] == '-' && raw[1] == '-') {
    const std::string_view text = raw.substr(2);
    const bool hasDash = text.find('-') != std::string_view::npos;
    const std::size_t comma = text.find(',');
    const bool average = StartsWithAverage(text);
    // So too a comment record ("--GT,PN5,...") whose commas each stand alone: "," and the text.
    if (!hasDash && !average && comma != std::string_view::npos && comma > 0 && text[0] != ' ' &&
        text.find(", ") == std::string_view::npos && text.find(",,") == std::string_view::npos) {
      buffer.assign(",,");
      buffer.append(text);
      return std::string_view(buffer).substr(1);
    }
    if (!hasDash && comma == std::string_view::npos) {
      if (average) {
        buffer.assign(1, ',');
        buffer.append(text.substr(0, kAverageName)).push_back(':');
        buffer.append(text.substr(kAverageName + kAverageMark.size()));
      } else {
        buffer.assign(",,");
        const std::size_t first = text.find_first_not_of(' ');
        if (first != std::string_view::npos) buffer.append(text.substr(first));
      }
      return std::string_view(buffer).substr(1);
    }
  }
  buffer.assign(1, ',');
  if (!HasAverageMark(raw)) {
    buffer.append(raw);
  } else {
    // "--HRMS Avg:" -> "HRMS:" (every name has four letters); only a "-" can start one.
    std::size_t copied = 0;
    for (std::size_t i = raw.find('-'); i != std::string_view::npos; i = raw.find('-', i)) {
      const std::string_view rest = raw.substr(i);
      const bool average = rest.size() >= 11 && rest[1] == '-' &&
                           rest.compare(6, 5, " Avg:") == 0 && IsAverageName(rest.substr(2, 4));
      if (!average) {
        ++i;
        continue;
      }
      buffer.append(raw.substr(copied, i - copied)).append(rest.substr(2, 4)).push_back(':');
      i += 11;
      copied = i;
    }
    buffer.append(raw.substr(copied));
  }
  // Then "--" -> "," and each run of commas and blanks after a comma dropped, in place. Runs
  // without a "-" or "," are moved whole.
  char* const text = buffer.data();
  const std::size_t size = buffer.size();
  // The next "-" and "," at or after a place; each is looked for once, as nothing at or after
  // `from` is written before it is read.
  const auto findFrom = [text, size](char c, std::size_t from) {
    const void* at = std::memchr(text + from, c, size - from);
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text) : size;
  };
  std::size_t nextDash = findFrom('-', 1);
  std::size_t nextComma = findFrom(',', 1);
  std::size_t to = 1;
  bool afterComma = false;
  for (std::size_t from = 1; from < size;) {
    if (!afterComma) {
      if (nextDash < from) nextDash = findFrom('-', from);
      if (nextComma < from) nextComma = findFrom(',', from);
      const std::size_t end = std::min(nextDash, nextComma);
      if (end > from) {
        std::memmove(text + to, text + from, end - from);
        to += end - from;
        from = end;
        if (from >= size) break;
      }
    }
    char c = text[from];
    if (c == '-' && from + 1 < size && text[from + 1] == '-') {
      c = ',';
      from += 2;
    } else {
      ++from;
    }
    if (afterComma && (c == ' ' || c == ',')) continue;
    text[to++] = c;
    afterComma = c == ',';
  }
  buffer.resize(to);
  return std::string_view(buffer).substr(1);
}

// The same line with a "," in front, as GetRw5Value reads the keys of its first field.
std::string_view StatisticsFields(std::string_view raw, std::string& buffer) {
  const std::string_view line = NormaliseStatisticsLine(raw, buffer);
  if (line.data() != raw.data()) return std::string_view(buffer);
  buffer.assign(1, ',');
  buffer.append(line);
  return std::string_view(buffer);
}

bool IsGpsStatisticsLine(std::string_view line) {
  return line[0] == 'G' && line[1] >= '0' && line[1] <= '3' && (line[2] == ',' || line[2] == ' ');
}

// Whether the third blank-or-comma-separated field of a "G0".."G3" line is a time and
// there are more than five fields; the time field then, and the second field (the date).
bool GpsStatisticsTime(std::string_view line, std::string_view& time, std::string_view& date) {
  std::size_t count = 0;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == ',')) ++i;
    if (i >= line.size()) break;
    const std::size_t begin = i;
    while (i < line.size() && line[i] != ' ' && line[i] != ',') ++i;
    if (++count == 2) date = line.substr(begin, i - begin);
    if (count == 3) time = line.substr(begin, i - begin);
  }
  return count > 5 && time.find(':') != std::string_view::npos;
}

bool GpsStatisticsTime(std::string_view line, std::string_view& time) {
  std::string_view date;
  return GpsStatisticsTime(line, time, date);
}

// The UTC date of a "G0".."G3" line ("yyyy-mm-dd"); 0 when it is none.
TDateTime GpsStatisticsDate(std::string_view date) {
  try {
    return date.size() == 10 ? ParseIso8601(date) : 0;
  } catch (const std::invalid_argument&) {
    return 0;
  }
}

constexpr std::string_view kStatisticsKeys[] = {"ERMS:", "NRMS:", "HRMS:", "HSDV:", "HSIG:",
                                                "CEP:",  "VRMS:", "VSDV:", "VSIG:", "SEP:",
                                                "PDOP:", "STATUS:", "SATS:", "TM"};
constexpr std::size_t kStatisticsKeyCount = std::size(kStatisticsKeys);
static_assert(kStatisticsKeyCount <= 16);

// For each first letter, the keys that begin with it (bit k for kStatisticsKeys[k]).
constexpr std::array<std::uint16_t, 256> kKeysByFirstLetter = [] {
  std::array<std::uint16_t, 256> keys{};
  for (std::size_t k = 0; k < kStatisticsKeyCount; ++k)
    keys[static_cast<unsigned char>(kStatisticsKeys[k][0])] |= static_cast<std::uint16_t>(1u << k);
  return keys;
}();

// The value of each statistics key in a line of ",KEY" fields, as Rw5ValueView finds it (the
// first "," + key, up to the next ","), read in one pass over the commas: no key is the start
// of another, so at most one key starts after each comma.
class TStatisticsValues {
 public:
  explicit TStatisticsValues(std::string_view fields) {
    for (std::size_t comma = fields.find(','); comma != std::string_view::npos;) {
      const std::size_t start = comma + 1;
      const std::size_t next = fields.find(',', start);
      const std::string_view rest = fields.substr(start);
      const std::uint16_t candidates =
          rest.empty() ? 0 : kKeysByFirstLetter[static_cast<unsigned char>(rest[0])];
      for (std::size_t k = 0; k < kStatisticsKeyCount && (candidates >> k) != 0; ++k) {
        const std::string_view key = kStatisticsKeys[k];
        if ((candidates >> k & 1) != 0 && !FFound[k] && rest.substr(0, key.size()) == key) {
          FFound[k] = true;
          const std::size_t valueStart = start + key.size();
          FValues[k] = next == std::string_view::npos
                           ? fields.substr(valueStart)
                           : fields.substr(valueStart, next - valueStart);
          break;
        }
      }
      comma = next;
    }
  }
  // A line of one field: its key (kStatisticsKeyCount for none) and the value after it.
  TStatisticsValues(std::size_t key, std::string_view value) {
    if (key < kStatisticsKeyCount) FValues[key] = value;
  }
  // The value of kStatisticsKeys[k]; empty when the key is not there.
  std::string_view operator[](std::size_t k) const { return FValues[k]; }

 private:
  std::string_view FValues[kStatisticsKeyCount];
  bool FFound[kStatisticsKeyCount] = {};
};

enum TStatisticsKey : std::size_t {
  kErms, kNrms, kHrms, kHsdv, kHsig, kCep, kVrms, kVsdv, kVsig, kSep, kPdop, kStatus, kSats, kTm
};

// The key a field begins with (kStatisticsKeyCount for none), as TStatisticsValues finds it.
std::size_t KeyAtStart(std::string_view field) {
  const std::uint16_t candidates =
      field.empty() ? 0 : kKeysByFirstLetter[static_cast<unsigned char>(field[0])];
  for (std::size_t k = 0; k < kStatisticsKeyCount && (candidates >> k) != 0; ++k)
    if ((candidates >> k & 1) != 0 && StartsWith(field, kStatisticsKeys[k])) return k;
  return kStatisticsKeyCount;
}

// A statistics comment in its usual form, "--" and a text without "-" or ",": the one field
// its normalised line holds, found without building that line. Its normalised line is either
// "NAME:" and `rest` (for "--NAME Avg:rest") or "," and `rest` (the text without its leading
// blanks); `key` is the statistics key of the field and `value` what follows the key.
struct TPlainComment {
  bool average = false;
  std::string_view rest;
  std::size_t key = kStatisticsKeyCount;
  std::string_view value;
};

bool ReadPlainComment(std::string_view raw, TPlainComment& comment) {
  if (raw.size() <= 2 || raw[0] != '-' || raw[1] != '-') return false;
  const std::string_view text = raw.substr(2);
  // Neither a "-" nor a ",", looked for in one pass.
  constexpr char kMarks[] = {'-', ','};
  bool marked = false;
  ForEachByteOf(text, kMarks, [&marked](std::size_t) { return marked = true; });
  if (marked) return false;
  comment.average = StartsWithAverage(text);
  if (comment.average) {
    comment.rest = text.substr(kAverageName + kAverageMark.size());
    // Every average name followed by ":" is a key.
    const char field[kAverageName + 1] = {text[0], text[1], text[2], text[3], ':'};
    comment.key = KeyAtStart(std::string_view(field, sizeof field));
    comment.value = comment.rest;
  } else {
    const std::size_t first = text.find_first_not_of(' ');
    comment.rest = first == std::string_view::npos ? std::string_view() : text.substr(first);
    comment.key = KeyAtStart(comment.rest);
    if (comment.key < kStatisticsKeyCount)
      comment.value = comment.rest.substr(kStatisticsKeys[comment.key].size());
  }
  return true;
}

// What a line of statistics gives the observation: the values of its keys, and the texts of
// satellites, readings and epochs found in `text` (the line, or as much of it as can hold
// them). `countFromFirstWord`: whether a Polish epoch count may be the line's first word.
void ApplyStatistics(const TStatisticsValues& values, std::string_view text,
                     bool countFromFirstWord, TPendingObservation& obs) {
  auto takeWord = [&](TStatisticsKey key, std::string& target) {
    if (!target.empty()) return;
    const std::string_view value = values[key];
    if (!value.empty()) target = FirstWord(value);
  };
  takeWord(kErms, obs.ObsRMSE);
  takeWord(kNrms, obs.ObsRMSN);
  for (TStatisticsKey key : {kHrms, kHsdv, kHsig, kCep}) takeWord(key, obs.ObsRMS2D);
  for (TStatisticsKey key : {kVrms, kVsdv, kVsig, kSep}) takeWord(key, obs.ObsRMS1D);
  takeWord(kPdop, obs.ObsPDOP);
  // The status is a name of one or more words ("RTK Fixed", "StarFire Dual GNSS"), all
  // of which the short forms of the report need.
  if (obs.ObsSolution.empty() && !values[kStatus].empty())
    obs.ObsSolution = Trim(values[kStatus]);
  {
    const std::string_view sats = values[kSats];
    if (!sats.empty()) obs.ObsSats = FirstWord(sats);
  }
  if (obs.ObsTime.empty() && !values[kTm].empty()) {
    std::string_view tm = values[kTm];
    tm = tm.substr(0, tm.find('.'));
    obs.ObsTime = tm;
  }
  constexpr std::string_view kSatellites = "Number of Satellites Avg:";
  const std::size_t satellites = text.find(kSatellites);
  if (satellites != std::string_view::npos)
    obs.ObsSats = FirstWord(text.substr(satellites + kSatellites.size()));
  // Both readings texts hold "Readings": a line without it needs neither looked for.
  const bool hasReadings = text.find("Readings") != std::string_view::npos;
  if (hasReadings && obs.ObsSolution.empty() && Contains(text, "Fixed Readings"))
    obs.ObsSolution = "Fix";
  constexpr std::string_view kReadings = "Readings:";
  const std::size_t readings = hasReadings ? text.find(kReadings) : std::string_view::npos;
  if (readings != std::string_view::npos) {
    // "Valid Readings: XY: 10 Z: 10": the horizontal count.
    const std::string_view after = text.substr(readings + kReadings.size());
    const std::size_t horizontal = after.find("XY:");
    obs.ObsEpochs =
        FirstWord(horizontal != std::string_view::npos ? after.substr(horizontal + 3) : after);
  } else if (countFromFirstWord && HasWordAfterBlank(text, "odczyt")) {
    std::string word = FirstWord(text);
    while (!word.empty() && word[0] == ',') word.erase(0, 1);
    long long n = 0;
    if (ParseWholeNumber(word, n) && n > 0) obs.ObsEpochs = word;
  }
}

// A GPS time comment record ("--GT,PN5,SW2314,...") that holds no other "-" and whose
// commas each stand alone: its normalised line is "," and the text after the "--", so its
// fields (none of which begins at the line's start) read the same in the line itself.
bool IsPlainGpsTimeComment(std::string_view raw) {
  if (!StartsWith(raw, "--GT,")) return false;
  const std::string_view text = raw.substr(2);
  constexpr char kMarks[] = {'-', ','};
  bool plain = true;
  ForEachByteOf(text, kMarks, [text, &plain](std::size_t at) {
    plain = text[at] == ',' &&
            (at + 1 == text.size() || (text[at + 1] != ' ' && text[at + 1] != ','));
    return !plain;
  });
  return plain;
}

// The GPS week and milliseconds ("EW", "ET") of a GPS time record as the point's local time,
// and its date to `onDate`.
void ApplyGpsTimeFields(std::string_view fields, TPendingObservation& obs,
                        const std::function<void(const std::string& date)>& onDate) {
  const std::string_view week = Rw5ValueView(fields, "EW");
  const std::string_view ms = Rw5ValueView(fields, "ET");
  const TDateTime t = GpsTimeToLocal(StrToFloatLenient(week), StrToFloatLenient(ms) / 1000.0);
  obs.ObsTime = TimeText(t);
  if (onDate) onDate(DateText(t));
}

}  // namespace

TStatisticsScanIndex::TStatisticsScanIndex(const TTextLines& lines)
    : FStep(lines.size()), FNextToRead(lines.size() + 1) {
  std::string buffer;
  for (std::size_t i = 0; i < lines.size(); ++i) FStep[i] = Classify(StatisticsFields(lines[i], buffer));
  FNextToRead[lines.size()] = static_cast<std::uint32_t>(lines.size());
  for (std::size_t i = lines.size(); i-- > 0;)
    FNextToRead[i] = FStep[i] == Step::Skip ? FNextToRead[i + 1] : static_cast<std::uint32_t>(i);
}

TStatisticsScanIndex::Step TStatisticsScanIndex::Classify(std::string_view fields) {
  const std::string_view line = fields.substr(1);
  if (line.size() <= 3) return Step::Skip;
  if (IsGpsStatisticsLine(line)) {
    std::string_view time;
    return GpsStatisticsTime(line, time) ? Step::Read : Step::Skip;
  }
  if (StartsWith(line, "DZ,") || StartsWith(line, ",GT,")) return Step::Read;
  if (StartsWith(line, "GPS,") || line[2] == ',') return Step::Stop;
  // A line that gives none of the keys the scan looks for changes nothing. Every key (and
  // every marker below) holds one of these texts.
  static const char* const kHints[] = {"RMS:", "SDV:", "SIG:", "CEP:", "SEP:", "PDOP:",
                                       "STATUS:", "SATS:", "TM", "Readings", "Satellites",
                                       " odczyt"};
  bool hinted = false;
  for (const char* hint : kHints) hinted = hinted || line.find(hint) != std::string_view::npos;
  if (!hinted) return Step::Skip;
  const TStatisticsValues values(fields);
  for (std::size_t k = 0; k < kStatisticsKeyCount; ++k)
    if (!values[k].empty()) return Step::Read;
  if (Contains(line, "Number of Satellites Avg:") || Contains(line, "Readings:") ||
      Contains(line, "Fixed Readings") || HasWordAfterBlank(line, "odczyt"))
    return Step::Read;
  return Step::Skip;
}

std::size_t TStatisticsScanIndex::NextToRead(std::size_t from) const {
  return from >= FStep.size() ? FStep.size() : FNextToRead[from];
}

void ScanPointStatistics(const TTextLines& lines, std::size_t pointLine, TPendingObservation& obs,
                         const std::function<void(const std::string& date)>& onDate,
                         const TStatisticsScanIndex* index) {
  ScanPointStatistics(lines, pointLine, obs, onDate, [index] { return index; });
}

void ScanPointStatistics(const TTextLines& lines, std::size_t pointLine, TPendingObservation& obs,
                         const std::function<void(const std::string& date)>& onDate,
                         const std::function<const TStatisticsScanIndex*()>& indexOnDemand,
                         std::string* scratch) {
  const TStatisticsScanIndex* index = nullptr;
  std::string ownBuffer;
  std::string& buffer = scratch ? *scratch : ownBuffer;
  for (std::size_t i = pointLine + 1; i < lines.size(); ++i) {
    // Most scans stop within a few lines; a long one steps over what cannot matter.
    if (i > pointLine + kScanLinesBeforeIndex) {
      if (!index) index = indexOnDemand();
      if (index) i = index->NextToRead(i);
      if (i >= lines.size()) break;
    }
    // The next point's own record ends the scan; its normalised form starts the same.
    if (StartsWith(lines[i], "GPS,")) break;
    // The usual comment has one field, read where it stands. Its normalised line, "NAME:"
    // or "," and the rest, holds no record or marker the checks below look for, and the
    // texts of satellites, readings and epochs cannot begin in its first characters. The
    // first word of a line that begins with a name and a colon, or with "," and a separator,
    // is no epoch count; after a "," and anything else it is the rest's first word.
    if (TPlainComment comment; ReadPlainComment(lines[i], comment)) {
      if (!comment.average && comment.rest.size() + 1 <= 3) continue;
      const bool countFromFirstWord =
          !comment.average && static_cast<unsigned char>(comment.rest[0]) > 30 &&
          comment.rest[0] != '|';
      ApplyStatistics(TStatisticsValues(comment.key, comment.value), comment.rest,
                      countFromFirstWord, obs);
      continue;
    }
    // The usual GPS time comment record reads as its normalised line would: where it stands.
    if (IsPlainGpsTimeComment(lines[i])) {
      ApplyGpsTimeFields(lines[i], obs, onDate);
      continue;
    }
    // The normalised line, and the same after a "," as the keys are read from it.
    const std::string_view fields = StatisticsFields(lines[i], buffer);
    const std::string_view line = fields.substr(1);
    if (line.size() <= 3) continue;

    if (IsGpsStatisticsLine(line)) {
      std::string_view time, date;
      if (GpsStatisticsTime(line, time, date) && obs.ObsTime.empty())
        obs.ObsTime = UtcTimeTextToLocal(time, GpsStatisticsDate(date));
      continue;
    }
    if (StartsWith(line, "DZ,")) {
      // "DZ,DZ0.050" as a record; a bare "DZ,0.050" carries the value as its first field.
      std::string_view dz = Rw5ValueView(line, "DZ");
      if (dz.empty()) dz = line.substr(3, line.find(',', 3) - 3);
      obs.ExtraCode = Trim(obs.ExtraCode + " DZ=" + FormatFixed(3, StrToFloatLenient(dz)));
      continue;
    }
    if (StartsWith(line, ",GT,")) {
      ApplyGpsTimeFields(line, obs, onDate);
      continue;
    }
    if (StartsWith(line, "GPS,") || line[2] == ',') break;

    ApplyStatistics(TStatisticsValues(fields), line, true, obs);
  }
}

void ReadStatisticsComment(std::string_view line, TPendingObservation& obs) {
  const bool statistics = Contains(line, " Statistics");
  const bool tolerance = Contains(line, " Tolerance: ");
  if (!statistics && !tolerance) return;
  const std::string list = ReplaceAll(ReplaceAll(line, ",", ";"), " ", ";");
  auto value = [&](std::string_view key) { return GetKeyValue(list, key, ";", false).value; };
  if (statistics) {
    if (Contains(line, " Obs=")) {
      const std::string v = value("Obs");
      if (!v.empty()) obs.ObsEpochs = v;
    }
    const std::string sv = value("SVMin");
    if (!sv.empty()) obs.ObsSats = sv;
    const std::string solution = value("Solution");
    if (!solution.empty()) obs.ObsSolution = solution;
  } else {
    const std::string epochs = value("Obs");
    if (!epochs.empty()) obs.StatEpochs = obs.ObsEpochs = epochs;
    const std::string sats = value("SVs");
    if (!sats.empty()) obs.StatSats = obs.ObsSats = sats;
  }
}

double ParseDmsText(std::string_view text) {
  std::string t = Trim(text);
  bool negative = false;
  if (!t.empty() && (t[0] == 'N' || t[0] == 'S' || t[0] == 'E' || t[0] == 'W')) {
    negative = t[0] == 'S' || t[0] == 'W';
    t.erase(0, 1);
  }
  t = ReplaceAll(t, "\xC2\xB0", " ");  // degree sign
  t = ReplaceAll(t, "\xC3\x82", " ");  // "Â" of a degree sign read in the wrong code page
  t = ReplaceAll(t, "'", " ");
  t = ReplaceAll(t, "\"", "");
  while (Contains(t, "  ")) t = ReplaceAll(t, "  ", " ");
  t = Trim(t);
  const StringList parts = SplitToList(t, " ", false);
  if (parts.size() != 3) return 0;
  long long deg = 0, min = 0;
  double sec = 0;
  if (!ParseWholeNumber(parts[0], deg) || !ParseWholeNumber(parts[1], min) ||
      !TryStrToFloat(parts[2], sec))
    return 0;
  const double value = static_cast<double>(deg) + min / 60.0 + sec / 3600.0;
  return negative ? -value : value;
}

}  // namespace kelvano

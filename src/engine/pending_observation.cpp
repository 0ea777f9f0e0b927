#include "engine/pending_observation.h"

#include <cmath>
#include <utility>

namespace kelvano {

namespace {

// The first blank-separated word of a text.
std::string FirstWord(std::string_view text) { return GetField(text, 0, 1); }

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

std::string TimeOfDayText(double day) {
  day -= std::floor(day);
  long long secs = std::llround(day * 86400.0) % 86400;
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02lld:%02lld:%02lld", secs / 3600, (secs / 60) % 60, secs % 60);
  return buf;
}

// Blank-or-comma-separated fields, empty ones dropped.
StringList BlankCommaFields(std::string_view line) {
  StringList fields;
  std::string current;
  for (char c : line) {
    if (c == ' ' || c == ',') {
      if (!current.empty()) fields.push_back(std::move(current));
      current.clear();
    } else {
      current += c;
    }
  }
  if (!current.empty()) fields.push_back(std::move(current));
  return fields;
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

double LocalUtcOffsetDays() { return CurrentUtcOffsetMinutes() / 1440.0; }

TDateTime GpsTimeToLocal(double week, double secondsOfWeek) {
  // Day 29226 is 6 January 1980, the start of GPS time.
  const double utc = week * 7.0 + 29226.0 + secondsOfWeek / 86400.0;
  return UtcToLocal(utc);
}

// Like every shown time, a GPS time loses its fraction of a second (as "TM" texts do);
// the date and the time come from the same millisecond, so they always agree.
std::string TimeText(TDateTime t) { return FormatDateTime("hh:nn:ss", t); }

std::string DateText(TDateTime t) { return FormatDateTime("dd-mm-yyyy", t); }

std::string LocalTimeTextToUtc(std::string_view localTime) {
  double day = 0;
  if (!ParseTimeOfDay(localTime, day)) return "";
  return TimeOfDayText(day - LocalUtcOffsetDays());
}

std::string UtcTimeTextToLocal(std::string_view utcTime) {
  double day = 0;
  if (!ParseTimeOfDay(utcTime, day)) return "";
  return TimeOfDayText(day + LocalUtcOffsetDays());
}

namespace {

// A line after a point as the statistics scan reads it: the averages of some collectors
// ("--HRMS Avg:") as plain keys, comment marks as field separators.
std::string NormaliseStatisticsLine(const std::string& raw) {
  if (raw.find("--") == std::string::npos && raw.find(", ") == std::string::npos &&
      raw.find(",,") == std::string::npos)
    return raw;
  static const char* const kAverages[] = {"HRMS", "VRMS", "ERMS", "NRMS", "HSDV",
                                          "VSDV", "HSIG", "VSIG", "PDOP"};
  std::string line = raw;
  // Each rewrite only where its text occurs: most lines need one or two of them.
  auto replace = [&line](std::string_view from, std::string_view to) {
    if (line.find(from) != std::string::npos) line = ReplaceAll(line, from, to);
  };
  if (line.find(" Avg:") != std::string::npos)
    for (const char* name : kAverages)
      replace(std::string("--") + name + " Avg:", std::string(name) + ":");
  replace("--", ",");
  replace(", ", ",");
  replace(",,", ",");
  return line;
}

bool IsGpsStatisticsLine(const std::string& line) {
  return line[0] == 'G' && line[1] >= '0' && line[1] <= '3' && (line[2] == ',' || line[2] == ' ');
}

const char* const kStatisticsKeys[] = {"ERMS:", "NRMS:", "HRMS:", "HSDV:", "HSIG:",
                                       "CEP:",  "VRMS:", "VSDV:", "VSIG:", "SEP:",
                                       "PDOP:", "STATUS:", "SATS:", "TM"};

}  // namespace

TStatisticsScanIndex::TStatisticsScanIndex(const StringList& lines)
    : FStep(lines.size()), FNextToRead(lines.size() + 1) {
  for (std::size_t i = 0; i < lines.size(); ++i) FStep[i] = Classify(NormaliseStatisticsLine(lines[i]));
  FNextToRead[lines.size()] = static_cast<std::uint32_t>(lines.size());
  for (std::size_t i = lines.size(); i-- > 0;)
    FNextToRead[i] = FStep[i] == Step::Skip ? FNextToRead[i + 1] : static_cast<std::uint32_t>(i);
}

TStatisticsScanIndex::Step TStatisticsScanIndex::Classify(const std::string& line) {
  if (line.size() <= 3) return Step::Skip;
  if (IsGpsStatisticsLine(line)) {
    const StringList fields = BlankCommaFields(line);
    return fields.size() > 5 && Contains(fields[2], ":") ? Step::Read : Step::Skip;
  }
  if (StartsWith(line, "DZ,") || StartsWith(line, ",GT,")) return Step::Read;
  if (StartsWith(line, "GPS,") || line[2] == ',') return Step::Stop;
  // A line that gives none of the keys the scan looks for changes nothing. Every key (and
  // every marker below) holds one of these texts.
  static const char* const kHints[] = {"RMS:", "SDV:", "SIG:", "CEP:", "SEP:", "PDOP:",
                                       "STATUS:", "SATS:", "TM", "Readings", "Satellites",
                                       " odczyt"};
  bool hinted = false;
  for (const char* hint : kHints) hinted = hinted || line.find(hint) != std::string::npos;
  if (!hinted) return Step::Skip;
  const std::string fields = "," + line;
  for (const char* key : kStatisticsKeys)
    if (!GetRw5Value(fields, key).empty()) return Step::Read;
  if (Contains(line, "Number of Satellites Avg:") || Contains(line, "Readings:") ||
      Contains(line, "Fixed Readings") || Contains(line, " odczyt"))
    return Step::Read;
  return Step::Skip;
}

std::size_t TStatisticsScanIndex::NextToRead(std::size_t from) const {
  return from >= FStep.size() ? FStep.size() : FNextToRead[from];
}

void ScanPointStatistics(const StringList& lines, std::size_t pointLine, TPendingObservation& obs,
                         const std::function<void(const std::string& date)>& onDate,
                         const TStatisticsScanIndex* index) {
  ScanPointStatistics(lines, pointLine, obs, onDate, [index] { return index; });
}

void ScanPointStatistics(const StringList& lines, std::size_t pointLine, TPendingObservation& obs,
                         const std::function<void(const std::string& date)>& onDate,
                         const std::function<const TStatisticsScanIndex*()>& indexOnDemand) {
  const TStatisticsScanIndex* index = nullptr;
  for (std::size_t i = pointLine + 1; i < lines.size(); ++i) {
    // Most scans stop within a few lines; a long one steps over what cannot matter.
    if (i > pointLine + kScanLinesBeforeIndex) {
      if (!index) index = indexOnDemand();
      if (index) i = index->NextToRead(i);
      if (i >= lines.size()) break;
    }
    const std::string line = NormaliseStatisticsLine(lines[i]);
    if (line.size() <= 3) continue;

    if (IsGpsStatisticsLine(line)) {
      const StringList fields = BlankCommaFields(line);
      if (fields.size() > 5 && Contains(fields[2], ":") && obs.ObsTime.empty())
        obs.ObsTime = UtcTimeTextToLocal(fields[2]);
      continue;
    }
    if (StartsWith(line, "DZ,")) {
      // "DZ,DZ0.050" as a record; a bare "DZ,0.050" carries the value as its first field.
      std::string dz = GetRw5Value(line, "DZ");
      if (dz.empty()) dz = SplitAt(line.substr(3) + ",", ",").before;
      obs.ExtraCode = Trim(obs.ExtraCode + " DZ=" + FormatFixed(3, StrToFloatLenient(dz)));
      continue;
    }
    if (StartsWith(line, ",GT,")) {
      const std::string week = GetRw5Value(line, "EW");
      const std::string ms = GetRw5Value(line, "ET");
      const TDateTime t = GpsTimeToLocal(StrToFloatLenient(week), StrToFloatLenient(ms) / 1000.0);
      obs.ObsTime = TimeText(t);
      if (onDate) onDate(DateText(t));
      continue;
    }
    if (StartsWith(line, "GPS,") || line[2] == ',') break;

    const std::string fields = "," + line;
    auto takeWord = [&](std::string_view key, std::string& target) {
      if (!target.empty()) return;
      const std::string value = GetRw5Value(fields, key);
      if (!value.empty()) target = FirstWord(value);
    };
    takeWord("ERMS:", obs.ObsRMSE);
    takeWord("NRMS:", obs.ObsRMSN);
    for (const char* key : {"HRMS:", "HSDV:", "HSIG:", "CEP:"}) takeWord(key, obs.ObsRMS2D);
    for (const char* key : {"VRMS:", "VSDV:", "VSIG:", "SEP:"}) takeWord(key, obs.ObsRMS1D);
    takeWord("PDOP:", obs.ObsPDOP);
    // The status is a name of one or more words ("RTK Fixed", "StarFire Dual GNSS"), all
    // of which the short forms of the report need.
    if (obs.ObsSolution.empty()) obs.ObsSolution = Trim(GetRw5Value(fields, "STATUS:"));
    {
      const std::string sats = GetRw5Value(fields, "SATS:");
      if (!sats.empty()) obs.ObsSats = FirstWord(sats);
    }
    if (obs.ObsTime.empty()) {
      std::string tm = GetRw5Value(fields, "TM");
      const std::size_t dot = tm.find('.');
      if (dot != std::string::npos) tm.erase(dot);
      obs.ObsTime = tm;
    }
    const SplitResult sats = SplitAt(line, "Number of Satellites Avg:");
    if (sats.found) obs.ObsSats = FirstWord(sats.after);
    if (Contains(line, "Fixed Readings") && obs.ObsSolution.empty()) obs.ObsSolution = "Fix";
    const SplitResult readings = SplitAt(line, "Readings:");
    if (readings.found) {
      // "Valid Readings: XY: 10 Z: 10": the horizontal count.
      const SplitResult horizontal = SplitAt(readings.after, "XY:");
      obs.ObsEpochs = FirstWord(horizontal.found ? horizontal.after : readings.after);
    } else if (Contains(line, " odczyt")) {
      std::string word = FirstWord(line);
      while (!word.empty() && word[0] == ',') word.erase(0, 1);
      long long n = 0;
      if (ParseWholeNumber(word, n) && n > 0) obs.ObsEpochs = word;
    }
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

/*
 * Turns lines of the projection database into records and back, in one of two layouts.
 * SetProjectionsDatabasePath has to come first: it picks the layout, and until then reads give
 * nothing and writes do nothing. Reading the list and all look-ups load the file afresh and parse
 * it line by line, so they see its current content. A line that does not parse is skipped, and is
 * therefore lost when the list is read and written back.
 */
#include "geodesy/projections_reader_writer.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <stdexcept>

#include "infra/csv_string_list.h"
#include "infra/text_file.h"

namespace kelvano {

namespace {

bool ReadLimit(const std::string& text, double& out) {
  std::string t = Trim(text);
  // An empty limit is 0, as every empty number reads; only a non-number spoils the line.
  if (t.empty()) {
    out = 0;
    return true;
  }
  if (!IsNumber(t)) return false;
  try {
    out = StrToFloatDot(t);
  } catch (const std::exception&) {  // out of range
    return false;
  }
  // On an infinite result out has already been overwritten, so the parsers drop the whole record
  // on false.
  return std::isfinite(out);
}

// An unusable code becomes 0 and does not spoil the line, unlike a bad limit. "2180" gives 2180;
// "2180x", "+2180", an empty text and a value too large for int give 0.
int ReadEpsg(const std::string& text) {
  std::string t = Trim(text);
  int value = 0;
  auto [ptr, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
  if (ec != std::errc() || ptr != t.data() + t.size()) return 0;
  return value;
}

// Blanks and tabs in runs become one blank; the ends are trimmed.
std::string CollapseBlanks(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  bool inBlank = false;
  for (char c : line) {
    if (c == ' ' || c == '\t') {
      inBlank = true;
      continue;
    }
    // A blank is written only once a further character follows, so leading and trailing runs
    // vanish: "  a \t b " gives "a b".
    if (inBlank && !out.empty()) out += ' ';
    inBlank = false;
    out += c;
  }
  return out;
}

bool IsCsvHeader(std::string_view line) {
  StringList fields = SplitCsvLine(line, ',');
  if (fields.empty()) return false;
  std::string first = Trim(fields[0]);
  // A byte order mark still in front of the text would keep the first field from matching.
  if (first.size() >= 3 && first.compare(0, 3, "\xEF\xBB\xBF") == 0) first.erase(0, 3);
  return SameTextAscii(first, "NAME");
}

// The field positions follow kProjectionsCsvHeader and the value list in FormatProjectionLine;
// change all three together. Only an exact "1" enables a projection, and fields after the tenth
// are ignored.
std::optional<TProjectionData> ParseVersion2(std::string_view line) {
  StringList f = SplitCsvLine(line, ',');
  if (f.size() < 10) return std::nullopt;
  TProjectionData d;
  d.Name = f[0];
  d.Enabled = f[1] == "1";
  d.EPSGcode = ReadEpsg(f[2]);
  d.Countries = f[3];
  if (!ReadLimit(f[4], d.MinProjectedN) || !ReadLimit(f[5], d.MinProjectedE) ||
      !ReadLimit(f[6], d.MaxProjectedN) || !ReadLimit(f[7], d.MaxProjectedE)) {
    return std::nullopt;
  }
  d.Proj4definition = f[8];
  d.CustomParams = f[9];
  return d;
}

// Runs of blanks inside a value become one blank, the ends stay.
std::string JoinBlankRuns(const std::string& value) {
  if (value.find("  ") == std::string::npos) return value;
  std::string out;
  out.reserve(value.size());
  for (char c : value) {
    if (c == ' ' && !out.empty() && out.back() == ' ') continue;
    out += c;
  }
  return out;
}

std::optional<TProjectionData> ParseVersion1(std::string_view line) {
  StringList f = SplitCsvLine(CollapseBlanks(line), ' ');
  // Name, four limits, EPSG code and definition are required; the custom parameters may be absent.
  if (f.size() < 7) return std::nullopt;
  // Quotes between blanks (a "" in a quoted value) keep a run apart from the collapsing
  // above; a value never holds two blanks in a row, which no written line could give back.
  for (std::string& value : f) value = JoinBlankRuns(value);
  TProjectionData d;
  // Trimmed before the "#" test, as the writer puts the "#" first: otherwise a name that
  // follows control characters or quoted blanks would come back disabled.
  std::string first = Trim(f[0]);
  d.Enabled = first.empty() || first[0] != '#';
  if (!d.Enabled) first.erase(0, 1);
  // The first bar ends the name and later bars stay in Countries. "#Zone 5 | PL" gives a disabled
  // projection named "Zone 5" with Countries "PL".
  size_t bar = first.find('|');
  if (bar == std::string::npos) {
    d.Name = Trim(first);
  } else {
    d.Name = Trim(std::string_view(first).substr(0, bar));
    d.Countries = Trim(std::string_view(first).substr(bar + 1));
  }
  if (!ReadLimit(f[1], d.MinProjectedN) || !ReadLimit(f[2], d.MinProjectedE) ||
      !ReadLimit(f[3], d.MaxProjectedN) || !ReadLimit(f[4], d.MaxProjectedE)) {
    return std::nullopt;
  }
  d.EPSGcode = ReadEpsg(f[5]);
  d.Proj4definition = f[6];
  if (f.size() > 7) d.CustomParams = f[7];
  return d;
}

}  // namespace

std::optional<TProjectionData> ParseProjectionLine(std::string_view line, int version) {
  if (version == 1) return ParseVersion1(line);
  if (version == 2) return ParseVersion2(line);
  return std::nullopt;
}

// Any version other than 1 is written in the version 2 layout, so a caller must rule out 0
// beforehand, as WriteDatabase does.
std::string FormatProjectionLine(const TProjectionData& d, int version) {
  if (version == 1) {
    std::string first = (d.Enabled ? "" : "#") + d.Name;
    if (!d.Countries.empty()) first += " | " + d.Countries;
    // Quoted when it holds a blank or is empty: either would shift the fields on reading.
    if (first.empty() || first.find(' ') != std::string::npos) first = "\"" + first + "\"";
    // The definition is quoted even when empty, so that the line keeps the seven fields
    // ParseVersion1 demands.
    std::string line = first + " " + FormatG(d.MinProjectedN) + " " + FormatG(d.MinProjectedE) +
                       " " + FormatG(d.MaxProjectedN) + " " + FormatG(d.MaxProjectedE) + " " +
                       std::to_string(d.EPSGcode) + " \"" + d.Proj4definition + "\"";
    if (!d.CustomParams.empty()) {
      // Quoted when it holds a blank, which would otherwise split it.
      bool quote = d.CustomParams.find(' ') != std::string::npos;
      line += quote ? " \"" + d.CustomParams + "\"" : " " + d.CustomParams;
    }
    return line;
  }
  StringList values = {d.Name,
                       d.Enabled ? "1" : "0",
                       std::to_string(d.EPSGcode),
                       d.Countries,
                       FormatG(d.MinProjectedN),
                       FormatG(d.MinProjectedE),
                       FormatG(d.MaxProjectedN),
                       FormatG(d.MaxProjectedE),
                       d.Proj4definition,
                       d.CustomParams};
  return JoinCsvValues(values, ',');
}

void TProjectionsReaderWriter::SetProjectionsDatabasePath(const std::string& path) {
  FProjectionsDatabasePath = path;
  // Only the last part of the path counts, and its case matters: "Proj.txt" gives version 0.
  std::string fileName = std::filesystem::path(path).filename().string();
  if (fileName == "proj.txt") {
    FDatabaseFileVersion = 1;
    FSeparator = ' ';
  } else if (fileName == "Projections.csv") {
    FDatabaseFileVersion = 2;
    FSeparator = ',';
  } else {
    FDatabaseFileVersion = 0;
    FSeparator = '\0';
  }
}

StringList TProjectionsReaderWriter::LoadDataLines() const {
  if (FDatabaseFileVersion == 0) return {};
  std::error_code ec;
  if (!std::filesystem::is_regular_file(FProjectionsDatabasePath, ec)) return {};
  TCsvStringList lines;
  try {
    // The two ways of loading pair with the encodings WriteDatabase chooses, so a change to one
    // needs the other.
    if (FDatabaseFileVersion == 1) {
      lines.LoadFromFile(FProjectionsDatabasePath);
    } else {
      lines.LoadFromUtf8File(FProjectionsDatabasePath);
    }
  } catch (const std::exception&) {
    // A failed load looks the same to callers as an empty database.
    return {};
  }
  // The header is skipped; a file that lacks it keeps its first projection.
  if (FDatabaseFileVersion == 2 && !lines.empty() && IsCsvHeader(lines.front())) {
    lines.erase(lines.begin());
  }
  return lines;
}

void TProjectionsReaderWriter::ReadDatabaase(std::vector<TProjection>& projList) const {
  for (const std::string& line : LoadDataLines()) {
    if (auto d = ParseProjectionLine(line, FDatabaseFileVersion)) projList.emplace_back(*d);
  }
}

void TProjectionsReaderWriter::WriteDatabase(const std::vector<TProjection>& projList) const {
  if (FDatabaseFileVersion == 0) return;
  StringList lines;
  if (FDatabaseFileVersion == 2) lines.emplace_back(kProjectionsCsvHeader);
  for (const TProjection& p : projList) {
    lines.push_back(FormatProjectionLine(p.Data, FDatabaseFileVersion));
  }
  std::filesystem::path parent = std::filesystem::path(FProjectionsDatabasePath).parent_path();
  std::error_code ec;
  // A failure to create the folder is not reported here; it shows when the save below cannot write
  // the file.
  if (!parent.empty()) std::filesystem::create_directories(parent, ec);
  SaveTextLines(FProjectionsDatabasePath, lines,
                FDatabaseFileVersion == 2 ? TextEncoding::Utf8 : TextEncoding::Ansi);
}

template <typename Pred>
TProjectionData TProjectionsReaderWriter::FindFirst(Pred pred) const {
  // The file order decides between duplicates: the earliest matching line wins.
  for (const std::string& line : LoadDataLines()) {
    auto d = ParseProjectionLine(line, FDatabaseFileVersion);
    if (d && pred(*d)) return *d;
  }
  return {};
}

TProjectionData TProjectionsReaderWriter::GetProjectionDataByName(
    const std::string& projName) const {
  return GetProjectionDataByNameOrEPSG(projName, 0);
}

TProjectionData TProjectionsReaderWriter::GetProjectionDataByEPSG(int epsg) const {
  return GetProjectionDataByNameOrEPSG("", epsg);
}

TProjectionData TProjectionsReaderWriter::GetProjectionDataByNameOrEPSG(
    const std::string& projName, int epsg) const {
  // An empty name and code 0 mean "not asked for". Code 0 is also what ReadEpsg gives for unusable
  // codes, so it must not match such lines.
  if (projName.empty() && epsg == 0) return {};
  return FindFirst([&](const TProjectionData& d) {
    // Either criterion is enough and the name has no priority. With "X" and 2180, a line with code
    // 2180 above the line named "X" is the one returned.
    return (!projName.empty() && d.Name == projName) || (epsg != 0 && d.EPSGcode == epsg);
  });
}

TProjectionData TProjectionsReaderWriter::GetProjectionDataByProjectedNE(double n,
                                                                          double e) const {
  // Disabled lines are passed over here, while look-ups by name or code return them too.
  return FindFirst([&](const TProjectionData& d) { return d.Enabled && d.Contains(n, e); });
}

}  // namespace kelvano

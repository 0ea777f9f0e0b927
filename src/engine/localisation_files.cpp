#include "engine/localisation_files.h"

#include <filesystem>

#include "engine/crd_file.h"
#include "infra/language.h"
#include "infra/text_file.h"

namespace kelvano {

namespace {

// A value line as the ".loc" reader compares it: "<value name=" joined, every blank a ";",
// quotes gone, and a blank before every ">" (so "</record>" reads "</record;>").
std::string NormaliseLocLine(std::string_view line) {
  // The order matters: the blank before ">" and the one inside "<value name=" must be dealt with
  // before blanks become ";". '<value name="Lat" value="52.1">' ends as
  // '<valuename=Lat;value=52.1;>'.
  std::string text = ReplaceAll(line, ">", " >");
  text = ReplaceAll(text, "<value name=", "<valuename=");
  text = ReplaceAll(text, " ", ";");
  return ReplaceAll(text, "\"", "");
}

constexpr std::string_view kPointListOpening = "<record id=\"Localization Points\"";
// The quote is left open so that ids such as "Point1" match. Both openings are compared with
// trimmed lines, the closing tag below with normalised ones.
constexpr std::string_view kPointOpening = "<record id=\"Point";
constexpr std::string_view kClosingTag = "</record;>";

// The error code overload makes a missing or unreachable path give false instead of throwing.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_regular_file(path, ec);
}

}  // namespace

TSysPair ParseSysLine(std::string_view line) {
  const std::string fields = ReplaceAll(line, ",", "\n");
  auto field = [&fields](int n) { return GetField(fields, kFieldBlanksInField, n); };
  auto number = [&field](int n) { return StrToFloatLenient(field(n)); };
  TSysPair pair;
  pair.srcE = number(1);
  pair.srcN = number(2);
  pair.srcH = number(3);
  pair.dstE = number(4);
  pair.dstN = number(5);
  pair.dstH = number(6);
  // Fields 7 and 8 are not read, and just an exact "Y" sets a flag.
  pair.horizontal = field(9) == "Y";
  pair.vertical = field(10) == "Y";
  pair.name = field(11);
  return pair;
}

std::string LocFileNameOfInf(const StringList& infLines) {
  for (const std::string& line : infLines) {
    const std::size_t eq = line.find('=');
    // The first line with this key decides: if its value is empty, the result is empty and later
    // lines are not searched.
    if (eq == std::string::npos || Trim(line.substr(0, eq)) != "loc_name_rtk") continue;
    // Written on Windows: the folder part may use either separator.
    std::string value = Trim(line.substr(eq + 1));
    const std::size_t slash = value.find_last_of("/\\");
    if (slash != std::string::npos) value.erase(0, slash + 1);
    return value;
  }
  return {};
}

std::vector<TSysPair> ReadCompanionSysPairs(const std::string& rawPath) {
  std::vector<TSysPair> pairs;
  if (rawPath.empty()) return pairs;
  const std::string sysPath = CompanionPath(rawPath, ".sys");
  if (!IsFile(sysPath)) return pairs;
  const StringList lines = LoadTextLines(sysPath);
  // Starts after the header; a blank line still adds a pair, which keeps pairs and lines in step.
  for (std::size_t i = 1; i < lines.size(); ++i) pairs.push_back(ParseSysLine(lines[i]));
  return pairs;
}

bool AnyPairUsed(const std::vector<TSysPair>& pairs) {
  for (const TSysPair& p : pairs)
    if (p.horizontal || p.vertical) return true;
  return false;
}

std::string CompanionLocFile(const std::string& rawPath) {
  const std::string infPath = CompanionPath(rawPath, ".inf");
  if (!IsFile(infPath)) return {};
  const std::string name = LocFileNameOfInf(LoadTextLines(infPath));
  if (name.empty()) return {};
  const std::string path =
      (std::filesystem::path(CompanionPath(rawPath, ".sys")).parent_path() / name).string();
  return IsFile(path) ? path : std::string();
}

std::string LocFileFilter() { return Tr("msgLocFiles", "Pliki lokalizacji") + " (*.loc)|*.loc"; }

bool LocFileQuestionNeeded(const std::string& rawPath, bool useLocFiles,
                           const std::string& knownLocFile) {
  // The option is tested first, so no file is looked at when it is off.
  return useLocFiles && AnyPairUsed(ReadCompanionSysPairs(rawPath)) &&
         CompanionLocFile(rawPath).empty() && !IsFile(knownLocFile);
}

std::string LocPointType(const TLocPoint& point) {
  if (point.useHorizontal == "Yes") return point.useVertical == "Yes" ? "3D" : "2D";
  return "1D";
}

TLocFileReader::TLocFileReader(StringList lines) : FLines(std::move(lines)) {
  while (FNext < FLines.size())
    if (StartsWith(TakeLine(), kPointListOpening)) break;
}

// The empty text given at the end matches no known value, which is what ends the loop in
// NextPoint.
std::string TLocFileReader::TakeLine() {
  return FNext < FLines.size() ? Trim(FLines[FNext++]) : std::string();
}

TLocPoint TLocFileReader::NextPoint() {
  TLocPoint point;
  if (!StartsWith(TakeLine(), kPointOpening)) return point;
  struct Field {
    const char* name;
    std::string TLocPoint::*target;
    std::size_t TLocPoint::*line;  // where the line number goes, if anywhere
  };
  static const Field kFields[] = {
      {"Lat", &TLocPoint::lat, &TLocPoint::latLine},
      {"Lon", &TLocPoint::lon, &TLocPoint::lonLine},
      {"Ellipsoid_Elv", &TLocPoint::ellipsoidHeight, &TLocPoint::ellipsoidHeightLine},
      {"Use_Horizontal", &TLocPoint::useHorizontal, nullptr},
      {"Use_Vertical", &TLocPoint::useVertical, nullptr},
  };
  // Known values that the report does not show.
  static const char* const kOtherNames[] = {"Geoid_Separation", "Local_X", "Local_Y", "Local_Z",
                                            "HRMS",             "VRMS",    "Description"};
  std::string line;
  for (;;) {
    line = NormaliseLocLine(TakeLine());
    bool known = false;
    for (const Field& f : kFields) {
      if (!StartsWith(line, std::string("<valuename=") + f.name)) continue;
      point.*f.target = GetKeyValue(line, "value", ";", false).value;
      if (f.line) point.*f.line = FNext;  // the line just taken, counted from 1
      known = true;
      break;
    }
    for (const char* name : kOtherNames)
      known = known || StartsWith(line, std::string("<valuename=") + name);
    if (!known) break;
  }
  if (line != kClosingTag) {
    while (FNext < FLines.size() && NormaliseLocLine(TakeLine()) != kClosingTag) {
    }
  } else {
    TakeLine();
  }
  return point;
}

}  // namespace kelvano

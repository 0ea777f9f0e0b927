// The table that sends each RW5 record to its handler. Order matters: the first row whose
// code matches takes the line. Codes are compared exactly (case matters).
#include "engine/gps_raw_report.h"

#include <algorithm>
#include <cstdint>

namespace kelvano {

const std::vector<TRecordRoute>& RecordRoutes() {
  using R = TGpsRawReport;
  static const std::vector<TRecordRoute> routes = {
      {"JB", &R::HandleJB, false},
      {"JOB", &R::HandleJB, false},
      {"ES", &R::HandleES, false},
      {"PJ", &R::HandlePJ, false},
      {"DT", &R::HandleDT, false},
      {"HA", &R::HandleHA, false},
      {"VA", &R::HandleVA, false},
      {"CS", &R::HandleCS, false},
      {"EE", nullptr, false},
      {"EP", &R::HandleEP, false},
      {"RX", &R::HandleRX, false},
      {"EQ", &R::HandleEQ, false},
      {"AH", &R::HandleAH, false},
      {"LS", &R::HandleLS, false},
      {"OC", &R::HandleOC, false},
      {"BK", &R::HandleBK, false},
      {"SS", &R::HandleSS, false},
      {"BL", &R::HandleBL, false},
      {"OF", &R::HandleOF, false},
      {"GP", nullptr, false},
      {"SP", &R::HandleSP, false},
      {"DE", &R::HandleDE, false},
      {"GS", &R::HandleGS, false},
      // .Survey to .Raw files use GK for something else.
      {"GK", &R::HandleGS, true},
      {"CT", &R::HandleCT, false},
      {"RP", &R::HandleRP, false},
      {"GR", &R::HandleGR, false},
      {"AP", &R::HandleGR, false},
      {"GQ", &R::HandleGQ, false},
      {"CV", &R::HandleCV, false},
      {"BP", &R::HandleBP, false},
      {"RG", &R::HandleRG, false},
      {"HCRV", &R::HandleHCRV, false},
      {"--", &R::HandleComment, false},
  };
  return routes;
}

namespace {

// A code of up to four characters as one number (its length and its bytes); 0 for a longer
// code, which no row has.
std::uint64_t CodeKey(std::string_view code) {
  if (code.size() > 4) return 0;
  std::uint64_t key = code.size();
  for (const char c : code) key = key << 8 | static_cast<unsigned char>(c);
  return key;
}

}  // namespace

const TRecordRoute* FindRecordRoute(std::string_view code, bool surveyToRaw) {
  // The table's distinct codes as numbers, sorted, each with its rows in table order: a few
  // comparisons in a small array instead of a hash lookup for every line.
  struct TCodeRows {
    std::uint64_t key;
    std::vector<const TRecordRoute*> rows;
  };
  static const std::vector<TCodeRows> byCode = [] {
    std::vector<TCodeRows> codes;
    for (const TRecordRoute& route : RecordRoutes()) {
      const std::uint64_t key = CodeKey(route.code);
      auto at = std::find_if(codes.begin(), codes.end(),
                             [key](const TCodeRows& c) { return c.key == key; });
      if (at == codes.end()) at = codes.insert(codes.end(), TCodeRows{key, {}});
      at->rows.push_back(&route);
    }
    std::sort(codes.begin(), codes.end(),
              [](const TCodeRows& a, const TCodeRows& b) { return a.key < b.key; });
    return codes;
  }();
  const std::uint64_t key = CodeKey(code);
  if (key == 0) return nullptr;
  const auto found = std::lower_bound(
      byCode.begin(), byCode.end(), key,
      [](const TCodeRows& c, std::uint64_t k) { return c.key < k; });
  if (found == byCode.end() || found->key != key) return nullptr;
  for (const TRecordRoute* route : found->rows) {
    if (route->skipForSurveyToRaw && surveyToRaw) continue;
    return route;
  }
  return nullptr;
}

bool HoldsRw5Record(const TTextLines& lines) {
  for (std::string_view line : lines) {
    // Records kept as comments ("--GS,PN7,...") and date comments are read as records.
    if (line.size() > 5 && StartsWith(line, "--") && line[4] == ',') line.remove_prefix(2);
    if (line.size() > 5 && StartsWith(line, "--DT")) return true;
    const std::size_t comma = line.substr(0, 5).find(',');
    if (comma == std::string_view::npos || comma < 2) continue;
    const std::string_view code = line.substr(0, comma);
    if (code == "GPS" || (code != "--" && FindRecordRoute(code, false))) return true;
  }
  return false;
}

}  // namespace kelvano

// The table that sends each RW5 record to its handler. Order matters: the first row whose
// code matches takes the line. Codes are compared exactly (case matters).
#include "engine/gps_raw_report.h"

#include <array>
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

// For each code of the table, the first row that takes it in other files and in .Survey to
// .Raw files, in a small open-addressed table: one or two comparisons a line.
class TRouteIndex {
 public:
  TRouteIndex() {
    for (const TRecordRoute& route : RecordRoutes()) {
      TSlot& slot = SlotOf(CodeKey(route.code));
      slot.key = CodeKey(route.code);
      if (!slot.anyFile) slot.anyFile = &route;
      if (!slot.surveyToRaw && !route.skipForSurveyToRaw) slot.surveyToRaw = &route;
    }
  }
  const TRecordRoute* Find(std::uint64_t key, bool surveyToRaw) const {
    for (std::size_t at = Hash(key);; at = (at + 1) % kSlots) {
      const TSlot& slot = FSlots[at];
      if (slot.key == key) return surveyToRaw ? slot.surveyToRaw : slot.anyFile;
      if (slot.key == 0) return nullptr;
    }
  }

 private:
  struct TSlot {
    std::uint64_t key = 0;  // 0: free (no code has it)
    const TRecordRoute* anyFile = nullptr;
    const TRecordRoute* surveyToRaw = nullptr;
  };
  // Room for four times the table's codes, so a free slot ends every search.
  static constexpr std::size_t kSlots = 128;
  static std::size_t Hash(std::uint64_t key) {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15u) >> 57) % kSlots;
  }
  TSlot& SlotOf(std::uint64_t key) {
    std::size_t at = Hash(key);
    while (FSlots[at].key != 0 && FSlots[at].key != key) at = (at + 1) % kSlots;
    return FSlots[at];
  }
  std::array<TSlot, kSlots> FSlots{};
};

}  // namespace

const TRecordRoute* FindRecordRoute(std::string_view code, bool surveyToRaw) {
  static const TRouteIndex index;
  const std::uint64_t key = CodeKey(code);
  if (key == 0) return nullptr;
  return index.Find(key, surveyToRaw);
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

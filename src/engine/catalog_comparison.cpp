// Catalog coordinates and the control comparison: the catalog points of the file (DE and SP
// records) and of the attached file, and the list of measured points that repeat a catalog
// point (its name with the control suffix, or "Stkd" and its name in LandXML jobs).
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/gps_raw_report.h"
#include "infra/language.h"

namespace kelvano {

namespace {

// Farther than this from its catalog point, a measured point is not its control measurement.
constexpr double kControlMatchLimit = 10.0;  // metres

// The catalog value as the comparison takes it: a value of 0 counts as none (an empty field
// of a DE or SP record reads as 0).
std::optional<double> KnownCatalogValue(const std::optional<double>& value) {
  if (value && *value == 0) return std::nullopt;
  return value;
}

}  // namespace

void TGpsRawReport::AddCatalogPoint(const std::string& line) {
  FStoredPointsTable.AddPoint(Rw5Field(line, "PN"), "", StrToFloatLenient(Rw5Field(line, "N ")),
                              StrToFloatLenient(Rw5Field(line, "E ")),
                              StrToFloatLenient(Rw5Field(line, "EL")));
}

void TGpsRawReport::HandleDE(const std::string& line) {
  const std::string name = Rw5Field(line, "PN");
  if (name.empty() || FStoredPointsTable.NrExists(name)) return;
  AddCatalogPoint(line);
}

void TGpsRawReport::ImportAttachedCatalog() {
  if (FAttachedCatalogImported) return;
  FAttachedCatalogImported = true;
  std::error_code ec;
  if (PointsFilePath.empty() || !std::filesystem::is_regular_file(PointsFilePath, ec)) return;
  for (TDiagnostic& d : FStoredPointsTable.ImportFile(PointsFilePath))
    AddImportWarning(std::move(d));
}

void TGpsRawReport::CompareWithCatalog() {
  ImportAttachedCatalog();
  if (FStoredPointsTable.PointList.empty()) return;

  const std::string catalogNote = Text("msgSrcCoord", "współrzędne katalogowe");
  auto catalogValue = [](const std::optional<double>& value, int decimals) {
    const std::optional<double> known = KnownCatalogValue(value);
    return known ? FormatFixed(decimals, *known) : std::string();
  };

  // A measured point names the catalog points whose name and the control suffix begin its
  // name (or, in LandXML jobs, follow "Stkd"). The names the measured points can name are
  // gathered first, then the catalog is walked once for the points of those names (in list
  // order), so that neither list is walked for each entry of the other.
  const std::vector<TGeoPointGNSS>& catalogPoints = FStoredPointsTable.PointList;
  const std::string_view suffix = Options.control.pointSuffix;
  const auto forEachNamed = [&](std::string_view measuredName, const auto& onName) {
    for (std::size_t end = 0; end + suffix.size() <= measuredName.size(); ++end) {
      if (measuredName.compare(end, suffix.size(), suffix) == 0)
        onName(measuredName.substr(0, end));
    }
    if (Source.isXml && StartsWith(measuredName, "Stkd")) onName(measuredName.substr(4));
  };
  const auto compared = [this](const tsppoint& measured) {
    return !Options.control.splitByDate || measured.date == FDates.current;
  };
  std::unordered_map<std::string_view, std::vector<std::size_t>> byName;
  for (const tsppoint& measured : FPoints) {
    if (!compared(measured)) continue;
    forEachNamed(measured.nr.view(), [&byName](std::string_view name) { byName[name]; });
  }
  if (byName.empty()) return;
  for (std::size_t i = 0; i < catalogPoints.size(); ++i) {
    const auto found = byName.find(catalogPoints[i].name);
    if (found != byName.end()) found->second.push_back(i);
  }
  std::vector<std::size_t> candidates;
  const auto addCandidates = [&byName, &candidates](std::string_view name) {
    const auto found = byName.find(name);
    if (found != byName.end())
      candidates.insert(candidates.end(), found->second.begin(), found->second.end());
  };

  StringList rows;
  for (const tsppoint& measured : FPoints) {
    if (!compared(measured)) continue;
    candidates.clear();
    forEachNamed(measured.nr.view(), addCandidates);
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (const std::size_t index : candidates) {
      const TGeoPointGNSS& catalog = catalogPoints[index];
      std::string dx, dy, distance;
      if (const std::optional<double> catalogX = KnownCatalogValue(catalog.x)) {
        // A point without easting is no point this one can repeat.
        if (!catalog.y) continue;
        const double deltaX = measured.x - *catalogX, deltaY = measured.y - *catalog.y;
        const double delta = std::hypot(deltaX, deltaY);
        if (delta > kControlMatchLimit) continue;
        dx = FormatFixed(FNumbers.planeDecimals, deltaX);
        dy = FormatFixed(FNumbers.planeDecimals, deltaY);
        distance = FormatFixed(FNumbers.planeDecimals, delta);
      }
      const std::optional<double> catalogH = KnownCatalogValue(catalog.h);
      const bool heights = measured.h && catalogH;
      std::string catalogRow =
          Cell(TColumn::PointName, catalog.name) +
          Cell(TColumn::PlaneX, catalogValue(catalog.x, FNumbers.planeDecimals)) +
          Cell(TColumn::PlaneY, catalogValue(catalog.y, FNumbers.planeDecimals)) +
          Cell(TColumn::PlaneH, catalogValue(catalog.h, FNumbers.heightDecimals));
      Renderer().AppendNoteCell(catalogRow, catalogNote, 4);
      rows.push_back(Row(catalogRow));
      rows.push_back(
          Row(Cell(TColumn::PointName, measured.nr) +
              PlaneValues(measured.x, measured.y, measured.h.value_or(0), measured.h.has_value()) +
              Cell(TColumn::Deviation, dx) + Cell(TColumn::Deviation, dy) +
              Cell(TColumn::Deviation, distance) +
              Cell(TColumn::LastDeviation,
                   heights ? FormatFixed(FNumbers.heightDecimals, *measured.h - *catalogH) : "")));
      break;
    }
  }
  if (rows.empty()) return;

  EndSection();
  AddHeading(Text("msgRpMsCt", "Wykaz współrzędnych płaskich i wysokości z pomiaru kontrolnego"));
  AddLine(TableOpen() + Row(DeviationTableHeader()));
  for (const std::string& row : rows) FReportSL.push_back(row);
  EndOpenTable(TTableEnd::OwnLine);
}

}  // namespace kelvano

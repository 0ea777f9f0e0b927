/*
 * Keeps the points in one vector and moves a 1-based cursor over it; look-ups by name go through a
 * hash index that is built on first use. The index and FIndexed describe a leading part of the
 * list, so code that removes points must reset both, while appending needs no such step. Imports
 * feed AddPoint from the point library or, failing that, from the built-in reader. The table must
 * be active beforehand, because AddPoint refuses points otherwise.
 */
#include "points/geo_table.h"

#include <filesystem>

#include "infra/language.h"
#include "infra/text_utils.h"
#include "points/point_file_reader.h"

namespace kelvano {

namespace {

// The first `count` characters of UTF-8 text.
std::string FirstCharacters(const std::string& text, size_t count) {
  size_t end = 0;
  for (size_t characters = 0; end < text.size() && characters < count; ++characters) {
    // A byte of the form 10xxxxxx continues a UTF-8 character, so the cut does not fall inside
    // one: the first two characters of "Łódź" take 4 bytes.
    ++end;
    while (end < text.size() && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
  }
  return text.substr(0, end);
}

TDiagnostic SkippedLinesWarning(const std::string& path, const TPointFileReadResult& read) {
  std::string text = Tr("msgPointLinesSkipped",
                        "%1: pominięto wiersze, które nie są punktami: %2 (pierwszy: wiersz %3)");
  text = ReplaceAll(text, "%1", path);
  text = ReplaceAll(text, "%2", std::to_string(read.skippedLines));
  TDiagnostic d;
  d.severity = TSeverity::Warning;
  d.file = path;
  d.line = static_cast<long long>(read.firstSkippedLine);
  d.key = "msgPointLinesSkipped";
  d.text = ReplaceAll(text, "%3", std::to_string(read.firstSkippedLine));
  return d;
}

}  // namespace

int TGeoTable::GetCount() const {
  return FActive ? static_cast<int>(PointList.size()) : -1;
}

void TGeoTable::Clear() {
  PointList.clear();
  FFirstOfName.clear();
  FIndexed = 0;
}

bool TGeoTable::AddPoint(const std::string& nr, const std::string& code, std::optional<double> x,
                         std::optional<double> y, std::optional<double> h) {
  if (!FActive || nr.empty()) return false;
  TGeoPointGNSS point;
  point.id = static_cast<int>(PointList.size()) + 1;
  point.name = FirstCharacters(nr, kGeoPointNameLength);
  point.code = FirstCharacters(code, kGeoPointCodeLength);
  point.x = x;
  point.y = y;
  point.h = h;
  PointList.push_back(std::move(point));
  return true;
}

bool TGeoTable::NrExists(const std::string& nr) {
  // The points added since the last look-up join the index (a table only read in order
  // never builds it).
  if (FIndexed > PointList.size()) {
    // Clear and Delete reset the index themselves, so a list shorter than the indexed part was
    // shortened through the public PointList; the index starts afresh.
    FFirstOfName.clear();
    FIndexed = 0;
  }
  // emplace leaves an existing entry alone, so the first of several equal names wins: for A, B, A
  // the name A keeps index 0 and the cursor goes to 1.
  for (; FIndexed < PointList.size(); ++FIndexed)
    FFirstOfName.emplace(PointList[FIndexed].name, FIndexed);
  const auto found = FFirstOfName.find(nr);
  if (found == FFirstOfName.end()) return false;
  FCurrentIndex = static_cast<int>(found->second) + 1;
  return true;
}

const TGeoPointGNSS* TGeoTable::PointAt(int idx) const {
  if (idx < 1 || idx > static_cast<int>(PointList.size())) return nullptr;
  return &PointList[static_cast<size_t>(idx) - 1];
}

const TGeoPointGNSS* TGeoTable::PointByName(const std::string& name) {
  return NrExists(name) ? CurrentPoint() : nullptr;
}

bool TGeoTable::First() {
  if (PointList.empty()) return false;
  FCurrentIndex = 1;
  return true;
}

bool TGeoTable::Last() {
  if (PointList.empty()) return false;
  FCurrentIndex = static_cast<int>(PointList.size());
  return true;
}

// A cursor still at 0 steps onto the first point; at the end of the list it stays where it is.
bool TGeoTable::Next() {
  if (FCurrentIndex >= static_cast<int>(PointList.size())) return false;
  ++FCurrentIndex;
  return true;
}

bool TGeoTable::Prior() {
  if (FCurrentIndex <= 1) return false;
  --FCurrentIndex;
  return true;
}

// Later points move down one place, which makes stored indices stale, hence the full reset. The
// cursor keeps its number and so stands on the following point. After deleting the third of three
// it is 3 with a count of 2: CurrentPoint gives nullptr and Prior goes to 2.
bool TGeoTable::Delete() {
  if (FCurrentIndex < 1 || FCurrentIndex > static_cast<int>(PointList.size())) return false;
  PointList.erase(PointList.begin() + (FCurrentIndex - 1));
  FFirstOfName.clear();
  FIndexed = 0;
  return true;
}

TDiagnostics TGeoTable::ImportFile(const std::string& filePath) {
  return ImportFile(filePath, DefaultPointLibraryPlaces());
}

TDiagnostics TGeoTable::ImportFile(const std::string& filePath,
                                   const TPointLibraryPlaces& libraryPlaces) {
  std::error_code error;
  if (!std::filesystem::exists(filePath, error)) return {};

  const std::string library = FindVistrelLibrary(libraryPlaces);
  const TLibraryPointFn addPoint = [this](const std::string& name, const std::string& code,
                                          std::optional<double> x, std::optional<double> y,
                                          std::optional<double> h) {
    AddPoint(name, code, x, y, h);
  };
  // False comes back only before a point was handed on, so the built-in reader can start without
  // adding points twice.
  if (!library.empty() && LoadPointsWithLibrary(library, filePath, addPoint)) return {};

  try {
    const TPointFileReadResult read = ReadPointFile(filePath, [this](const TNxyhkPoint& point) {
      AddPoint(point.name, point.code, point.x, point.y, point.h);
    });
    if (read.skippedLines > 0) return {SkippedLinesWarning(filePath, read)};
    return {};
  } catch (const std::exception& e) {
    TDiagnostic d = ErrorDiagnostic(diagnostic_key::kCatalogNotRead, e.what());
    d.file = filePath;
    return {d};
  }
}

}  // namespace kelvano

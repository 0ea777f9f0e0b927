// A table of named points with grid coordinates, held in memory: the catalog coordinates of
// a report. Points keep the order they were added in; names are not checked for duplicates.
// A point may lack any of x, y and h. One thread uses a table at a time.
#pragma once

#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "infra/date_time.h"
#include "points/point_library.h"
#include "infra/diagnostic.h"

namespace kelvano {

inline constexpr size_t kGeoPointNameLength = 20;  // characters
inline constexpr size_t kGeoPointCodeLength = 10;

// Only the in-memory kind is built; the others name storage the table does not offer.
enum class TGeoTableType { gttFile, gttQrGrid, gttDB, gttBinFile, gttBinFileGNSS, gttMemory };

struct TGeoPointGNSS {
  int id = 0;  // 1-based position when the point was added
  std::string longName;
  std::string name;  // at most 20 characters
  std::string code;  // at most 10 characters
  std::optional<double> x;  // northing, metres; none when missing
  std::optional<double> y;  // easting, metres
  std::optional<double> h;
  double lat = 0;
  double lon = 0;
  double eh = 0;
  TDateTime time = 0;
  unsigned char sourceType = 0;
  bool selected = false;
  std::string mdata;
  std::string xdata;
};

class TGeoTable {
 public:
  TGeoTableType GeoTableType = TGeoTableType::gttMemory;
  std::string FilePath;                 // not used by the in-memory kind
  std::vector<TGeoPointGNSS> PointList;  // read by the report in list order; changed only here

  bool Active() const { return FActive; }
  void SetActive(bool active) { FActive = active; }

  // -1 while not active.
  int GetCount() const;
  void Clear();

  // Adds nothing unless the table is active and the name is not empty. The name is cut to
  // 20 characters, the code to 10.
  bool AddPoint(const std::string& nr, const std::string& code, std::optional<double> x,
                std::optional<double> y, std::optional<double> h);

  // The first point of exactly this name (case-sensitive); the cursor moves onto it.
  bool NrExists(const std::string& nr);
  // Point idx (1-based); nullptr when idx is outside 1..count.
  const TGeoPointGNSS* PointAt(int idx) const;
  // The point under the cursor, or nullptr.
  const TGeoPointGNSS* CurrentPoint() const { return PointAt(FCurrentIndex); }
  // The first point of exactly this name, the cursor moved onto it; nullptr when none.
  const TGeoPointGNSS* PointByName(const std::string& name);

  // Cursor (1-based).
  bool First();
  bool Last();
  bool Next();
  bool Prior();
  int GetIndex() const { return FCurrentIndex; }
  void SetIndex(int index) { FCurrentIndex = index; }
  // Removes the point under the cursor when the cursor lies in 1..count.
  bool Delete();

  // Appends the points of a catalog coordinate file: through the point library when it is
  // found, otherwise with the built-in reader of plain "name x y h code" files. A missing
  // file reads nothing and says nothing. Lines that are not points are skipped; when the
  // built-in reader skipped any, a warning (key "msgPointLinesSkipped", the first such line
  // as its line) says how many, naming the file. A file that cannot be read gives an error
  // naming it (key diagnostic_key::kCatalogNotRead).
  TDiagnostics ImportFile(const std::string& filePath);
  TDiagnostics ImportFile(const std::string& filePath, const TPointLibraryPlaces& libraryPlaces);

 private:
  bool FActive = false;
  int FCurrentIndex = 0;
  // The index (from 0) of the first point of each name among the first FIndexed points, so
  // that a name is found at once.
  std::unordered_map<std::string, std::size_t> FFirstOfName;
  std::size_t FIndexed = 0;
};

}  // namespace kelvano

// Fuzz target: a catalog coordinates file read into a point table by the built-in reader
// (TGeoTable::ImportFile with no point library to be found), then every point read back.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_support.h"
#include "points/geo_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  const std::string path = fuzz::WriteInput(data, size, "catalog.txt");
  static const std::string empty =
      std::filesystem::path(fuzz::FuzzFolder().Write("empty/.keep", "")).parent_path().string();
  const TPointLibraryPlaces noLibrary{empty, empty};
  TGeoTable table;
  table.SetActive(true);
  (void)table.ImportFile(path, noLibrary);
  std::string name;
  for (int i = 1; i <= table.GetCount(); ++i) {
    const TGeoPointGNSS* point = table.PointAt(i);
    if (!point) std::abort();
    name = point->name;
    // The first point of the name is found, whatever comes after it.
    if (!table.NrExists(name) || table.GetIndex() > i) std::abort();
  }
  if (table.Last()) (void)table.NrExists(name);
  return 0;
}

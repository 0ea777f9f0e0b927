// Temporary files, a small projection database and look-ups for the text-format reader tests.
#pragma once

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/scoped_time_zone.h"
#include "support/temp_folder.h"

#include "geodesy/projections_manager.h"
#include "import/meas_data.h"
#include "import/meas_data_export_raw.h"

namespace kelvano::test {

// Points the program's projection manager at a database with the 1992 system (Poland) and
// one 2000 zone, for as long as the object lives.
class TestProjectionDatabase {
 public:
  TestProjectionDatabase() {
    const std::string file = folder_.WriteLines(
        "Projections.csv",
        {"NAME,ENABLED,EPSG,COUNTRIES,NMIN,EMIN,NMAX,EMAX,PROJ4DEF,CUSTOMPARAMS",
         "2000/7,1,2178,PL,5400000,7300000,6100000,7700000,+proj=tmerc,",
         "1992,1,2180,PL,100000,100000,800000,900000,+proj=tmerc,"});
    TProjectionsManager& m = ProjectionsManager();
    m.ProjectionsFilesPath = std::filesystem::path(file).parent_path().string();
    m.Projfile = "Projections.csv";
    m.ProjectionsDataCache.clear();
  }
  ~TestProjectionDatabase() {
    TProjectionsManager& m = ProjectionsManager();
    m.ProjectionsFilesPath.clear();
    m.Projfile.clear();
  }

 private:
  TempFolder folder_;
};

inline std::string FixturePath(const std::string& name) {
  // The fixtures live in data/ beside this header.
  return (std::filesystem::path(__FILE__).parent_path() / "data" / name).string();
}

inline std::vector<const TMeasPoint*> PointsOfType(const TMeasData& d, int type) {
  std::vector<const TMeasPoint*> out;
  for (const auto& p : d.MeasPointList) {
    if (p->sourceType == type) out.push_back(p.get());
  }
  return out;
}

inline StringList Rw5Lines(TMeasData& d) {
  TTextLines lines;
  WriteRW5Lines(d, lines);
  return lines.ToStrings();
}

// Degrees, minutes, seconds as decimal degrees.
inline double Dms(double d, double m, double s) { return d + m / 60.0 + s / 3600.0; }

}  // namespace kelvano::test

// Reads and writes the projection database file. The version follows from the file name:
// "proj.txt" is the older blank-separated form (version 1), "Projections.csv" the
// comma-separated form with a header (version 2); any other name reads and writes nothing.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "geodesy/projection.h"
#include "infra/text_utils.h"

namespace kelvano {

inline constexpr std::string_view kProjectionsCsvHeader =
    "NAME,ENABLED,EPSG,COUNTRIES,NMIN,EMIN,NMAX,EMAX,PROJ4DEF,CUSTOMPARAMS";

// One database line of the given version as a record; nothing for a line that cannot be read
// (too few fields, a limit that is not a finite number).
std::optional<TProjectionData> ParseProjectionLine(std::string_view line, int version);
// One record as a database line of the given version (1 or 2).
std::string FormatProjectionLine(const TProjectionData& data, int version);

class TProjectionsReaderWriter {
 public:
  const std::string& ProjectionsDatabasePath() const { return FProjectionsDatabasePath; }
  void SetProjectionsDatabasePath(const std::string& path);
  int DatabaseFileVersion() const { return FDatabaseFileVersion; }
  char Separator() const { return FSeparator; }

  // Appends one projection per readable line. A missing or unreadable file adds nothing.
  void ReadDatabaase(std::vector<TProjection>& projList) const;
  // Rewrites the file from the list. Throws std::runtime_error naming the file on failure.
  void WriteDatabase(const std::vector<TProjection>& projList) const;

  // First readable line, from the top of the file; an empty record when none.
  TProjectionData GetProjectionDataByName(const std::string& projName) const;
  TProjectionData GetProjectionDataByEPSG(int epsg) const;
  TProjectionData GetProjectionDataByNameOrEPSG(const std::string& projName, int epsg) const;
  // First readable, enabled line whose box holds the point strictly inside.
  TProjectionData GetProjectionDataByProjectedNE(double n, double e) const;

 private:
  // The file's lines without the version 2 header; empty when it cannot be read.
  StringList LoadDataLines() const;
  template <typename Pred>
  TProjectionData FindFirst(Pred pred) const;

  std::string FProjectionsDatabasePath;
  int FDatabaseFileVersion = 0;
  char FSeparator = '\0';
};

}  // namespace kelvano

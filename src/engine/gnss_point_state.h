// State of the measured GNSS points and base stations for one report body run: the pending
// observation, the current base and its pending table, the geoid separation in force and the
// SurvCE companion coordinates.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/base_station.h"
#include "engine/crd_file.h"
#include "engine/pending_observation.h"
#include "infra/text_utils.h"

namespace kelvano {

struct TGnssPointState : TPendingObservation, TBaseStation {
  bool BaseSeen = false;           // a base record was met in this run
  // A base table waiting for the next reported point: its caption and value cells as the
  // run's form writes them, and the height cell, which may still wait for the separation.
  struct TPendingBaseTable {
    std::string captions;
    std::string values;
    bool hasHeight = false;
    std::string heightText;
    std::optional<double> heightAwaitingSeparation;
  };
  std::vector<TPendingBaseTable> PendingBaseTables;
  // Ellipsoidal minus orthometric height, once a point with both heights has given it.
  std::optional<double> LastGeoidSep;
  std::vector<TCrdPoint> CrdPoints;  // SurvCE companion coordinates
  // The index in CrdPoints of the first record of each name, so that a large file is not
  // searched for every point.
  std::unordered_map<std::string, std::size_t> CrdFirstOfName;
  bool CrdPointsRead = false;
  bool PointFromHashLine = false;  // the stored point being handled came from a "#" line
  // The last search for a "Base ID read at rover: " line: searched from this line on, and
  // the line found (none: none to the end), so unnamed bases do not search the file each time.
  std::optional<std::size_t> BaseIdSearchedFrom;
  std::optional<std::size_t> BaseIdFoundAt;
};

}  // namespace kelvano

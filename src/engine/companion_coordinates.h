// The SurvCE ".crd" coordinates next to the raw file, read once a body run, with the first
// record of each name so that a large file is not searched for every point.
#pragma once

#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/crd_file.h"

namespace kelvano {

struct TCompanionCoordinates {
  std::vector<TCrdPoint> CrdPoints;
  // The index in CrdPoints of the first record of each name.
  std::unordered_map<std::string, std::size_t> CrdFirstOfName;
  bool CrdPointsRead = false;
};

}  // namespace kelvano

// The base stations of one report body run: the current base, whether any base was met,
// the base tables waiting for the next reported point, the geoid separation in force and
// where the search for a later base name stands.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "engine/base_station.h"
#include "infra/number_of_text.h"

namespace kelvano {

struct TBaseStationState : TBaseStation {
  bool BaseSeen = false;  // a base record was met in this run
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
  // The last search for a "Base ID read at rover: " line: searched from this line on, and
  // the line found (none: none to the end), so unnamed bases do not search the file each time.
  std::optional<std::size_t> BaseIdSearchedFrom;
  std::optional<std::size_t> BaseIdFoundAt;
  // BaseN and BaseE as numbers, read again only when those texts change (every vector
  // subtracts the base's plane coordinates).
  TNumberOfText BaseNNumber, BaseENumber;
};

}  // namespace kelvano

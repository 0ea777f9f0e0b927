// The total-station state of one report run: the occupied station, its orientation and the
// instrument and rod heights in force.
#pragma once

#include <string>

namespace kelvano {

struct TTotalStationState {
  std::string InstrHeight;    // instrument height as the last LS record wrote it
  double RodHeight = 0;       // rod (target) height; 99 or more = none recorded
  std::string RodHeightText;  // the same as written
  double StationN = 0;        // occupied station: northing, easting
  double StationE = 0;
  double StationElevation = 0;  // of the station mark
  double StationH = 0;          // of the instrument: mark elevation plus instrument height
  double FullCircle = 400;      // circle readings are in grads
  double Orientation = 0;       // radians added to circle readings to give azimuths
  bool Oriented = false;        // the station has a solved backsight
};

}  // namespace kelvano

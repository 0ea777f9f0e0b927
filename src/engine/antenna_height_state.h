// The antenna height in force during one report body run, and the correction range of the
// antenna-height table the run is in or waits for (engine/antenna_heights.cpp).
#pragma once

#include <string>

namespace kelvano {

struct TAntennaHeightState {
  std::string height = "0";  // in force, as the file gives it (99: unknown)
  bool unknown = false;      // the height in force is the file's unknown height
  std::string waitingLine;   // an antenna-height line to write before the next point

  // Correction ranges: the row of the table in force, the point that starts the range (while
  // it waits) or ends it, the height the file recorded before the range, and the correction
  // the range adds to the heights of its points.
  int tableRow = 1;
  std::string boundaryPoint;
  bool rangeWaiting = true;
  std::string fileHeight;
  double correction = 0;
};

}  // namespace kelvano

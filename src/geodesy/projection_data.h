// One entry of the projection database: a named coordinate system with the box of projected
// coordinates it covers, used to recognise the system of a file from its coordinate values.
#pragma once

#include <string>

namespace kelvano {

struct TProjectionData {
  bool Enabled = false;        // takes part in recognition
  std::string Name;            // system name as the national grid table knows it ("2000/6")
  std::string Countries;       // comma-separated country codes
  double MinProjectedN = 0;    // box of northings and eastings, metres
  double MinProjectedE = 0;
  double MaxProjectedN = 0;
  double MaxProjectedE = 0;
  int EPSGcode = 0;            // 0 when none
  std::string Proj4definition; // stored and written back, never evaluated
  std::string CustomParams;    // ";"-separated key=value items

  // Strictly inside the box: a point on a limit belongs to no box.
  bool Contains(double n, double e) const {
    return MinProjectedN < n && n < MaxProjectedN && MinProjectedE < e && e < MaxProjectedE;
  }

  bool UsesGridShiftFile() const;
  std::string GridShiftFileName() const;
};

}  // namespace kelvano

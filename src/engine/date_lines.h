// The observation dates of one report body run: the date of the observations being
// reported, the date line waiting to be written before the next point, and the last date
// line written (a day is announced once).
#pragma once

#include <string>

namespace kelvano {

struct TDateLines {
  std::string current;      // "dd-mm-yyyy" of the observation being reported
  std::string waiting;      // the date line to write before the next reported point
  std::string lastWritten;  // the last date line written
};

}  // namespace kelvano

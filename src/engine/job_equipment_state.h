// The job and equipment of one report body run, as its records and comments give them, and
// the lines last written for each, so that a repeated record does not repeat its lines.
#pragma once

#include <string>

namespace kelvano {

struct TJobEquipmentState {
  bool datumIsWgs84 = true;
  std::string streamName;    // correction stream from comments
  std::string firmwareName;  // field software or firmware
  std::string receiverType, receiverSerial;
  std::string l1Offset;         // L1 phase-centre offset, metres
  std::string rxAntennaHeight;  // from the last RX record, shown by the next EQ block
  struct TLastWritten {
    std::string jobName, jobDate, ellipsoid, pjLine, dtLine, haLine, vaLine, csLine, antenna,
        rtkFormat, geoidFile, userCS;
  } written;
};

}  // namespace kelvano

// The captions of one report run in the run's language, looked up once at the start of
// every report: the base and measured-point titles and the column captions of the GNSS
// tables (msg*) and of the total-station tables (TDmsg*).
#pragma once

#include <string>

namespace kelvano {

struct TReportMessages {
  std::string msgRpBaseSt, msgRpMeasPt, msgNr, msgCode, msgMode, msgDate, msgTime;
  std::string TDmsgNr, TDmsgCode, TDmsgMode;
};

}  // namespace kelvano

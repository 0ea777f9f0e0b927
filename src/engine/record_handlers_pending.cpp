// Record handlers whose report sections are not written yet: localisation, catalog
// points and total-station records. Each moves to the file of its section when that section is built; until then the
// record is read and left out.
#include "engine/gps_raw_report.h"

namespace kelvano {

void TGpsRawReport::HandleOC(const std::string&) {}
void TGpsRawReport::HandleBK(const std::string&) {}
void TGpsRawReport::HandleSS(const std::string&) {}
void TGpsRawReport::HandleOF(const std::string&) {}
void TGpsRawReport::HandleSP(const std::string&) {}
void TGpsRawReport::HandleDE(const std::string&) {}
void TGpsRawReport::HandleGR(const std::string&) {}

}  // namespace kelvano

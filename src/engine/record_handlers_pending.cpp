// Record handlers whose report sections are not written yet: measured points and their
// observations, base stations, localisation, catalog points and total-station records.
// Each moves to the file of its section when that section is built; until then the
// record is read and left out.
#include "engine/gps_raw_report.h"

namespace kelvano {

void TGpsRawReport::HandleEP(const std::string&) {}
void TGpsRawReport::HandleOC(const std::string&) {}
void TGpsRawReport::HandleBK(const std::string&) {}
void TGpsRawReport::HandleSS(const std::string&) {}
void TGpsRawReport::HandleBL(const std::string&) {}
void TGpsRawReport::HandleOF(const std::string&) {}
void TGpsRawReport::HandleSP(const std::string&) {}
void TGpsRawReport::HandleDE(const std::string&) {}
void TGpsRawReport::HandleGS(const std::string&) {}
void TGpsRawReport::HandleCT(const std::string&) {}
void TGpsRawReport::HandleRP(const std::string&) {}
void TGpsRawReport::HandleGR(const std::string&) {}
void TGpsRawReport::HandleGQ(const std::string&) {}
void TGpsRawReport::HandleCV(const std::string&) {}
void TGpsRawReport::HandleBP(const std::string&) {}
void TGpsRawReport::HandleRG(const std::string&) {}
void TGpsRawReport::HandleHCRV(const std::string&) {}

}  // namespace kelvano

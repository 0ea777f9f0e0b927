// Record handlers whose report sections are not written yet. Each moves to the file of
// its section when that section is built; until then the record is read and left out.
#include "engine/gps_raw_report.h"

namespace kelvano {

void TGpsRawReport::HandleJB(const std::string&) {}
void TGpsRawReport::HandleES(const std::string&) {}
void TGpsRawReport::HandlePJ(const std::string&) {}
void TGpsRawReport::HandleDT(const std::string&) {}
void TGpsRawReport::HandleHA(const std::string&) {}
void TGpsRawReport::HandleVA(const std::string&) {}
void TGpsRawReport::HandleCS(const std::string&) {}
void TGpsRawReport::HandleEP(const std::string&) {}
void TGpsRawReport::HandleRX(const std::string&) {}
void TGpsRawReport::HandleEQ(const std::string&) {}
void TGpsRawReport::HandleAH(const std::string&) {}
void TGpsRawReport::HandleLS(const std::string&) {}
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
void TGpsRawReport::HandleComment(const std::string&) {}

}  // namespace kelvano

// Record handlers whose report sections are not written yet: localisation, catalog
// points and total-station records. Each moves to the file of its section when that section is built; until then the
// record is read and left out.
#include "engine/gps_raw_report.h"

namespace kelvano {

void TGpsRawReport::HandleCT(const std::string&) {}
void TGpsRawReport::HandleRP(const std::string&) {}

}  // namespace kelvano

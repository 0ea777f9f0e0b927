// The localisation-point measurement list of one report body run: the points that a CT/RP
// record pair reports with the controller's residuals, waiting for the horizontal or
// vertical adjustment (HA, VA) that the localisation produced.
#pragma once

#include <string>

#include "infra/text_utils.h"

namespace kelvano {

struct TLocalisationList {
  StringList lines;  // report lines of the list, written at the next HA or VA record
  bool open = false;  // the list has its title and header
  // The control point of the last CT record.
  std::string pointName;
  std::string pointType;  // "0D", "1D", "2D", "3D" or empty
  std::string horizontalResidual, verticalResidual;  // as the controller wrote them
};

}  // namespace kelvano

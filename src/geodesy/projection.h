// A projection of the database list: its record and a slot for a compiled projection object,
// which this program never builds (definitions are stored, not evaluated).
#pragma once

#include "geodesy/projection_data.h"

namespace kelvano {

class TProjection {
 public:
  TProjection() = default;
  explicit TProjection(const TProjectionData& data) : Data(data) {}

  void* Proj4Obj = nullptr;  // always null
  TProjectionData Data;
};

}  // namespace kelvano

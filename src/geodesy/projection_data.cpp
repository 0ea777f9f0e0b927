/*
 * Finds the grid shift file a definition refers to, looking in the PROJ.4 text first and then in
 * the custom parameters.
 */
#include "geodesy/projection_data.h"

#include "infra/text_utils.h"

namespace kelvano {

namespace {
constexpr std::string_view kNadgrids = "nadgrids=";
}

bool TProjectionData::UsesGridShiftFile() const {
  bool proj4Grid = Proj4definition.find(kNadgrids) != std::string::npos &&
                   Proj4definition.find("nadgrids=@null") == std::string::npos;
  return proj4Grid || CustomParams.find("gridshift=") != std::string::npos;
}

std::string TProjectionData::GridShiftFileName() const {
  size_t at = Proj4definition.find(kNadgrids);
  if (at != std::string::npos) {
    size_t start = at + kNadgrids.size();
    // The value runs to the next " +", so "+nadgrids=a.gsb +units=m" gives "a.gsb".
    size_t end = Proj4definition.find(" +", start);
    // A definition that ends with the grid parameter still names its file.
    std::string name = Proj4definition.substr(start, end == std::string::npos ? end : end - start);
    if (name == "@null") return {};
    return name;
  }
  KeyValueResult kv = GetKeyValue(CustomParams, "gridshift", ";", true);
  if (!kv.found) return {};
  // Only the text after the first comma is the file name: "x,b.gsb" gives "b.gsb", and a value
  // without a comma is taken whole.
  size_t comma = kv.value.find(',');
  return comma == std::string::npos ? kv.value : kv.value.substr(comma + 1);
}

}  // namespace kelvano

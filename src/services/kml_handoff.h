// "Wyświetl wszystko w Google Earth": the report's KML opened with the program registered
// for ".kml" files.
#pragma once

#include <functional>
#include <string>

#include "services/user_interaction.h"

namespace kelvano {

// Writes the KML file at the given path; true on success (the report's KML export).
using TKmlWriter = std::function<bool(const std::string& path)>;

// "Kelvano_" + n + ".kml" in `folder`, n a random whole number from 0 to 100000.
std::string NewKmlHandOffPath(const std::string& folder);

// Writes the KML in the temporary folder; when that succeeds, opens it and registers it for
// removal at the end of the run. Returns the path, or empty when nothing was written.
std::string ShowInGoogleEarth(const TKmlWriter& writeKml, TUserInteraction& user);

}  // namespace kelvano

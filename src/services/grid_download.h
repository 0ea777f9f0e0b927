// Grid-shift files of the projections that need one, fetched from the maker's web server
// into the user's grid folder when the user agrees.
#pragma once

#include <string>

#include "geodesy/projection_data.h"
#include "geodesy/projections_manager.h"
#include "services/user_interaction.h"

namespace kelvano {

inline constexpr const char* kGridsSection = "Grids";
inline constexpr const char* kGridServerUrlKey = "GridServerUrl";
// A stand-in for the maker's web server; the real one is set in the settings file.
inline constexpr const char* kDefaultGridServerUrl = "https://www.ardentis.example/";

// Server address + "support_/projections/grids/" + the file name (escaped for a URL).
std::string GridFileUrl(const std::string& serverUrl, const std::string& fileName);

// True when the projection needs no grid file or its file is in the grid folder already.
// Otherwise asks whether to download it; true when it was downloaded. A file name that is
// not a plain name (folders, "..") is never fetched.
bool DownloadGridFromServerIfNeeded(TProjectionsManager& projections,
                                    const TProjectionData& projData, TUserInteraction& user);

}  // namespace kelvano

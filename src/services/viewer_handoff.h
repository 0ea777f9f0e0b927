// The companion viewer Vistrel: the check that its point library is installed, the viewer
// program beside that library, and handing the report's points to it.
#pragma once

#include <string>
#include <vector>

#include "points/point_library.h"
#include "services/reported_point.h"
#include "services/user_interaction.h"

namespace kelvano {

inline constexpr const char* kViewerFileName = "KelvanoXYH.txt";
inline constexpr const char* kViewerProgramName = "Vistrel";

// The library's folder + "/Vistrel" when the library is found, otherwise empty. Whether the
// program exists is not tested.
std::string FindVistrelExe(const TPointLibraryPlaces& places = DefaultPointLibraryPlaces());

// False, after a warning with OK and Help, when the library's format list is empty.
bool CheckVistrelLibrary(TUserInteraction& user,
                         const TPointLibraryPlaces& places = DefaultPointLibraryPlaces());

// Writes "KelvanoXYH.txt" in `folder` (the points file layout, ANSI, CR LF) after deleting an
// older one; when that cannot be deleted, a new temporary name + ".txt" is used. Returns the
// path. Throws std::runtime_error naming the file when it cannot be written.
std::string WriteViewerFile(const std::vector<TReportedPoint>& points, int precXY, int precH,
                            const std::string& folder);

// "Wyświetl pomierzone punkty w Vistrel": without the viewer, asks whether to open the
// viewer's web page; otherwise writes the file in the temporary folder and starts the viewer
// with its path (no shell; the program does not wait).
void ShowPointsInVistrel(const std::vector<TReportedPoint>& points, int precXY, int precH,
                         TUserInteraction& user,
                         const TPointLibraryPlaces& places = DefaultPointLibraryPlaces());

}  // namespace kelvano

// Process-wide values of the running program: the raw file being reported, where its
// report was last saved, what kind of file it came from, and the display precisions.
// They are read by the report body and by the commands that work on the last report.
#pragma once

#include <string>

namespace kelvano {

// Full path of the raw file being reported; empty until the first open.
extern std::string RawFilePath;
// Path under which the report was last saved; emptied by every open and refresh.
extern std::string SavedReportPath;

// Source-format flags, set by every open from the file's extension and first line.
extern bool SourceIsCsv;      // ".CSV" or ".TXT"
extern bool SourceIsDat;      // ".DAT"
extern bool SourceIsJxl;      // ".JXL"
extern bool SourceIsXml;      // ".XML"
extern bool SourceIsXpadJob;  // ".RAW" whose first line begins with "JOB,"
// The engine's RW5 lines were written by the RW5 writer rather than loaded from the file.
extern bool SourceConverted;

// Decimals shown for plane coordinates, heights and latitude/longitude.
inline constexpr int kDefaultPrecXY = 3;
inline constexpr int kDefaultPrecH = 3;
inline constexpr int kDefaultPrecBL = 7;
extern int PrecXY;  // 1..4
extern int PrecH;   // 1..4
extern int PrecBL;  // 1..9

}  // namespace kelvano

// File-name helpers, temporary folders, file times and time-zone arithmetic shared by the
// desktop program and the command. Nothing here needs a GUI toolkit.
#pragma once

#include <string>

#include "infra/date_time.h"

namespace kelvano {

// The file name of `path` without its folder and cut before its extension ("C:/a/job1.rw5" ->
// "job1"; a name without extension stays whole). Both "/" and "\" separate folders.
std::string FileNameNoExt(const std::string& path);
// The folder part of `path` (with its separator) followed by FileNameNoExt(path).
std::string PathNoExt(const std::string& path);

// The system's temporary folder with a trailing separator.
std::string GetTempFolder();
// A fresh name in the temporary folder: the current date and time as digits only and a
// random number from 0 to 9998; no extension, nothing is created.
std::string MakeTempFileName();
// A folder only the current user may use, for temporary files with fixed names: the
// per-user runtime folder when the system provides one, otherwise "kelvano-<user id>" in the
// temporary folder (created with owner-only rights; a folder of that name that belongs to
// someone else, is a link or is open to others is refused and a fresh private folder is made
// instead). With a trailing separator. Throws std::runtime_error when no folder can be made.
std::string PrivateTempFolder();

// Makes a write beyond the process's file-size limit (RLIMIT_FSIZE) fail as a write error
// instead of ending the process, so the write's own clean-up runs. Call once at start-up.
void TreatFileSizeLimitAsWriteError();

// Copies with overwriting; true only when the copy succeeded and `dest` exists afterwards.
bool CopyFileTo(const std::string& source, const std::string& dest);

struct TFileTimes {
  TDateTime creation = 0;    // the status-change time where the file system keeps no birth time
  TDateTime lastAccess = 0;
  TDateTime lastWrite = 0;
};
// The three times of a file as local standard time (the zone's standard bias applied,
// daylight saving not); false when the file cannot be opened for reading.
bool GetFileTimes(const std::string& path, TFileTimes& times);

// UTC minus local time in minutes now (60 one hour west of Greenwich, -60 one hour east).
int GetTimeZoneBias();
// The zone's standard-time bias (daylight saving not applied), in minutes.
int GetStandardTimeZoneBias();
// t + bias/1440 and t - bias/1440; whole days are added while the result is negative, so the
// time of day stays within a day.
TDateTime LocalToUtcWithBias(TDateTime local, int biasMinutes);
TDateTime UtcToLocalWithBias(TDateTime utc, int biasMinutes);
TDateTime LocalToUtc(TDateTime local);

}  // namespace kelvano

// Temporary files: fresh names in the temporary folder and the register of files to remove
// later (sections "NewTmpFiles" and "OldTmpFiles" of the settings file).
#pragma once

#include <string>

namespace kelvano {

// The temporary folder, without a trailing separator.
std::string GetTempFolder();

// Temporary folder + the current date and time as digits + a random number from 0 to 9998,
// without extension. The file is not created.
std::string MakeTempFileName();

enum class TTempFileKind {
  RemoveAtExit = 0,       // "NewTmpFiles": removed at the end of this run (or the next start)
  RemoveAtNextStart = 1,  // "OldTmpFiles": other programs may still hold it open at exit
};

// Records the file in the settings file for later removal. Errors are swallowed: a file that
// cannot be registered merely stays in the temporary folder.
void RegisterTempFile(const std::string& path, TTempFileKind kind);

}  // namespace kelvano

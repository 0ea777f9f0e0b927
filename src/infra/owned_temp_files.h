// The temporary files the program makes beside a file it replaces (write the new content,
// then rename it over the old). They carry a name the program owns,
// ".NAME.kelvano-HOST-PID-NONCE.tmp", so that a later run recognises the ones a killed or
// crashed run left behind and removes them: those whose process on this computer is gone,
// and any older than kStaleTempFileAge (a process of another computer on a shared folder, a
// process number used again).
#pragma once

#include <chrono>
#include <string>

namespace kelvano {

inline constexpr std::chrono::hours kStaleTempFileAge{12};

// A fresh name (no folder) for a temporary file beside the file named `targetName`.
std::string OwnedTempFileName(const std::string& targetName);

// Whether `fileName` is a name OwnedTempFileName gives (for any target).
bool IsOwnedTempFileName(const std::string& fileName);

// Removes the stale temporary files of the program in `folder` (see above). Each folder is
// looked through once per run; errors are ignored. May be called from several threads.
void RemoveStaleTempFiles(const std::string& folder);

}  // namespace kelvano

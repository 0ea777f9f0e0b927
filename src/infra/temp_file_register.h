// The register of temporary files in the settings file, so that files left behind by a run
// are removed at the next start.
//
// Section "NewTmpFiles" holds files to remove when the program ends, "OldTmpFiles" files that
// other programs may still hold open at exit and that go at the next start. Keys are numbers,
// values full paths.
#pragma once

#include <string>

namespace kelvano {

inline constexpr const char* kNewTempFilesSection = "NewTmpFiles";
inline constexpr const char* kOldTempFilesSection = "OldTmpFiles";

enum class TTempFileKind {
  New = 0,  // removed at exit
  Old = 1,  // removed at the next start
};

// Deletes every file listed in `section` and removes the entries of files that are gone; a file
// that cannot be deleted keeps its entry. Errors of the settings file are swallowed.
void DeleteRegisteredTempFiles(const std::string& section);

// Registers `path` in the kind's section under the run's next registration number (a number
// still held by a file that could not be deleted earlier is skipped).
// Errors are swallowed: a file that cannot be registered merely stays where it is.
void RegisterTempFile(const std::string& path, TTempFileKind kind);

// One per program run: cleans both sections when created, "NewTmpFiles" when destroyed.
class TTempFileRegister {
 public:
  TTempFileRegister();
  ~TTempFileRegister();
  TTempFileRegister(const TTempFileRegister&) = delete;
  TTempFileRegister& operator=(const TTempFileRegister&) = delete;

  // Registers `path` under the next free number of the kind's section (a number still held by
  // a file that could not be deleted earlier is skipped). Errors are swallowed.
  void RegisterTempFile(const std::string& path, TTempFileKind kind) {
    kelvano::RegisterTempFile(path, kind);
  }
};

}  // namespace kelvano

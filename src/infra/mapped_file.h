// A file's bytes mapped read-only into memory rather than read into a buffer: nothing is
// copied or cleared first, and the pages a walk over the bytes has passed can be handed back
// to the system, so a large file costs little more memory than the part being read. The file
// must stay as it is while the mapping lives: a file cut short meanwhile ends the process
// when a page past its new end is read, so it suits a short-lived program (the command) and
// not one that keeps a file open while the user works.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace kelvano {

class TMappedFile {
 public:
  // Maps the regular file `path`. Throws TDiagnosticError (diagnostic_key::kFileNotRead)
  // naming it, as loading a text file does, when it is missing, not a regular file or
  // cannot be mapped.
  static std::shared_ptr<const TMappedFile> Open(const std::string& path);
  // Maps the open file `descriptor` (which stays open: the caller closes it); `name` names it
  // in the error thrown when it cannot be mapped.
  static std::shared_ptr<const TMappedFile> OpenDescriptor(int descriptor,
                                                           const std::string& name);
  // Whether files can be mapped here at all (else Open always throws).
  static bool Available();

  TMappedFile(const TMappedFile&) = delete;
  TMappedFile& operator=(const TMappedFile&) = delete;
  ~TMappedFile();

  std::string_view Bytes() const { return {FData, FSize}; }
  // Lets the system take back the memory of the pages lying wholly before `offset`; they are
  // read from the file again when touched. A hint only: the bytes stay what they are. Safe
  // while other threads read the bytes.
  void ReleaseBefore(std::size_t offset) const;

 private:
  TMappedFile() = default;
  const char* FData = nullptr;
  std::size_t FSize = 0;
};

}  // namespace kelvano

// An advisory lock that serialises the writers of one file (the settings file) between
// processes and between threads: an exclusive lock on a lock file beside it ("NAME.lock"),
// held for the life of the object. Readers take no lock: every write replaces the file whole
// through a rename.
//
// POSIX: flock() on a descriptor of the object's own, so two objects exclude each other also
// within one process; the holder removes the lock file when it leaves, and a waiter that then
// holds the removed file tries again on the name. Windows: LockFileEx on the lock file, which
// stays in place.
#pragma once

#include <chrono>
#include <string>

namespace kelvano {

class TFileLock {
 public:
  // Waits up to `patience` for the lock of `path` and throws std::runtime_error naming the
  // file when another holder keeps it longer. When the lock file cannot be made (a folder
  // that cannot be written, a device) no lock is held: the write that follows fails or goes
  // through on its own.
  explicit TFileLock(const std::string& path,
                     std::chrono::milliseconds patience = std::chrono::seconds(30));
  ~TFileLock();
  TFileLock(const TFileLock&) = delete;
  TFileLock& operator=(const TFileLock&) = delete;

  bool Held() const { return FHeld; }

 private:
#ifdef _WIN32
  void* FHandle = nullptr;
#else
  int FHandle = -1;
#endif
  bool FHeld = false;
  std::string FLockPath;
};

// The lock file of `path`: beside the file the path leads to after its links, named like it
// with ".lock" added.
std::string LockFilePath(const std::string& path);

}  // namespace kelvano

#include "infra/file_lock.h"

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace kelvano {

namespace fs = std::filesystem;

std::string LockFilePath(const std::string& path) {
  std::error_code ec;
  fs::path target = fs::weakly_canonical(path, ec);
  if (ec || target.empty()) target = path;
  return target.string() + ".lock";
}

namespace {

constexpr std::chrono::milliseconds kRetryPause{5};

[[noreturn]] void ThrowStillLocked(const std::string& path) {
  throw std::runtime_error("Cannot write file \"" + path +
                           "\": another program keeps it locked (\"" + LockFilePath(path) + "\")");
}

}  // namespace

#ifdef _WIN32

TFileLock::TFileLock(const std::string& path, std::chrono::milliseconds patience) {
  const std::string lockPath = LockFilePath(path);
  HANDLE file = CreateFileA(lockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                            OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    OVERLAPPED whole{};
    if (LockFileEx(file, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                   MAXDWORD, &whole)) {
      FHandle = file;
      FHeld = true;
      return;
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      CloseHandle(file);
      ThrowStillLocked(path);
    }
    std::this_thread::sleep_for(kRetryPause);
  }
}

TFileLock::~TFileLock() {
  if (!Held()) return;
  OVERLAPPED whole{};
  UnlockFileEx(FHandle, 0, MAXDWORD, MAXDWORD, &whole);
  CloseHandle(FHandle);
}

#else

TFileLock::TFileLock(const std::string& path, std::chrono::milliseconds patience)
    : FLockPath(LockFilePath(path)) {
  const auto deadline = std::chrono::steady_clock::now() + patience;
  for (;;) {
    // Read access is enough for a lock, so a lock file another user made serves as well.
    const int descriptor =
        ::open(FLockPath.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (descriptor < 0) return;
    bool locked = false;
    for (;;) {
      if (::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
        locked = true;
        break;
      }
      if (errno != EWOULDBLOCK && errno != EINTR) break;  // a file system without locks
      if (std::chrono::steady_clock::now() >= deadline) {
        ::close(descriptor);
        ThrowStillLocked(path);
      }
      std::this_thread::sleep_for(kRetryPause);
    }
    if (!locked) {
      ::close(descriptor);
      return;
    }
    // The holder before removed the lock file on leaving: a lock on that file is no lock;
    // the one now under the name counts.
    struct stat held {}, named {};
    if (::fstat(descriptor, &held) == 0 && ::stat(FLockPath.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino) {
      FHandle = descriptor;
      FHeld = true;
      return;
    }
    ::close(descriptor);
  }
}

TFileLock::~TFileLock() {
  if (!Held()) return;
  // Removed while still held, so nothing stays beside the file; a waiter that locked the
  // removed file sees that and takes the lock under the name afresh.
  ::unlink(FLockPath.c_str());
  ::close(FHandle);
}

#endif

}  // namespace kelvano

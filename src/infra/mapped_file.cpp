/*
 * Maps a file read-only and shares the mapping through a shared_ptr, whose last owner unmaps it.
 * Open checks the path, opens a descriptor and leaves the mapping to OpenDescriptor, which callers
 * holding a descriptor use directly. Failures on the way become a TDiagnosticError that names the
 * file. Without mmap the same functions exist, but opening always throws and releasing does
 * nothing.
 */
#include "infra/mapped_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "infra/diagnostic.h"

#if defined(__unix__) || defined(__APPLE__)
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#define KELVANO_HAVE_MMAP 1
#endif

namespace kelvano {

namespace {

// Failures as the loading of a text file reports them (infra/text_file.h).
[[noreturn]] void ThrowReadError(const std::string& path, std::string text) {
  TDiagnostic d = ErrorDiagnostic(diagnostic_key::kFileNotRead, std::move(text));
  d.file = path;
  throw TDiagnosticError(std::move(d));
}

[[noreturn]] void ThrowOpenError(const std::string& path, const std::string& why) {
  ThrowReadError(path, "Cannot open file \"" + path + "\": " + why);
}

}  // namespace

#ifdef KELVANO_HAVE_MMAP

bool TMappedFile::Available() { return true; }

std::shared_ptr<const TMappedFile> TMappedFile::Open(const std::string& path) {
  std::error_code ec;
  // Checked before the open, because opening a FIFO for reading would wait for a writer.
  if (!std::filesystem::is_regular_file(path, ec)) {
    ThrowOpenError(path, std::filesystem::exists(path, ec) ? "not a regular file"
                                                           : "file not found");
  }
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) ThrowOpenError(path, std::strerror(errno));
  try {
    std::shared_ptr<const TMappedFile> file = OpenDescriptor(fd, path);
    ::close(fd);  // the mapping keeps the file
    return file;
  } catch (...) {
    ::close(fd);
    throw;
  }
}

std::shared_ptr<const TMappedFile> TMappedFile::OpenDescriptor(int fd, const std::string& path) {
  struct stat status {};
  if (::fstat(fd, &status) != 0) ThrowOpenError(path, std::strerror(errno));
  // The constructor is private, so make_shared cannot reach it. From here on the destructor cleans
  // up if mapping throws: FData is still null then and nothing is unmapped.
  std::shared_ptr<TMappedFile> file(new TMappedFile());
  file->FSize = static_cast<std::size_t>(status.st_size);
  // mmap refuses a length of zero. An empty file therefore keeps a null FData and a zero FSize,
  // and Bytes() gives an empty view.
  if (file->FSize > 0) {
    void* data = ::mmap(nullptr, file->FSize, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED)
      ThrowReadError(path, "Cannot read file \"" + path + "\": " + std::strerror(errno));
    file->FData = static_cast<const char*>(data);
  }
  return file;
}

TMappedFile::~TMappedFile() {
  if (FData) ::munmap(const_cast<char*>(FData), FSize);
}

void TMappedFile::ReleaseBefore(std::size_t offset) const {
  if (!FData) return;
  static const std::size_t kPage = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // Rounded down so that the page holding `offset` stays: with 4096-byte pages an offset of 10000
  // releases the first 8192 bytes. An offset past the end counts as the end.
  const std::size_t end = std::min(offset, FSize) / kPage * kPage;
  // The mapping starts on a page; a refusal only leaves the pages where they are.
  if (end > 0) ::madvise(const_cast<char*>(FData), end, MADV_DONTNEED);
}

#else

bool TMappedFile::Available() { return false; }

std::shared_ptr<const TMappedFile> TMappedFile::Open(const std::string& path) {
  ThrowOpenError(path, "files cannot be mapped on this system");
}

std::shared_ptr<const TMappedFile> TMappedFile::OpenDescriptor(int, const std::string& path) {
  ThrowOpenError(path, "files cannot be mapped on this system");
}

TMappedFile::~TMappedFile() = default;

void TMappedFile::ReleaseBefore(std::size_t) const {}

#endif

}  // namespace kelvano

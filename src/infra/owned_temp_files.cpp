/*
 * Makes names for temporary files that record which computer and process made them, and uses those
 * names later to clear away leftovers. The writer and the parser share the mark, the ending and
 * HostPart, so a change to the layout must be made in both. Cleaning walks a folder once per run,
 * skips names that do not parse, and removes a file when it is old enough or its process is known
 * to be gone.
 */
#include "infra/owned_temp_files.h"

#include <filesystem>
#include <mutex>
#include <random>
#include <set>
#include <system_error>

#ifdef _WIN32
#include <process.h>
#else
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace kelvano {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOwnerMark = ".kelvano-";
constexpr const char* kTempEnding = ".tmp";
// Enough of the target's name to tell it; the whole temporary name stays a valid file name.
constexpr std::size_t kMaxNamePart = 120;

long CurrentProcessId() {
#ifdef _WIN32
  return static_cast<long>(_getpid());
#else
  return static_cast<long>(::getpid());
#endif
}

// This computer's name in letters and digits only (no separator of the temporary name).
const std::string& HostPart() {
  static const std::string host = [] {
    std::string name;
#ifndef _WIN32
    char buffer[256] = {};
    // One byte less than the buffer is offered, so the zeroed last byte ends the name even if it
    // was cut short.
    if (::gethostname(buffer, sizeof buffer - 1) == 0) name = buffer;
#endif
    std::string kept;
    for (const char c : name)
      if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) kept += c;
    if (kept.size() > 32) kept.resize(32);
    // The field must not be empty, as ParseOwnedName refuses a name without a host.
    return kept.empty() ? std::string("host") : kept;
  }();
  return host;
}

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

struct TOwnedName {
  std::string host;
  long pid = 0;
};

// The maker of a temporary name of the program; false for any other name.
bool ParseOwnedName(const std::string& fileName, TOwnedName& owner) {
  const std::string ending = kTempEnding;
  if (fileName.size() < 2 || fileName[0] != '.' || fileName.size() <= ending.size() ||
      fileName.compare(fileName.size() - ending.size(), ending.size(), ending) != 0)
    return false;
  // Searched from the right, since the target's own name may contain the mark. In
  // ".a.txt.kelvano-pc1-4242-77.tmp" the mark is at 6 and the fields are "pc1-4242-77", which
  // split into host "pc1", process 4242 and nonce 77.
  const std::size_t mark = fileName.rfind(kOwnerMark);
  if (mark == std::string::npos || mark == 0) return false;
  // HOST-PID-NONCE between the mark and the ending.
  const std::string fields = fileName.substr(mark + std::char_traits<char>::length(kOwnerMark),
                                             fileName.size() - ending.size() - mark -
                                                 std::char_traits<char>::length(kOwnerMark));
  const std::size_t second = fields.rfind('-');
  if (second == std::string::npos || second == 0) return false;
  const std::size_t first = fields.rfind('-', second - 1);
  if (first == std::string::npos || first == 0) return false;
  const std::string pid = fields.substr(first + 1, second - first - 1);
  // At most nine digits, so that std::stol cannot overflow even where long has 32 bits.
  if (!AllDigits(pid) || pid.size() > 9 || !AllDigits(fields.substr(second + 1))) return false;
  owner.host = fields.substr(0, first);
  owner.pid = std::stol(pid);
  return true;
}

// Whether the process that made a temporary file is known to be gone.
bool MakerIsGone(const TOwnedName& owner) {
  if (owner.host != HostPart()) return false;  // another computer's: only its age tells
  if (owner.pid == CurrentProcessId()) return false;
#ifdef _WIN32
  return false;
#else
  // Signal 0 sends nothing and only asks whether the process exists. ESRCH alone means it does
  // not; a refusal for lack of rights means it is running under another user. Zero is excluded
  // because kill would take it as the caller's own process group.
  return owner.pid > 0 && ::kill(static_cast<pid_t>(owner.pid), 0) != 0 && errno == ESRCH;
#endif
}

}  // namespace

std::string OwnedTempFileName(const std::string& targetName) {
  std::string namePart = targetName.substr(0, kMaxNamePart);
  // Not cut inside a UTF-8 character.
  while (namePart.size() < targetName.size() && !namePart.empty() &&
         (static_cast<unsigned char>(targetName[namePart.size()]) & 0xC0) == 0x80)
    namePart.pop_back();
  // One generator for each thread, so that no lock is needed.
  thread_local std::mt19937_64 generator{std::random_device{}()};
  // The nonce is written in digits only, at most 12 of them, as the parser expects. The name is
  // not checked against files already in the folder.
  return "." + namePart + kOwnerMark + HostPart() + "-" + std::to_string(CurrentProcessId()) +
         "-" + std::to_string(generator() % 1000000000000ULL) + kTempEnding;
}

bool IsOwnedTempFileName(const std::string& fileName) {
  TOwnedName owner;
  return ParseOwnedName(fileName, owner);
}

void RemoveStaleTempFiles(const std::string& folder) {
  static std::mutex lock;
  static std::set<std::string> lookedThrough;
  std::error_code ec;
  const fs::path where = fs::absolute(folder.empty() ? fs::path(".") : fs::path(folder), ec);
  {
    // The lock covers only the set, not the walk. A second caller for the same folder returns at
    // once, perhaps while the first is still removing files.
    const std::lock_guard<std::mutex> hold(lock);
    // The normalised absolute path is the key, so "x/../y" and "y" count as one folder; symbolic
    // links are not resolved.
    if (!lookedThrough.insert(where.lexically_normal().string()).second) return;
  }
  const auto now = fs::file_time_type::clock::now();
  for (fs::directory_iterator entry(where, ec), end; !ec && entry != end; entry.increment(ec)) {
    TOwnedName owner;
    if (!ParseOwnedName(entry->path().filename().string(), owner)) continue;
    // Kept apart from `ec`, which ends the loop: a file that vanishes or cannot be examined must
    // not stop the walk.
    std::error_code fileError;
    // is_regular_file follows links, so a link to a regular file has to be excluded by the second
    // test.
    if (!entry->is_regular_file(fileError) || entry->is_symlink(fileError)) continue;
    const auto written = entry->last_write_time(fileError);
    // A failed last_write_time returns the earliest time there is, which would pass for very old
    // without the test of fileError.
    const bool old = !fileError && now - written > kStaleTempFileAge;
    if (old || MakerIsGone(owner)) fs::remove(entry->path(), fileError);
  }
}

}  // namespace kelvano

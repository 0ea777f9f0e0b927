/*
 * Splits paths, finds temporary folders, copies files, reads file times and shifts times between
 * local and UTC. The temporary-folder functions return text ending in a separator, so callers
 * append a name directly. Biases are minutes of UTC minus local time, so adding one leads to UTC
 * and subtracting one leads to local time. Times are counted in days, which is why minutes are
 * divided by 1440.
 */
#include "infra/system_utils.h"

#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

namespace kelvano {

namespace fs = std::filesystem;

namespace {

// Index just past the last separator: 5 for "C:/a/job1.rw5", and 0 when there is no folder part,
// so substr then takes the whole text.
std::size_t NameStart(const std::string& path) {
  const std::size_t sep = path.find_last_of("/\\");
  return sep == std::string::npos ? 0 : sep + 1;
}

std::string WithSeparator(std::string folder) {
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

// An existing folder that is ours alone: a real folder (not a link), owned by us, no rights
// for group or others.
bool IsPrivateFolder(const std::string& folder) {
  struct stat st {};
  // lstat looks at the name itself; stat would follow a link and report on the folder behind it.
  if (lstat(folder.c_str(), &st) != 0) return false;
  return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

TDateTime FromTimespec(const timespec& ts) {
  return UnixSecondsToDateTime(static_cast<double>(ts.tv_sec) + ts.tv_nsec / 1e9);
}

// Adds the smallest number of whole days that brings t to zero or above: -1.25 gets 2 and becomes
// 0.75. NaN and infinities pass through unchanged.
TDateTime AddWholeDaysWhileNegative(TDateTime t) {
  if (std::isfinite(t) && t < 0) t += std::ceil(-t);
  return t;
}

}  // namespace

std::string FileNameNoExt(const std::string& path) {
  const std::string name = path.substr(NameStart(path));
  const std::size_t dot = name.rfind('.');
  // A dot in first place starts a hidden file's name, not an extension, so ".profile" stays whole.
  if (dot == std::string::npos || dot == 0) return name;
  // Cut before the first occurrence of the extension (".rw5" in "a.rw5.rw5" leaves "a").
  return name.substr(0, name.find(name.substr(dot)));
}

std::string PathNoExt(const std::string& path) {
  return path.substr(0, NameStart(path)) + FileNameNoExt(path);
}

std::string GetTempFolder() {
  std::error_code ec;
  const fs::path tmp = fs::temp_directory_path(ec);
  return WithSeparator(ec ? std::string("/tmp") : tmp.string());
}

std::string MakeTempFileName() {
  const std::string stamp = FormatDateTime("yyyymmddhhnnss", Now());
  std::random_device rd;
  std::uniform_int_distribution<int> number(0, 9998);
  return GetTempFolder() + stamp + std::to_string(number(rd));
}

std::string PrivateTempFolder() {
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    // The result of mkdir is ignored because the folder usually exists from an earlier run; the
    // check after it decides whether the folder is used.
    const std::string folder = WithSeparator(runtime) + "kelvano";
    ::mkdir(folder.c_str(), 0700);
    if (IsPrivateFolder(folder)) return WithSeparator(folder);
  }
  const std::string folder = GetTempFolder() + "kelvano-" + std::to_string(getuid());
  ::mkdir(folder.c_str(), 0700);
  if (IsPrivateFolder(folder)) return WithSeparator(folder);
  // Someone else holds the name: a fresh folder with an unguessable name.
  std::string pattern = GetTempFolder() + "kelvano-XXXXXX";
  // mkdtemp writes the chosen name over the X's in pattern, which must end the text, so the
  // separator is added only afterwards.
  if (!::mkdtemp(pattern.data()))
    throw std::runtime_error(GetTempFolder() + ": cannot create a private temporary folder");
  return WithSeparator(pattern);
}

void TreatFileSizeLimitAsWriteError() {
#ifdef SIGXFSZ
  std::signal(SIGXFSZ, SIG_IGN);  // the write then fails with EFBIG
#endif
}

bool CopyFileTo(const std::string& source, const std::string& dest) {
  std::error_code ec;
  fs::copy_file(source, dest, fs::copy_options::overwrite_existing, ec);
  return !ec && fs::exists(dest, ec);
}

bool GetFileTimes(const std::string& path, TFileTimes& times) {
  // Opening the file tests read permission, which stat does not need.
  std::ifstream probe(path, std::ios::binary);
  struct stat st {};
  if (!probe || ::stat(path.c_str(), &st) != 0) return false;
  const double standardShift = GetStandardTimeZoneBias() / 1440.0;
  times.creation = FromTimespec(st.st_ctim) - standardShift;
  times.lastAccess = FromTimespec(st.st_atim) - standardShift;
  times.lastWrite = FromTimespec(st.st_mtim) - standardShift;
  return true;
}

int GetTimeZoneBias() { return -CurrentUtcOffsetMinutes(); }

int GetStandardTimeZoneBias() {
  // The offset of a moment of the current year that is not in daylight time: January or
  // July, whichever gives the smaller offset east of Greenwich.
  const std::time_t now = std::time(nullptr);
  std::tm local {};
  localtime_r(&now, &local);
  long smallest = 0;
  bool found = false;
  for (int month : {0, 6}) {
    std::tm probe {};
    probe.tm_year = local.tm_year;
    probe.tm_mon = month;
    probe.tm_mday = 15;
    probe.tm_hour = 12;
    // -1 lets mktime decide whether daylight time applies on that date.
    probe.tm_isdst = -1;
    const std::time_t t = std::mktime(&probe);
    if (t == static_cast<std::time_t>(-1)) continue;
    std::tm back {};
    localtime_r(&t, &back);
    if (!found || back.tm_gmtoff < smallest) smallest = back.tm_gmtoff;
    found = true;
  }
  // With offsets of 3600 s in January and 7200 s in July, the smaller gives -60.
  return found ? static_cast<int>(-smallest / 60) : 0;
}

TDateTime LocalToUtcWithBias(TDateTime local, int biasMinutes) {
  return AddWholeDaysWhileNegative(local + biasMinutes / 1440.0);
}

TDateTime UtcToLocalWithBias(TDateTime utc, int biasMinutes) {
  return AddWholeDaysWhileNegative(utc - biasMinutes / 1440.0);
}

TDateTime LocalToUtc(TDateTime local) { return LocalToUtcWithBias(local, GetTimeZoneBias()); }

}  // namespace kelvano

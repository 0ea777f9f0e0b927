#include "infra/ini_file.h"

#include <sys/stat.h>

#include <chrono>
#include <climits>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <tuple>

#include "infra/file_lock.h"

namespace kelvano {

namespace fs = std::filesystem;

namespace {

bool IsSectionHeader(const std::string& line) {
  const std::string_view t = TrimView(line);
  return t.size() >= 2 && t.front() == '[' && t.back() == ']';
}

// Call only for a line that IsSectionHeader accepts: the substr counts on both brackets being
// there. "[ Main ]" gives "Main".
std::string HeaderName(const std::string& line) {
  std::string t = Trim(line);
  return Trim(std::string_view(t).substr(1, t.size() - 2));
}

// Key of a key line (text before the first "=", trimmed); empty for other lines.
std::string KeyOf(const std::string& line) {
  size_t p = line.find('=');
  if (p == std::string::npos) return {};
  return Trim(std::string_view(line).substr(0, p));
}

// The same as a view into the line, for comparisons.
std::string_view KeyViewOf(const std::string& line) {
  size_t p = line.find('=');
  if (p == std::string::npos) return {};
  return TrimView(std::string_view(line).substr(0, p));
}

// Splits at the first "=", as KeyOf does, so "a=b=c" has the key "a" and the value "b=c".
std::string ValueOf(const std::string& line) {
  size_t p = line.find('=');
  if (p == std::string::npos) return {};
  return Trim(std::string_view(line).substr(p + 1));
}

// A line break inside a written text would cut the file's line structure; it is kept in the
// program's own notation for stored line breaks instead.
std::string OneLine(const std::string& text) {
  if (text.find_first_of("\r\n") == std::string::npos) return text;
  // "a", CR, LF, "b" is stored as "a#13#10b". The readers below return that notation unchanged.
  return ReplaceAll(ReplaceAll(text, "\r", "#13"), "\n", "#10");
}

// The lines of a file together with what a later save needs: the encoding to write them in, and
// whether writing is allowed at all.
struct LoadedFile {
  StringList lines;
  TextEncoding encoding = TextEncoding::Ansi;
  bool unreadable = false;
};

LoadedFile LoadIni(const std::string& path) {
  LoadedFile f;
  std::error_code ec;
  // A missing file or an empty path counts as an empty ini, not as unreadable, so reads give their
  // defaults and a first write is not refused.
  if (path.empty() || !fs::exists(path, ec)) return f;
  try {
    f.lines = LoadTextLines(path, &f.encoding);
  } catch (const std::exception&) {
    // Readers then see an empty file and fall back to their defaults; the flag keeps those empty
    // lines from being saved over the real content.
    f.lines.clear();
    f.unreadable = true;
  }
  return f;
}

void SaveIni(const std::string& path, const LoadedFile& f) {
  if (f.unreadable) {
    throw std::runtime_error("Cannot write file \"" + path +
                             "\": the existing file could not be read and is left as it is");
  }
  SaveTextLines(path, f.lines, f.encoding);
}

// TIniFile32 finds a section by the exact header line, ignoring letter case only.
int FindSectionExact(const StringList& lines, const std::string& section) {
  const std::string header = "[" + section + "]";
  for (size_t i = 0; i < lines.size(); ++i) {
    // The whole line is compared, so a header with blanks before it or inside the brackets is not
    // found here, although SectionEnd still ends a section at it.
    if (SameTextAscii(lines[i], header)) return static_cast<int>(i);
  }
  return -1;
}

// The profile functions accept blanks around the header and the name.
int FindSectionLoose(const StringList& lines, const std::string& section) {
  const std::string name = Trim(section);
  for (size_t i = 0; i < lines.size(); ++i) {
    // The first match wins; a later section of the same name is not reached by lookups.
    if (IsSectionHeader(lines[i]) && SameTextAscii(HeaderName(lines[i]), name)) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Index just past the section: the next header, or the number of lines. Blank lines before the
// next header belong to this section. The header index must not be negative.
size_t SectionEnd(const StringList& lines, int header) {
  size_t i = static_cast<size_t>(header) + 1;
  while (i < lines.size() && !IsSectionHeader(lines[i])) ++i;
  return i;
}

void ReadSectionsOf(const StringList& lines, StringList& strings) {
  strings.clear();
  for (const std::string& line : lines) {
    if (IsSectionHeader(line)) strings.push_back(HeaderName(line));
  }
}

// Removes a section; a blank line stays between the neighbours.
bool EraseSectionAt(StringList& lines, int header) {
  // Passing on the -1 of a failed search is allowed; false tells the caller that nothing needs
  // saving.
  if (header < 0) return false;
  size_t end = SectionEnd(lines, header);
  lines.erase(lines.begin() + header, lines.begin() + static_cast<long>(end));
  // The section's own trailing blank lines went with it, so one is put back. A section at the top
  // has no neighbour above and needs none.
  if (header != 0) lines.insert(lines.begin() + header, std::string());
  return true;
}

// Removes one pair of equal quotes. A single quote character alone, or a text with two different
// quotes at its ends, stays as it is.
std::string StripQuotes(const std::string& value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Index of the first key line of the section whose key matches, or -1.
int FindKey(const StringList& lines, int header, const std::string& ident, bool caseSensitive) {
  if (header < 0) return -1;
  size_t end = SectionEnd(lines, header);
  for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
    const std::string_view key = KeyViewOf(lines[i]);
    if (key.empty()) continue;
    if (caseSensitive ? key == ident : SameTextAscii(key, Trim(ident))) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

bool TryParseIniInteger(const std::string& text, int& value) {
  std::string s = Trim(text);
  bool negative = false;
  std::string_view v(s);
  if (!v.empty() && (v[0] == '-' || v[0] == '+')) {
    negative = v[0] == '-';
    v.remove_prefix(1);
  }
  int base = 10;
  if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X')) {
    base = 16;
    v.remove_prefix(2);
  } else if (v.size() > 1 && v[0] == '$') {
    base = 16;
    v.remove_prefix(1);
  }
  if (v.empty()) return false;
  unsigned long long n = 0;
  for (char c : v) {
    int d;
    if (c >= '0' && c <= '9') {
      d = c - '0';
    } else if (base == 16 && c >= 'a' && c <= 'f') {
      d = c - 'a' + 10;
    } else if (base == 16 && c >= 'A' && c <= 'F') {
      d = c - 'A' + 10;
    } else {
      return false;
    }
    n = n * static_cast<unsigned>(base) + static_cast<unsigned>(d);
    if (n > 0xFFFFFFFFULL) return false;
  }
  if (base == 10) {
    if (n > static_cast<unsigned long long>(INT_MAX) + (negative ? 1 : 0)) return false;
    long long signedValue = negative ? -static_cast<long long>(n) : static_cast<long long>(n);
    value = static_cast<int>(signedValue);
  } else {
    // Hexadecimal covers the whole 32 bits, as colour values are stored; the sign is applied
    // to the bits in unsigned arithmetic ("-0x80000000" is INT_MIN, "-0xFFFFFFFF" is 1).
    const unsigned int bits = static_cast<unsigned int>(n);
    value = static_cast<int>(negative ? 0u - bits : bits);
  }
  return true;
}

// ---- TIniFile32 ---------------------------------------------------------------------------

TIniFile32::TIniFile32(const std::string& fileName) : FFileName(fileName) { Reload(); }

void TIniFile32::Reload() {
  LoadedFile f = LoadIni(FFileName);
  FFileBuffer = std::move(f.lines);
  FEncoding = f.encoding;
  FUnreadable = f.unreadable;
}

void TIniFile32::BeginWrite(std::optional<TFileLock>& lock) {
  if (FDeferred) return;
  // What other writers stored since the file was loaded stays.
  lock.emplace(FFileName);
  Reload();
}

void TIniFile32::Save() {
  if (FDeferred) {
    FChanged = true;
    return;
  }
  LoadedFile f;
  f.lines = FFileBuffer;
  f.encoding = FEncoding;
  f.unreadable = FUnreadable;
  SaveIni(FFileName, f);
}

std::string TIniFile32::ReadString(const std::string& section, const std::string& ident,
                                   const std::string& defaultValue) const {
  int i = FindKey(FFileBuffer, FindSectionExact(FFileBuffer, section), ident, true);
  if (i < 0) return defaultValue;
  std::string value = ValueOf(FFileBuffer[static_cast<size_t>(i)]);
  // A key with nothing after "=" counts as missing here, unlike in TIniFile, which returns the
  // empty text.
  return value.empty() ? defaultValue : value;
}

int TIniFile32::ReadInteger(const std::string& section, const std::string& ident,
                            int defaultValue) const {
  int v;
  // The empty default does not parse, so a missing key, an empty value and a text that is no
  // number all end in defaultValue.
  return TryParseIniInteger(ReadString(section, ident, ""), v) ? v : defaultValue;
}

bool TIniFile32::ReadBool(const std::string& section, const std::string& ident,
                          bool defaultValue) const {
  // Any number other than 0 is true. A word such as "true" does not parse and gives the default.
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

bool TIniFile32::SectionExists(const std::string& section) const {
  return FindSectionExact(FFileBuffer, section) >= 0;
}

void TIniFile32::ReadSection(const std::string& section, StringList& strings) const {
  // Cleared before the search, so an unknown section gives an empty list and not the caller's old
  // content.
  strings.clear();
  int header = FindSectionExact(FFileBuffer, section);
  if (header < 0) return;
  size_t end = SectionEnd(FFileBuffer, header);
  for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
    std::string key = KeyOf(FFileBuffer[i]);
    if (!key.empty()) strings.push_back(key);
  }
}

void TIniFile32::ReadSections(StringList& strings) const { ReadSectionsOf(FFileBuffer, strings); }

void TIniFile32::ReadSectionValues(const std::string& section, StringList& strings) const {
  strings.clear();
  int header = FindSectionExact(FFileBuffer, section);
  if (header < 0) return;
  size_t end = SectionEnd(FFileBuffer, header);
  for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
    const std::string& line = FFileBuffer[i];
    // Blanks around key and value are dropped: "a = 1" is listed as "a=1". A line with an empty
    // key is listed too, which TIniFile leaves out.
    if (line.find('=') != std::string::npos) strings.push_back(KeyOf(line) + "=" + ValueOf(line));
  }
}

void TIniFile32::WriteString(const std::string& section, const std::string& ident,
                             const std::string& value) {
  std::optional<TFileLock> lock;
  BeginWrite(lock);
  const std::string line = OneLine(ident) + "=" + OneLine(value);
  int header = FindSectionExact(FFileBuffer, section);
  if (header < 0) {
    FFileBuffer.emplace_back();
    FFileBuffer.push_back("[" + OneLine(section) + "]");
    if (!ident.empty()) FFileBuffer.push_back(line);
    Save();
    return;
  }
  if (ident.empty()) return;
  size_t i = static_cast<size_t>(header) + 1;
  while (i < FFileBuffer.size() && !IsSectionHeader(FFileBuffer[i])) {
    if (KeyOf(FFileBuffer[i]) == ident) {
      FFileBuffer[i] = line;
      Save();
      return;
    }
    ++i;
  }
  FFileBuffer.insert(FFileBuffer.begin() + static_cast<long>(i), line);
  Save();
}

void TIniFile32::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

void TIniFile32::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

void TIniFile32::DeleteKey(const std::string& section, const std::string& ident) {
  std::optional<TFileLock> lock;
  BeginWrite(lock);
  int i = FindKey(FFileBuffer, FindSectionExact(FFileBuffer, section), ident, true);
  if (i < 0) return;
  FFileBuffer.erase(FFileBuffer.begin() + i);
  Save();
}

void TIniFile32::EraseSection(const std::string& section) {
  std::optional<TFileLock> lock;
  BeginWrite(lock);
  if (EraseSectionAt(FFileBuffer, FindSectionExact(FFileBuffer, section))) Save();
}

// ---- TIniFile -----------------------------------------------------------------------------

namespace {

// What tells one state of a file on disk from another: a file replaced through a temporary
// file gets a new inode, one written in place a new write time.
struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  long long seconds = 0, nanoseconds = 0;
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity IdentityOf(const std::string& path) {
  FileIdentity id;
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return id;
  id.exists = true;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  id.size = st.st_size;
  id.seconds = static_cast<long long>(st.st_mtim.tv_sec);
  id.nanoseconds = static_cast<long long>(st.st_mtim.tv_nsec);
  return id;
}

}  // namespace

// More than the step of the clock that gives files their write times.
constexpr std::chrono::milliseconds kCoarseClockMargin{100};

struct TIniFileSnapshot {
  std::mutex lock;
  bool valid = false;
  FileIdentity identity;
  std::shared_ptr<const StringList> lines;
};

TIniFile::TIniFile(const std::string& fileName)
    : FFileName(fileName), FSnapshot(std::make_shared<TIniFileSnapshot>()) {}

std::shared_ptr<const StringList> TIniFile::ReadLines() const {
  const std::lock_guard<std::mutex> hold(FSnapshot->lock);
  // The identity is taken before reading: a change while the file is read shows next time.
  const FileIdentity identity = IdentityOf(FFileName);
  if (!FSnapshot->valid || !(FSnapshot->identity == identity)) {
    const auto readAt = std::chrono::system_clock::now();
    FSnapshot->lines = std::make_shared<const StringList>(LoadIni(FFileName).lines);
    FSnapshot->identity = identity;
    // Write times come from a coarse clock: a write in place of the same size soon after
    // this one could keep the same time. A file written this recently is read again next
    // time; an older one is kept, as any later write gets a later time.
    const auto writtenAt = std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(identity.seconds) +
            std::chrono::nanoseconds(identity.nanoseconds)));
    FSnapshot->valid = identity.exists && writtenAt + kCoarseClockMargin < readAt;
  }
  return FSnapshot->lines;
}

std::string TIniFile::ReadString(const std::string& section, const std::string& ident,
                                 const std::string& defaultValue) const {
  const std::shared_ptr<const StringList> held = ReadLines();
  const StringList& lines = *held;
  int i = FindKey(lines, FindSectionLoose(lines, section), ident, false);
  if (i < 0) return defaultValue;
  return StripQuotes(ValueOf(lines[static_cast<size_t>(i)]));
}

int TIniFile::ReadInteger(const std::string& section, const std::string& ident,
                          int defaultValue) const {
  int v;
  // Since ReadString strips quotes, a stored "12" in quotes reads as 12 too.
  return TryParseIniInteger(ReadString(section, ident, ""), v) ? v : defaultValue;
}

bool TIniFile::ReadBool(const std::string& section, const std::string& ident,
                        bool defaultValue) const {
  return ReadInteger(section, ident, defaultValue ? 1 : 0) != 0;
}

bool TIniFile::SectionExists(const std::string& section) const {
  const std::shared_ptr<const StringList> held = ReadLines();
  const StringList& lines = *held;
  return FindSectionLoose(lines, section) >= 0;
}

bool TIniFile::ValueExists(const std::string& section, const std::string& ident) const {
  const std::shared_ptr<const StringList> held = ReadLines();
  const StringList& lines = *held;
  return FindKey(lines, FindSectionLoose(lines, section), ident, false) >= 0;
}

void TIniFile::ReadSection(const std::string& section, StringList& strings) const {
  strings.clear();
  const std::shared_ptr<const StringList> held = ReadLines();
  const StringList& lines = *held;
  int header = FindSectionLoose(lines, section);
  if (header < 0) return;
  size_t end = SectionEnd(lines, header);
  for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
    std::string key = KeyOf(lines[i]);
    if (!key.empty()) strings.push_back(key);
  }
}

void TIniFile::ReadSections(StringList& strings) const {
  ReadSectionsOf(*ReadLines(), strings);
}

void TIniFile::ReadSectionValues(const std::string& section, StringList& strings) const {
  strings.clear();
  const std::shared_ptr<const StringList> held = ReadLines();
  const StringList& lines = *held;
  int header = FindSectionLoose(lines, section);
  if (header < 0) return;
  size_t end = SectionEnd(lines, header);
  for (size_t i = static_cast<size_t>(header) + 1; i < end; ++i) {
    std::string key = KeyOf(lines[i]);
    if (!key.empty()) strings.push_back(key + "=" + StripQuotes(ValueOf(lines[i])));
  }
}

namespace {

// A value written as the profile functions write it; false when the lines stay as they were.
bool SetProfileValue(StringList& lines, const std::string& section, const std::string& ident,
                     const std::string& value) {
  const std::string key = Trim(OneLine(ident));
  const std::string line = key + "=" + OneLine(value);
  int header = FindSectionLoose(lines, section);
  if (header < 0) {
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back("[" + Trim(OneLine(section)) + "]");
    if (!key.empty()) lines.push_back(line);
    return true;
  }
  if (key.empty()) return false;
  int i = FindKey(lines, header, key, false);
  if (i >= 0) {
    if (lines[static_cast<size_t>(i)] == line) return false;
    lines[static_cast<size_t>(i)] = line;
  } else {
    // After the section's last non-blank line, so the blank line before the next header stays.
    size_t at = SectionEnd(lines, header);
    while (at > static_cast<size_t>(header) + 1 && Trim(lines[at - 1]).empty()) --at;
    lines.insert(lines.begin() + static_cast<long>(at), line);
  }
  return true;
}

}  // namespace

void TIniFile::WriteString(const std::string& section, const std::string& ident,
                           const std::string& value) {
  const TFileLock lock(FFileName);
  LoadedFile f = LoadIni(FFileName);
  if (SetProfileValue(f.lines, section, ident, value)) SaveIni(FFileName, f);
}

void TIniFile::WriteInteger(const std::string& section, const std::string& ident, int value) {
  WriteString(section, ident, std::to_string(value));
}

void TIniFile::WriteBool(const std::string& section, const std::string& ident, bool value) {
  WriteString(section, ident, value ? "1" : "0");
}

void TIniFile::DeleteKey(const std::string& section, const std::string& ident) {
  const TFileLock lock(FFileName);
  LoadedFile f = LoadIni(FFileName);
  int i = FindKey(f.lines, FindSectionLoose(f.lines, section), ident, false);
  if (i < 0) return;
  f.lines.erase(f.lines.begin() + i);
  SaveIni(FFileName, f);
}

void TIniFile::EraseSection(const std::string& section) {
  const TFileLock lock(FFileName);
  LoadedFile f = LoadIni(FFileName);
  int header = FindSectionLoose(f.lines, section);
  if (header < 0) return;
  size_t end = SectionEnd(f.lines, header);
  f.lines.erase(f.lines.begin() + header, f.lines.begin() + static_cast<long>(end));
  SaveIni(FFileName, f);
}

// ---- TIniFileUpdate -----------------------------------------------------------------------

TIniFileUpdate::TIniFileUpdate(const std::string& fileName)
    : FLock(fileName), FIni(fileName) {
  FIni.FDeferred = true;
}

TIniFileUpdate::~TIniFileUpdate() = default;

void TIniFileUpdate::WriteProfileString(const std::string& section, const std::string& ident,
                                        const std::string& value) {
  if (SetProfileValue(FIni.FFileBuffer, section, ident, value)) FIni.FChanged = true;
}

void TIniFileUpdate::Commit() {
  if (!FIni.FChanged) return;
  FIni.FDeferred = false;
  FIni.Save();
  FIni.FChanged = false;
  FIni.FDeferred = true;
}

}  // namespace kelvano

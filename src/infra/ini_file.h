// Ini-format files.
//
// TIniFile32 keeps the whole file in memory as lines and saves all of them after every
// change; it is used where values are entire report templates. Key names are compared with
// letter case, section names without. Its reads see the file as it was loaded; each write
// reads the file afresh under the file's lock and applies the change to that, so writes made
// elsewhere in between stay.
//
// TIniFile behaves like the system's profile-file functions the settings have always been
// written with: every call sees the file as it is on disk, section and key names ignore
// letter case, and one pair of enclosing quotes is removed from a value on reading. The
// readers keep the lines last read while the file's identity on disk (device, inode, size,
// write time) stays the same, so that the many look-ups of a run read a large file once;
// every write reads the file afresh.
//
// Both keep the encoding the file was loaded with (by its byte-order mark; none means the
// ANSI code page) and replace the file through a temporary file, so a failed write never
// leaves a truncated file. Writes are serialised between processes and threads by an advisory
// lock on "NAME.lock" beside the file (infra/file_lock.h): each reads, changes and replaces
// the file under it. Write errors throw std::runtime_error naming the file.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "infra/file_lock.h"
#include "infra/text_file.h"
#include "infra/text_utils.h"

namespace kelvano {

class TIniFile32 {
 public:
  // Loads the file when it exists; nothing is created on disk until the first write.
  explicit TIniFile32(const std::string& fileName);

  const std::string& FileName() const { return FFileName; }
  TextEncoding Encoding() const { return FEncoding; }
  const StringList& Lines() const { return FFileBuffer; }

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const;
  // Decimal, or hexadecimal after "0x"/"0X" (or "$"); Default for anything else.
  int ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const;
  bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;
  bool SectionExists(const std::string& section) const;
  // Each clears `strings` first.
  void ReadSection(const std::string& section, StringList& strings) const;
  void ReadSections(StringList& strings) const;
  void ReadSectionValues(const std::string& section, StringList& strings) const;

  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  void WriteBool(const std::string& section, const std::string& ident, bool value);
  void DeleteKey(const std::string& section, const std::string& ident);
  void EraseSection(const std::string& section);

 private:
  friend class TIniFileUpdate;
  void Reload();
  // Before a change: the file's lock and the file as it is now, unless the change is part of
  // a TIniFileUpdate, which holds both.
  void BeginWrite(std::optional<TFileLock>& lock);
  void Save();

  std::string FFileName;
  StringList FFileBuffer;
  TextEncoding FEncoding = TextEncoding::Ansi;
  bool FUnreadable = false;  // the file exists but could not be read: never overwrite it
  bool FDeferred = false;    // changes are saved by TIniFileUpdate::Commit
  bool FChanged = false;
};

struct TIniFileSnapshot;

class TIniFile {
 public:
  explicit TIniFile(const std::string& fileName);

  const std::string& FileName() const { return FFileName; }

  std::string ReadString(const std::string& section, const std::string& ident,
                         const std::string& defaultValue) const;
  int ReadInteger(const std::string& section, const std::string& ident, int defaultValue) const;
  bool ReadBool(const std::string& section, const std::string& ident, bool defaultValue) const;
  bool SectionExists(const std::string& section) const;
  bool ValueExists(const std::string& section, const std::string& ident) const;
  void ReadSection(const std::string& section, StringList& strings) const;
  void ReadSections(StringList& strings) const;
  void ReadSectionValues(const std::string& section, StringList& strings) const;

  void WriteString(const std::string& section, const std::string& ident, const std::string& value);
  void WriteInteger(const std::string& section, const std::string& ident, int value);
  void WriteBool(const std::string& section, const std::string& ident, bool value);
  void DeleteKey(const std::string& section, const std::string& ident);
  void EraseSection(const std::string& section);

 private:
  // The file's lines for a reader: the snapshot while the file is unchanged, else read anew.
  std::shared_ptr<const StringList> ReadLines() const;

  std::string FFileName;
  std::shared_ptr<TIniFileSnapshot> FSnapshot;  // shared by copies; guarded by its own lock
};

// Several changes of an ini file written as one, so that another process sees all of them or
// none: the file's lock is held from construction to destruction, the file is read under it,
// and Commit replaces it once. Ini() gives TIniFile32's reads and writes on that content (the
// writes kept for Commit); WriteProfileString writes as TIniFile does. Nothing is written
// without Commit. While it lives, this thread must not write the file by other means.
class TIniFileUpdate {
 public:
  explicit TIniFileUpdate(const std::string& fileName);
  ~TIniFileUpdate();
  TIniFileUpdate(const TIniFileUpdate&) = delete;
  TIniFileUpdate& operator=(const TIniFileUpdate&) = delete;

  TIniFile32& Ini() { return FIni; }
  void WriteProfileString(const std::string& section, const std::string& ident,
                          const std::string& value);
  // Replaces the file through a temporary file when anything changed; throws
  // std::runtime_error naming the file on failure.
  void Commit();

 private:
  TFileLock FLock;  // before FIni: the file is read under the lock
  TIniFile32 FIni;
};

// The value of an ini integer: decimal, or hexadecimal after "0x"/"0X" or "$".
bool TryParseIniInteger(const std::string& text, int& value);

}  // namespace kelvano

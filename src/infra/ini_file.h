// Ini-format files.
//
// TIniFile32 keeps the whole file in memory as lines and saves all of them after every
// change; it is used where values are entire report templates. Key names are compared with
// letter case, section names without. Create it right before use and drop it right after:
// it holds a snapshot, so writes made elsewhere in between would be overwritten.
//
// TIniFile behaves like the system's profile-file functions the settings have always been
// written with: every call reads the file afresh, section and key names ignore letter case,
// and one pair of enclosing quotes is removed from a value on reading.
//
// Both keep the encoding the file was loaded with (by its byte-order mark; none means the
// ANSI code page) and replace the file through a temporary file, so a failed write never
// leaves a truncated file. Write errors throw std::runtime_error naming the file.
#pragma once

#include <string>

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
  void Save();

  std::string FFileName;
  StringList FFileBuffer;
  TextEncoding FEncoding = TextEncoding::Ansi;
  bool FUnreadable = false;  // the file exists but could not be read: never overwrite it
};

class TIniFile {
 public:
  explicit TIniFile(const std::string& fileName) : FFileName(fileName) {}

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
  std::string FFileName;
};

// The value of an ini integer: decimal, or hexadecimal after "0x"/"0X" or "$".
bool TryParseIniInteger(const std::string& text, int& value);

}  // namespace kelvano

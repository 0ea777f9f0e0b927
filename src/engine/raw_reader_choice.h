// Which reader turns a raw file into RW5 lines, chosen by the file's extension and,
// for ".RAW", its first line; and the table of the readers of other formats.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "infra/text_utils.h"

namespace kelvano {

class TMeasData;  // the neutral measurement list of the import subsystem

enum class TRawReaderKind {
  Rw5,          // loaded unchanged as RW5 text (also the fallback for unknown extensions)
  LandstarCsv,  // ".CSV", ".TXT"
  EgstarDat,    // ".DAT"
  XPadRaw,      // ".RAW" whose first line begins with "JOB,"
  TrimbleJxl,   // ".JXL"
  LandXml,      // ".XML"
};

// Short English name of a format for messages ("Landstar CSV", ...).
std::string RawReaderName(TRawReaderKind kind);

// The text from the last "." of the file name on, upper-cased ("" when none).
// Dots in folder names do not count.
std::string UpperExtension(std::string_view path);

// The source-format flags that an extension and first line give.
struct TSourceFlags {
  bool isCsv = false;
  bool isDat = false;
  bool isJxl = false;
  bool isXml = false;
  bool isXpadJob = false;
};
TSourceFlags ComputeSourceFlags(std::string_view path, std::string_view firstLine);

// First match wins: CSV/TXT, DAT, X-Pad RAW, JXL, XML, otherwise RW5.
TRawReaderKind ChooseRawReader(std::string_view path, std::string_view firstLine);

// The first line of a file as text (a byte-order mark is honoured), read from a bounded
// prefix of the file so a huge file costs nothing here. Any failure gives "".
std::string ReadFirstLineQuietly(const std::string& path);

// Turns a raw file of another format into RW5 lines; throws on unreadable content.
// Returns a warning for the user (empty when the file was read completely): the XML
// readers keep what they read before an error, and the user must hear of it.
using TRawConverter = std::function<std::string(const std::string& path, StringList& rw5Lines)>;

// Registers the converter for a format; replaces an earlier one (nullptr removes it).
void RegisterRawConverter(TRawReaderKind kind, TRawConverter converter);
// Puts the program's own readers back in the table.
void ResetRawConverters();
// The converter of a format, or nullptr when that format has no reader.
const TRawConverter* FindRawConverter(TRawReaderKind kind);
// The program's own reader of a format (the readers of the import folder and the RW5 writer).
TRawConverter BuiltInRawConverter(TRawReaderKind kind);

// Raised when a file's format has no reader in this build.
class TUnsupportedRawFormat : public std::runtime_error {
 public:
  TUnsupportedRawFormat(const std::string& path, TRawReaderKind kind);
  TRawReaderKind kind;
};

}  // namespace kelvano

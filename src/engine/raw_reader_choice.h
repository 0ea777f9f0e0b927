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
using TRawConverter = std::function<void(const std::string& path, StringList& rw5Lines)>;

// Registers the converter for a format; replaces an earlier one.
void RegisterRawConverter(TRawReaderKind kind, TRawConverter converter);
// The converter of a format, or nullptr when that format has no reader yet.
const TRawConverter* FindRawConverter(TRawReaderKind kind);

// Registers an import function (path, TMeasData&) with the RW5 writer (TMeasData, lines):
// each conversion reads into a new, empty TMeasData, writes the lines and frees the data.
// Templated so that this header needs only the declaration of TMeasData.
template <class MeasData = TMeasData, class ReadFn, class WriteFn>
void RegisterRawImporter(TRawReaderKind kind, ReadFn read, WriteFn write) {
  RegisterRawConverter(kind, [read, write](const std::string& path, StringList& rw5Lines) {
    MeasData data;
    read(path, data);
    write(data, rw5Lines);
  });
}

// Raised when a file's format has no reader in this build.
class TUnsupportedRawFormat : public std::runtime_error {
 public:
  TUnsupportedRawFormat(const std::string& path, TRawReaderKind kind);
  TRawReaderKind kind;
};

}  // namespace kelvano

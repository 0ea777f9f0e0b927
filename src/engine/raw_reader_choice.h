// Which reader turns a raw file into RW5 lines, chosen by the file's extension and,
// for ".RAW", its first line; and the table of the readers of other formats.
#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "infra/diagnostic.h"
#include "infra/text_lines.h"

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

// How a raw file is held while its report is made.
enum class TRw5Holding {
  // Read into memory: the file may change or go while the lines are used (the desktop
  // program, which keeps what it read while the user works).
  Copied,
  // Read from a mapping of the file: an RW5 file when it is UTF-8 (or plain ASCII)
  // throughout, else copied, and a JobXML or LandXML file while it is converted; only the
  // part being read is in memory. The file must stay as it is while it is read and the
  // lines live (a short-lived program: the command).
  Mapped,
};

// Turns a raw file of another format into RW5 lines, reading it as `holding` says; throws TDiagnosticError on unreadable
// content. Returns what the user must hear although the file was read (none for a clean
// read): the XML readers keep what they read before an error (an error with the key
// diagnostic_key::kIncompleteRead), values no measurement can have are read as missing.
using TRawConverter =
    std::function<TDiagnostics(const std::string& path, TRw5Holding holding, TTextLines& rw5Lines)>;

// The source-format flags that an extension and first line give.
struct TSourceFlags {
  bool isCsv = false;
  bool isDat = false;
  bool isJxl = false;
  bool isXml = false;
  bool isXpadJob = false;
};
TSourceFlags ComputeSourceFlags(std::string_view path, std::string_view firstLine);

// One input format: how it is recognised, its name, its open-dialog filter and its reader.
struct TRawFormat {
  TRawReaderKind kind = TRawReaderKind::Rw5;
  const char* name = "";          // short English name for messages ("Landstar CSV")
  const char* dialogFilter = "";  // its part of the open dialog's filter; "" when it shares one
  // True when a file of this extension (upper case, with the dot) and first line is of the
  // format. Only ".RAW" files are told apart by their first line.
  bool (*matches)(std::string_view upperExtension, std::string_view firstLine) = nullptr;
  // Turns a file into RW5 lines; none for RW5 itself (loaded as it stands) and for a format
  // whose reader is missing from this build.
  TRawConverter read;
};

// The input formats. A file is of the first format whose test it passes, RW5 when none.
// A run holds its own copy, so a test or a caller may replace a reader for that run only.
class TRawFormatTable {
 public:
  explicit TRawFormatTable(std::vector<TRawFormat> rows) : FRows(std::move(rows)) {}
  const std::vector<TRawFormat>& Rows() const { return FRows; }
  // The row of a kind (every kind has one).
  const TRawFormat& Row(TRawReaderKind kind) const;
  // The format of a file by its extension and first line.
  TRawReaderKind Choose(std::string_view path, std::string_view firstLine) const;
  // Replaces the reader of a format (nullptr: the format has no reader).
  void SetReader(TRawReaderKind kind, TRawConverter converter);
  // The reader of a format, or nullptr when it has none.
  const TRawConverter* FindReader(TRawReaderKind kind) const;

 private:
  std::vector<TRawFormat> FRows;
};

// The program's own formats and readers (engine/raw_formats.cpp).
const TRawFormatTable& BuiltInRawFormats();

// The program's format of a file (CSV/TXT, DAT, X-Pad RAW, JXL, XML, otherwise RW5).
TRawReaderKind ChooseRawReader(std::string_view path, std::string_view firstLine);

// The first line of a file as text (a byte-order mark is honoured), read from a bounded
// prefix of the file so a huge file costs nothing here. Any failure gives "".
std::string ReadFirstLineQuietly(const std::string& path);

// The open dialog's filter of the raw files: all supported formats, then each format's own
// filter in table order, then all files. `translate` gives the text of a message key.
std::string RawFileOpenFilter(
    const std::function<std::string(const std::string& key, const std::string& text)>& translate);

// Raised when a file's format has no reader in this build (key
// diagnostic_key::kUnsupportedFormat).
class TUnsupportedRawFormat : public TDiagnosticError {
 public:
  TUnsupportedRawFormat(const std::string& path, TRawReaderKind kind);
  TRawReaderKind kind;
};

}  // namespace kelvano

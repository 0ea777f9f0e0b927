// Reading a raw file: what the report of a file starts from, as a value.
#pragma once

#include <string>

#include "engine/raw_reader_choice.h"
#include "infra/text_lines.h"

namespace kelvano {

struct TRawInput {
  std::string path;             // the file as given
  TTextLines lines;             // its RW5 lines (converted from another format when needed)
  TRawReaderKind kind = TRawReaderKind::Rw5;  // the format it was read as
  TSourceFlags source;          // what its extension and first line say
  bool converted = false;       // written by the RW5 writer rather than loaded as they stand
  TDiagnostics diagnostics;     // what the user must hear although it was read (else none)
  std::string warning() const { return DiagnosticsText(diagnostics); }  // their texts
};

// How the lines of an RW5 file are held while its report is made.
enum class TRw5Holding {
  // Read into memory: the file may change or go while the lines are used (the desktop
  // program, which keeps what it read while the user works).
  Copied,
  // Read from a mapping of the file when it is UTF-8 (or plain ASCII) throughout, else
  // copied: only the part being read is in memory. The file must stay as it is while the
  // lines live (a short-lived program: the command).
  Mapped,
};

// Reads a raw file of any supported format. A missing or unreadable file, unreadable content
// or a format without a reader throws TDiagnosticError (TUnsupportedRawFormat for the last)
// whose diagnostic names the file (its `file` is `path`). Safe to call from several threads
// at once.
TRawInput ReadRawInput(const std::string& path,
                       const TRawFormatTable& formats = BuiltInRawFormats(),
                       TRw5Holding holding = TRw5Holding::Copied);

}  // namespace kelvano

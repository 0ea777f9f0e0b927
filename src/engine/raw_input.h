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

// Reads a raw file of any supported format. A missing or unreadable file, unreadable content
// or a format without a reader throws TDiagnosticError (TUnsupportedRawFormat for the last)
// whose diagnostic names the file (its `file` is `path`). Safe to call from several threads
// at once.
TRawInput ReadRawInput(const std::string& path,
                       const TRawFormatTable& formats = BuiltInRawFormats(),
                       TRw5Holding holding = TRw5Holding::Copied);

}  // namespace kelvano

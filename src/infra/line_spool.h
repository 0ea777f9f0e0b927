// Lines written one after another into an unnamed temporary file and then read from a
// mapping of it (TTextLines::FromMappedFile): a large text that is made once and then read
// in order is never held whole in memory, as the pages a reading has passed go back to the
// system (TTextLines::ReleaseBefore). The file is the spool's own: nothing else can change
// it, and it goes when the last of the lines read from it does.
#pragma once

#include <cstdio>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "infra/text_lines.h"

namespace kelvano {

class TLineSpool {
 public:
  // Opens the temporary file; Usable() says whether that worked.
  TLineSpool();
  ~TLineSpool();
  TLineSpool(const TLineSpool&) = delete;
  TLineSpool& operator=(const TLineSpool&) = delete;

  bool Usable() const { return FFile != nullptr; }

  // Adds one line made of the pieces. A line holding a break (CR or LF) would be read back
  // as two: it makes the spool fail, as a failed write does.
  void Append(std::initializer_list<std::string_view> pieces);
  void push_back(std::string_view line) { Append({line}); }

  // The lines added, in order, read from the file; none when the spool is not usable, a line
  // could not be written as it is or the file cannot be mapped. The spool takes no more lines.
  std::optional<TTextLines> Finish();

 private:
  void Flush();

  std::FILE* FFile = nullptr;
  std::string FBuffer;  // lines not yet written
  bool FFailed = false;
};

}  // namespace kelvano

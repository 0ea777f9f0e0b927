// `kelvano records FILE`: shows how the RW5 reader sees a raw file, one dispatched
// record a line.
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "engine/raw_input.h"
#include "engine/rw5_record_list.h"

namespace kelvano::cli {

namespace {

// Lists the records of a raw file as the RW5 reader delivers them, one tab-separated line each.
// RunRecords reads the whole file through ReadRawInput first, then ListRw5Records calls back for
// every record and the callback writes it straight out. The listing goes through C stdio and its
// success is judged once at the end, while messages go to standard error and stay out of the
// listing.
const char* const kRecordsHelp =
    "Usage: kelvano records [--settings PATH] FILE\n"
    "\n"
    "Opens FILE the way the report does (the reader is chosen by the file's extension and,\n"
    "for .raw, its first line) and prints every record that the RW5 reader hands on to the\n"
    "report, comments included, one per line:\n"
    "\n"
    "  INDEX<TAB>CODE<TAB>TEXT\n"
    "\n"
    "  INDEX  0-based index of the record's line among the file's RW5 lines\n"
    "  CODE   the record code (\"GS\", \"JB\", \"--\" for comments, ...): the text before the\n"
    "         first comma when that comma is within the first five characters, otherwise\n"
    "         the first two characters\n"
    "  TEXT   the line as the report reads it: a continuation line (one beginning with \",\")\n"
    "         is joined to the line above, commented records such as \"--GS,PN7,...\" lose\n"
    "         their \"--\", \"--DT...\" becomes \"JB,DT...\", and \"GPS,\" becomes \"EP,\"\n"
    "\n"
    "Lines shorter than four characters are not printed. Files of other formats (.csv, .txt,\n"
    ".dat, .jxl, .xml, X-Pad .raw) are converted to RW5 first (see 'kelvano rw5').\n"
    "\n"
    "Options:\n"
    "  --settings PATH   use PATH as the settings file\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 on success; 1 when FILE is missing or cannot be read (a message naming\n"
    "the file and line goes to stderr); 2 on wrong usage. A job that could be read only in\n"
    "part is listed as far as it was read, with a warning on stderr.\n";

int RunRecords(const std::vector<std::string>& args) {
  // The emptiness test guards args[0][0]. A lone "-" is let through as a FILE, while other
  // arguments starting with a dash are refused as wrong usage.
  if (args.size() != 1 || (!args[0].empty() && args[0][0] == '-' && args[0] != "-")) {
    std::cerr << "kelvano records: expected one FILE\n\n" << kRecordsHelp;
    return 2;
  }
  const std::string& path = args[0];
  TRawInput input;
  // A file that cannot be read arrives as an exception. It is caught here, so the command ends
  // with a message and code 1 instead of terminating the program.
  try {
    input = ReadRawInput(path);
  } catch (const std::exception& e) {
    std::cerr << "kelvano records: " << e.what() << "\n";
    return 1;
  }
  // Diagnostics do not stop the listing or change the exit code: the lines that were read are
  // still printed.
  if (!input.diagnostics.empty())
    std::cerr << "kelvano records: warning: " << input.warning() << "\n";
  std::FILE* out = stdout;
  ListRw5Records(input.lines,
                 [out](int index, const std::string& code, const std::string& text) {
                   std::fprintf(out, "%d\t", index);
                   // Written by length, not through a format string, so percent signs and zero
                   // bytes in a record come out unchanged.
                   std::fwrite(code.data(), 1, code.size(), out);
                   std::fputc('\t', out);
                   std::fwrite(text.data(), 1, text.size(), out);
                   std::fputc('\n', out);
                 });
  // The single writes above are not checked because the stream's error flag stays set once one has
  // failed. The flush comes first, as a full disk may show only when the buffered rest is written.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::cerr << "kelvano records: cannot write the listing\n";
    return 1;
  }
  return 0;
}

const CommandRegistrar kRecordsCommand({
    "records",
    "list the records of a raw file as the RW5 reader sees them",
    kRecordsHelp,
    RunRecords,
});

}  // namespace

}  // namespace kelvano::cli

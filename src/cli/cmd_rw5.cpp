// `kelvano rw5 FILE [-o OUT]`: the RW5 lines the report is made from; with -o an RW5 file,
// which makes the command a converter from every supported format to RW5.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/option_names.h"
#include "cli/output_file.h"
#include "engine/raw_input.h"
#include "infra/app_settings.h"
#include "infra/text_file.h"

namespace kelvano::cli {

namespace {

// main shows this text for --help, so RunRw5 has no branch for it. The spelling hints are taken
// from the option names written here.
const char* const kRw5Help =
    "Usage: kelvano rw5 [--settings PATH] FILE [-o OUT]\n"
    "\n"
    "Opens FILE the way the report does and prints the RW5 lines the report is made from,\n"
    "one per line: for an RW5 file its lines as loaded; for the other formats (Landstar and\n"
    "SurvX .csv/.txt, Egstar .dat, X-Pad .raw, Trimble .jxl, LandXML .xml) the lines\n"
    "written from what their reader read.\n"
    "\n"
    "Options:\n"
    "  -o OUT            write the lines to OUT as an RW5 file (ANSI code page, CR LF)\n"
    "                    instead of printing them (UTF-8)\n"
    "  --settings PATH   use PATH as the settings file\n"
    "  -h, --help        show this text\n"
    "\n"
    "Exit status: 0 on success; 1 when FILE cannot be read (a message naming the file and\n"
    "line goes to stderr, nothing is written) or OUT cannot be written; 2 on wrong usage.\n"
    "A job that could be read only in part is written as far as it was read, with a warning\n"
    "on stderr.\n";

// Reads the arguments by hand: one FILE, and an output path where a later -o replaces an earlier
// one. --settings does not appear because main has already taken it out. Wrong usage returns 2, a
// failed read or write returns 1.
int RunRw5(const std::vector<std::string>& args) {
  std::string input, output;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-o" || args[i] == "--output") {
      // An empty path is refused because an empty output means printing further down; "-o ''"
      // would otherwise send the lines to the terminal without a word.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        std::cerr << "kelvano rw5: -o needs a file path\n";
        return 2;
      }
      output = args[++i];
    } else if (input.empty() && !(args[i].size() > 1 && args[i][0] == '-')) {
      // A lone "-" is longer than nothing but not an option, so it is taken as a file name. A
      // second FILE fails the input.empty() test and ends in the usage message.
      input = args[i];
    } else {
      std::cerr << "kelvano rw5: unexpected argument '" << args[i] << "'"
                << NearestOptionHint("rw5", args[i]) << "\n\n" << kRw5Help;
      return 2;
    }
  }
  if (input.empty()) {
    std::cerr << "kelvano rw5: expected one FILE\n\n" << kRw5Help;
    return 2;
  }
  TRawInput raw;
  try {
    // The companion files count as inputs too, so writing the RW5 file over one of them is checked
    // as well as writing over the raw file.
    std::vector<TReadFile> inputs{{"the raw file", input}};
    const std::vector<TReadFile> companions = CompanionFilesOf(input);
    inputs.insert(inputs.end(), companions.begin(), companions.end());
    RefuseSettingsOverInput(inputs);
    // Added only after the settings check above, where the settings file would have been compared
    // with itself. From here on it is one more file the output must not replace.
    inputs.push_back({"the settings file", GetAppIniFileName()});
    RefuseOutputOverInput(output, inputs);
    // Comes last in the block, so the path checks are settled before the raw file is read.
    raw = ReadRawInput(input);
  } catch (const std::exception& e) {
    std::cerr << "kelvano rw5: " << e.what() << "\n";
    return 1;
  }
  // Failures have thrown by now; what is left are remarks on a job read in part, which is still
  // written and still exits with 0.
  if (!raw.diagnostics.empty()) {
    std::cerr << "kelvano rw5: warning: " << raw.warning() << "\n";
  }
  if (!output.empty()) {
    try {
      SaveTextLines(output, raw.lines.ToStrings(), TextEncoding::Ansi);
    } catch (const std::exception& e) {
      std::cerr << "kelvano rw5: " << e.what() << "\n";
      return 1;
    }
    return 0;
  }
  for (const std::string_view line : raw.lines) std::cout << line << '\n';
  // Output is buffered, so a full disk or a closed pipe may show only when the buffer is written
  // out. Testing the stream without this flush could report success for lines that never arrived.
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "kelvano rw5: cannot write the lines\n";
    return 1;
  }
  return 0;
}

const CommandRegistrar kRw5Command({
    "rw5",
    "print a raw file of any supported format as RW5 lines, or convert it to an RW5 file",
    kRw5Help,
    RunRw5,
});

}  // namespace

}  // namespace kelvano::cli

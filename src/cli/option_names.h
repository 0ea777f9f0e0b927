// The long options of the commands as their help texts name them, and what main and the
// commands' parsers do with them: `--name=value` taken as `--name value`, an option that takes
// no value refused one, and a misspelt option answered with the nearest name.
#pragma once

#include <string>
#include <vector>

#include "cli/command.h"

namespace kelvano::cli {

struct HelpOption {
  std::string name;         // "--template"
  bool takesValue = false;  // written somewhere in the help with a value: "--template PATH"
};

// The long options a help text names ("--name", or "--name VALUE" with VALUE in capitals),
// each once, in the order of their first mention.
std::vector<HelpOption> OptionsInHelp(const std::string& help);

// The command of that name, or nullptr.
const Command* FindCommand(const std::string& name);

// Splits every "--name=value" into "--name" and "value" (up to a lone "--"); returns the
// names that came with a value.
std::vector<std::string> SplitOptionValues(std::vector<std::string>& args);

// "; did you mean '--template'?" when one of the options of the command's help, the global
// --settings or --help (and with reportOptions those of `kelvano report`, which the
// report-making commands share) is near the unknown option, else empty text.
std::string NearestOptionHint(const std::string& commandName, const std::string& option,
                              bool reportOptions = false);

}  // namespace kelvano::cli

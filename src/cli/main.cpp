// The `kelvano` command: dispatches to the sub-commands registered in this folder.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/option_names.h"
#include "infra/app_settings.h"
#include "infra/language.h"
#include "infra/nearest_name.h"
#include "infra/program_version.h"
#include "infra/system_utils.h"

namespace kelvano::cli {

// The list is a local static, built at the first call. The registrars sit in several source files
// whose initialisation order is not fixed, and a plain global could be used here before it was
// constructed.
std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

// Commands are added in whatever order the files are initialised, and a name registered twice
// would be kept twice, with FindCommand returning the first.
CommandRegistrar::CommandRegistrar(Command command) {
  Commands().push_back(std::move(command));
}

// Looks at each argument without regard to its place, so help wins even where -h stands as the
// value of another option: "rw5 -o -h" prints the help.
bool WantsHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& a) { return a == "--help" || a == "-h"; });
}

}  // namespace kelvano::cli

namespace {

void PrintUsage(std::ostream& out) {
  using namespace kelvano::cli;
  // A copy is sorted, so the registry keeps its order and pointers from FindCommand still point at
  // the same commands.
  auto commands = Commands();
  std::sort(commands.begin(), commands.end(),
            [](const Command& a, const Command& b) { return a.name < b.name; });
  out << "Usage: kelvano [--settings PATH] COMMAND [OPTIONS] [ARGS]\n"
         "Turns raw files of GNSS survey controllers into survey reports.\n\n"
         "Commands:\n";
  for (const auto& c : commands) {
    std::string name = c.name;
    // Pads short names to 14 characters so the summaries line up: "rw5" gets 11 blanks,
    // "update-check" 2. The max keeps a longer name from being cut.
    name.resize(std::max<size_t>(name.size(), 14), ' ');
    out << "  " << name << "  " << c.summary << "\n";
  }
  out << "\nOptions for every command (before or after the command):\n"
         "  --settings PATH   use PATH as the settings file instead of the user's own\n"
         "  -h, --help        describe the command\n"
         "\nAn option that takes a value may also be written --name=value.\n"
         "'kelvano help COMMAND' or 'kelvano COMMAND --help' describes a command;\n"
         "'kelvano options' lists the report options that --set takes.\n";
}

void PrintHelp(const kelvano::cli::Command& command) {
  std::cout << command.help;
  if (!command.help.empty() && command.help.back() != '\n') std::cout << "\n";
}

std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const auto& c : kelvano::cli::Commands()) names.push_back(c.name);
  return names;
}

// Returns the usage status 2 and lists the commands on stderr, so a script reading stdout gets
// nothing. An empty nearest name means none was close enough to suggest.
int UnknownCommand(const std::string& name) {
  const std::string nearest = kelvano::NearestName(name, CommandNames());
  std::cerr << "kelvano: unknown command '" << name << "'";
  if (!nearest.empty()) std::cerr << "; did you mean '" << nearest << "'?";
  std::cerr << "\n\n";
  PrintUsage(std::cerr);
  return 2;
}

// "--name=value" given to an option the command's help names without a value.
bool RefuseValuesOfFlags(const kelvano::cli::Command& command,
                         const std::vector<std::string>& givenValues) {
  using namespace kelvano::cli;
  // By now "--html=1" has become the two arguments "--html" and "1", and the command could not
  // tell that they were joined. The names kept by SplitOptionValues are the remaining trace,
  // checked here against the help text.
  const std::vector<HelpOption> options = OptionsInHelp(command.help);
  for (const std::string& name : givenValues) {
    auto known = std::find_if(options.begin(), options.end(),
                              [&](const HelpOption& o) { return o.name == name; });
    // A name the help does not mention passes, which leaves the message about an unknown option to
    // the command itself.
    if (known != options.end() && !known->takesValue) {
      std::cerr << "kelvano " << command.name << ": option '" << name
                << "' takes no value\n\nTry 'kelvano " << command.name << " --help'.\n";
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelvano::cli;
  // A full file-size limit is a write error with a message, never a kill mid-file.
  kelvano::TreatFileSizeLimitAsWriteError();
  std::vector<std::string> args(argv + 1, argv + argc);
  // Must come before TakeSettingsOption, which looks for the option and its path as two arguments;
  // "--settings=PATH" is put into that form here.
  const std::vector<std::string> givenValues = SplitOptionValues(args);
  // The global options may stand before the command as well as after it.
  if (!TakeSettingsOption(args)) return 2;
  if (args.empty()) {
    PrintUsage(std::cerr);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || (args[0] == "help" && args.size() == 1)) {
    PrintUsage(std::cout);
    return 0;
  }
  // A lone "help" was answered above, so args[1] exists here.
  if (args[0] == "help") {
    const Command* command = FindCommand(args[1]);
    if (!command) return UnknownCommand(args[1]);
    PrintHelp(*command);
    return 0;
  }
  if (args[0] == "--version") {
    std::cout << "kelvano " << kelvano::kProgramVersionText << "\n";
    return 0;
  }
  // Copied, not referenced: erasing the first element moves the others down, and a reference would
  // then name the next argument. The copy also serves the error message at the end.
  const std::string name = args[0];
  args.erase(args.begin());
  const Command* command = FindCommand(name);
  if (!command) return UnknownCommand(name);
  // Help is answered before the log and the language are set up, so it does not depend on either
  // of them working.
  if (WantsHelp(args)) {
    PrintHelp(*command);
    return 0;
  }
  if (!RefuseValuesOfFlags(*command, givenValues)) return 2;
  // Covers the setup as well as the command, so an exception from either becomes one line on
  // stderr and status 1. Wrong usage does not come this way; it is returned as 2.
  try {
    // The settings file is known only now, after --settings.
    kelvano::StartAppLog("Kelvano");
    // Has to precede the run, because commands read the language, as update-check does for its
    // request.
    kelvano::SetupLanguage("");
    return command->run(args);
  } catch (const std::exception& e) {
    std::cerr << "kelvano " << name << ": " << e.what() << "\n";
    return 1;
  }
}

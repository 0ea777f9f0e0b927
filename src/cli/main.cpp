// The `kelvano` command: dispatches to the sub-commands registered in this folder.
#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "infra/app_settings.h"
#include "infra/language.h"
#include "infra/program_version.h"
#include "infra/system_utils.h"

namespace kelvano::cli {

std::vector<Command>& Commands() {
  static std::vector<Command> commands;
  return commands;
}

CommandRegistrar::CommandRegistrar(Command command) {
  Commands().push_back(std::move(command));
}

bool WantsHelp(const std::vector<std::string>& args) {
  return std::any_of(args.begin(), args.end(),
                     [](const std::string& a) { return a == "--help" || a == "-h"; });
}

}  // namespace kelvano::cli

namespace {

void PrintUsage(std::ostream& out) {
  using namespace kelvano::cli;
  auto commands = Commands();
  std::sort(commands.begin(), commands.end(),
            [](const Command& a, const Command& b) { return a.name < b.name; });
  out << "Usage: kelvano COMMAND [OPTIONS] [ARGS]\n"
         "Turns raw files of GNSS survey controllers into survey reports.\n\n"
         "Commands:\n";
  for (const auto& c : commands) {
    std::string name = c.name;
    name.resize(std::max<size_t>(name.size(), 14), ' ');
    out << "  " << name << "  " << c.summary << "\n";
  }
  out << "\nOptions for every command:\n"
         "  --settings PATH   use PATH as the settings file instead of the user's own\n"
         "\n'kelvano COMMAND --help' describes a command.\n";
}

}  // namespace

int main(int argc, char** argv) {
  using namespace kelvano::cli;
  // A full file-size limit is a write error with a message, never a kill mid-file.
  kelvano::TreatFileSizeLimitAsWriteError();
  std::vector<std::string> args(argv + 1, argv + argc);
  if (args.empty()) {
    PrintUsage(std::cerr);
    return 2;
  }
  if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
    PrintUsage(std::cout);
    return 0;
  }
  if (args[0] == "--version") {
    std::cout << "kelvano " << kelvano::kProgramVersionText << "\n";
    return 0;
  }
  const std::string name = args[0];
  args.erase(args.begin());
  for (const auto& c : Commands()) {
    if (c.name != name) continue;
    if (WantsHelp(args)) {
      std::cout << c.help;
      if (!c.help.empty() && c.help.back() != '\n') std::cout << "\n";
      return 0;
    }
    if (!TakeSettingsOption(args)) return 2;
    try {
      // The settings file is known only now, after --settings.
      kelvano::StartAppLog("Kelvano");
      kelvano::SetupLanguage("");
      return c.run(args);
    } catch (const std::exception& e) {
      std::cerr << "kelvano " << name << ": " << e.what() << "\n";
      return 1;
    }
  }
  std::cerr << "kelvano: unknown command '" << name << "'\n\n";
  PrintUsage(std::cerr);
  return 2;
}

// Sub-commands of the `kelvano` program register themselves here, one file each.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kelvano::cli {

// Arguments after the command name; the return value is the exit code.
using CommandFn = std::function<int(const std::vector<std::string>& args)>;

struct Command {
  std::string name;
  std::string summary;  // one line for `kelvano --help`
  std::string help;     // full text for `kelvano COMMAND --help`
  CommandFn run;
};

std::vector<Command>& Commands();

// A static instance of this in a command's file adds the command.
struct CommandRegistrar {
  explicit CommandRegistrar(Command command);
};

// Common option handling shared by commands.
struct CommonOptions {
  std::string settingsPath;  // --settings PATH
};

// Removes "--settings PATH" from args and applies it (uses another settings file).
// Returns false with a message on stderr when the option is incomplete.
bool TakeSettingsOption(std::vector<std::string>& args);

bool WantsHelp(const std::vector<std::string>& args);

}  // namespace kelvano::cli

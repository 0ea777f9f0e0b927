/*
 * Strips each --settings PATH pair from a command's arguments and applies it, so that the commands
 * need not parse it.
 */
#include <iostream>

#include "cli/command.h"
#include "infra/app_settings.h"

namespace kelvano::cli {

bool TakeSettingsOption(std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--settings") continue;
    if (i + 1 >= args.size()) {
      std::cerr << "kelvano: --settings needs a file path\n";
      return false;
    }
    SetAppIniFileName(args[i + 1]);
    args.erase(args.begin() + i, args.begin() + i + 2);
    // At i = 0 this wraps, and ++i brings it back to 0, where the next argument now stands.
    --i;
  }
  return true;
}

}  // namespace kelvano::cli

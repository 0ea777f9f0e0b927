// The platform's special folders, mapped onto XDG folders on Linux.
#pragma once

#include <string>

namespace kelvano {

enum class SpecialFolder {
  LocalAppData,    // Linux: $XDG_CONFIG_HOME, default ~/.config
  RoamingAppData,  // Linux: $XDG_DATA_HOME, default ~/.local/share
  CommonAppData,   // the program's data folder: ../share/kelvano beside the program's folder
                   // (in the build tree a link to the source tree's data/; the variable
                   // KELVANO_DATA_DIR, when set, names another)
  Personal,        // the user's documents: $HOME
  Temp,            // the temporary folder
};

// Path without a trailing separator, or empty text when the folder is unknown.
std::string GetSpecialFolder(SpecialFolder folder);

// Full path of the running program file.
std::string ProgramFilePath();
// The program's folder, where "Languages.ini" and language files live.
std::string ProgramFolder();

}  // namespace kelvano

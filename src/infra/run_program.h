// Starting other programs: no shell is involved, so no argument can turn into a command.
#pragma once

#include <string>
#include <vector>

namespace kelvano {

// Starts `program` (a path, or a name looked up in PATH) with the arguments as they are, and
// does not wait for it. True when the program was started. Safe from any thread.
bool RunProgram(const std::string& program, const std::vector<std::string>& arguments);

// Opens a file or an http/https address with the desktop's default application
// ("xdg-open" on Linux). True when the opener was started.
bool OpenWithDefaultApplication(const std::string& pathOrUrl);

}  // namespace kelvano

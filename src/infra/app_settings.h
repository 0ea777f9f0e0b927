// The program's settings file: where it lives and typed access to its values.
#pragma once

#include <string>

namespace kelvano {

// Uses another settings file for the rest of the run (the command's --settings).
void SetAppIniFileName(const std::string& path);

// Full path of the settings file in use.
std::string GetAppIniFileName();

}  // namespace kelvano

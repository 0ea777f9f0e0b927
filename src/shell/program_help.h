// `kelvano-gui --help` and `--version`: answered before any window or display is opened, so
// that they work in a terminal without a desktop (the man page is made from this text).
#pragma once

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace kelvano::shell {

// The usage text of the desktop program.
const char* ProgramHelpText();

// When the first argument asks for the help or the version: prints it to out and returns the
// exit code (0); otherwise nothing.
std::optional<int> AnswerHelpOrVersion(const std::vector<std::string>& arguments,
                                       std::ostream& out);

}  // namespace kelvano::shell

/*
 * Launches child processes with posix_spawnp and collects each one on a detached thread; opening a
 * file or address is such a launch of xdg-open.
 */
#include "infra/run_program.h"

#include <spawn.h>
#include <sys/wait.h>

#include <thread>

extern char** environ;

namespace kelvano {

bool RunProgram(const std::string& program, const std::vector<std::string>& arguments) {
  if (program.empty()) return false;
  std::vector<std::string> argumentCopies;
  argumentCopies.reserve(arguments.size() + 1);
  argumentCopies.push_back(program);
  argumentCopies.insert(argumentCopies.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  // Pointers are taken only once the copies are complete, since growing that vector later could
  // move the strings and leave argv dangling.
  for (std::string& argument : argumentCopies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t child = 0;
  if (posix_spawnp(&child, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
    return false;
  // The caller does not wait, but the finished child must still be collected.
  std::thread([child] {
    int status = 0;
    // A signal may interrupt the wait; without the retry the child would stay a zombie.
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
  }).detach();
  return true;
}

bool OpenWithDefaultApplication(const std::string& pathOrUrl) {
  if (pathOrUrl.empty()) return false;
  return RunProgram("xdg-open", {pathOrUrl});
}

}  // namespace kelvano

// `kelvano update-check [--background]`: asks the maker's update server whether a newer
// version is published and prints what the desktop program's message boxes would show.
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/option_names.h"
#include "infra/language.h"
#include "services/update_checker.h"
#include "services/user_interaction.h"

namespace kelvano::cli {

namespace {

// --background stands here without a value, so main refuses "--background=1" before RunUpdateCheck
// sees it.
const char* const kUpdateCheckHelp =
    "Usage: kelvano update-check [--background]\n"
    "\n"
    "Downloads the update information for the interface language from the address\n"
    "\"UpdateBaseUrl\" in section [Updates] of the settings file and prints the outcome: up\n"
    "to date, an unpublished version, or the announcement of a newer version followed by\n"
    "the address of its page. A server that does not answer ends the check within 12 s\n"
    "(5 s for --background); an answer beyond 64 KB is not read, and only printable text of\n"
    "the server is shown.\n"
    "\n"
    "  --background   the check run when the desktop program closes: nothing happens when\n"
    "                 the last check is at most 7 days old or there is no connection, and\n"
    "                 only a newer version that was not ignored is announced\n"
    "\n"
    "Exit status: 0 when the check ran (or was not due); 1 when the update server could not\n"
    "be reached; 2 on wrong usage.\n";

// Message boxes become printed text; a question is answered Yes, so that the announcement
// is followed by the page address instead of opening it.
class TConsoleInteraction : public TUserInteraction {
 public:
  // Errors go to stderr and are remembered in failed; the other kinds go to stdout and leave the
  // exit status alone.
  void ShowMessage(TMessageKind kind, const std::string& text) override {
    if (kind == TMessageKind::Error) {
      failed = true;
      std::cerr << text << "\n";
    } else {
      std::cout << text << "\n";
    }
  }
  // The offered answers are not looked at and no input is read, so the command can run unattended
  // in a script. The Yes sends the checker on to OpenDocument, which prints the address.
  TAnswer Ask(TMessageKind, const std::string& text, const std::vector<TAnswer>&) override {
    std::cout << text << "\n";
    return TAnswer::Yes;
  }
  void OpenDocument(const std::string& pathOrUrl) override { std::cout << pathOrUrl << "\n"; }

  // Once set it stays set, so one error decides the exit status even when other messages follow.
  // It is how RunUpdateCheck learns of a failure, since the check calls hand back nothing that is
  // used.
  bool failed = false;
};

// Turns the check into an exit status: 2 for a wrong argument, before the checker is even built, 1
// when an error was shown, otherwise 0. A background check that was not due shows nothing and so
// gives 0.
int RunUpdateCheck(const std::vector<std::string>& args) {
  bool background = false;
  for (const std::string& arg : args) {
    if (arg != "--background") {
      std::cerr << "kelvano update-check: unknown argument '" << arg << "'"
                << NearestOptionHint("update-check", arg)
                << "\n\nTry 'kelvano update-check --help'.\n";
      return 2;
    }
    background = true;
  }
  // Declared before the checker that is given it, so it is destroyed after the checker and can
  // still be read for the exit status.
  TConsoleInteraction console;
  // LanguageName() relies on main having called SetupLanguage before it runs a command; the
  // language chosen there decides which update information is asked for.
  TUpdatesChecker checker(console, LanguageName());
  if (background) {
    checker.CheckForUpdatesInBackground();
  } else {
    checker.CheckForUpdates();
  }
  return console.failed ? 1 : 0;
}

const CommandRegistrar kUpdateCheckCommand({
    "update-check",
    "check whether a newer version of the program is published",
    kUpdateCheckHelp,
    RunUpdateCheck,
});

}  // namespace

}  // namespace kelvano::cli

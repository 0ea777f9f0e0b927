/*
 * Holds the usage text and answers a command line that asks for help or the version, writing to a
 * stream the caller supplies. A returned value is an exit code, and an empty optional tells the
 * caller to go on with the normal start.
 */
#include "shell/program_help.h"

#include "infra/program_version.h"

namespace kelvano::shell {

const char* ProgramHelpText() {
  return "Usage: kelvano-gui [FILE]\n"
         "Shows the survey report of the raw file of a GNSS survey controller.\n"
         "\n"
         "Opens FILE (or a file chosen with \"Wczytaj plik RAW\", or dropped on the window) and\n"
         "shows its report as text or HTML, for saving, printing, the quality check, the\n"
         "exports and the hand-offs to other programs. Supported inputs: SurvCE/TDS RW5 (and\n"
         "its FieldGenius and SurvX variants), Landstar/SurvX CSV and TXT, X-Pad RAW, Egstar\n"
         "DAT, Trimble JobXML, LandXML.\n"
         "\n"
         "The options window (\"Narzędzia\" > \"Opcje...\") edits the settings file the kelvano\n"
         "command uses ($XDG_CONFIG_HOME/Ardentis/kelvano.ini); 'kelvano options' lists the\n"
         "same options. The interface language comes from Languages.ini.\n"
         "\n"
         "Options:\n"
         "  -h, --help       show this text\n"
         "  --version        show the version\n";
}

std::optional<int> AnswerHelpOrVersion(const std::vector<std::string>& arguments,
                                       std::ostream& out) {
  if (arguments.empty()) return std::nullopt;
  // The arguments must come without the program name, since just the first one is looked at:
  // '--help report.rw5' prints the help, while 'report.rw5 --help' yields nullopt.
  const std::string& first = arguments.front();
  if (first == "--help" || first == "-h") {
    out << ProgramHelpText();
    return 0;
  }
  if (first == "--version") {
    out << "kelvano-gui " << kProgramVersionText << "\n";
    return 0;
  }
  return std::nullopt;
}

}  // namespace kelvano::shell

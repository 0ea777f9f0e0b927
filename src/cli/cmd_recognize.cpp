// kelvano recognize: names the coordinate system whose box in the projection database holds
// a pair of projected coordinates.
#include <filesystem>
#include <iostream>

#include "cli/command.h"
#include "geodesy/projections_manager.h"
#include "infra/text_utils.h"

namespace kelvano::cli {

// Points the program's projection manager at one database file (--database PATH).
// Returns false with a message on stderr when the option is incomplete or the file is missing.
bool TakeDatabaseOption(std::vector<std::string>& args, const std::string& command) {
  // Works on the caller's argument list and removes what it takes, so the command sees just its
  // own arguments afterwards.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] != "--database") continue;
    if (i + 1 >= args.size()) {
      std::cerr << "kelvano " << command << ": --database needs a file path\n";
      return false;
    }
    // Made absolute before it is split below, so that a bare name gets a folder too: "proj.txt"
    // given in /data becomes the folder /data and the file proj.txt.
    std::filesystem::path path = std::filesystem::absolute(args[i + 1]);
    std::error_code ec;
    // With the error code this test does not throw; a path that cannot be examined gives false and
    // the same message as a missing one. A folder is refused as well.
    if (!std::filesystem::is_regular_file(path, ec)) {
      std::cerr << "kelvano " << command << ": " << path.string() << ": file not found\n";
      return false;
    }
    // The setting stays in the shared manager, so it must be made before the command has the
    // database read.
    TProjectionsManager& manager = ProjectionsManager();
    manager.ProjectionsFilesPath = path.parent_path().string();
    manager.Projfile = path.filename().string();
    args.erase(args.begin() + i, args.begin() + i + 2);
    // Steps back to the argument that moved into position i; from 0 the unsigned index wraps and
    // ++i returns it to 0. With several --database options the last one counts.
    --i;
  }
  return true;
}

namespace {

int RunRecognize(const std::vector<std::string>& argsIn) {
  std::vector<std::string> args = argsIn;
  if (!TakeDatabaseOption(args, "recognize")) return 1;
  // Counted after the database option is gone, so exactly N and E may remain. An argument with a
  // leading minus is not taken for an option here; IsNumber decides on it.
  if (args.size() != 2) {
    std::cerr << "kelvano recognize: expected two coordinates, N and E (see --help)\n";
    return 1;
  }
  // Both texts are checked before either is converted, so the conversions below get nothing that
  // IsNumber refused.
  for (const std::string& a : args) {
    if (!IsNumber(a)) {
      std::cerr << "kelvano recognize: '" << a << "' is not a number\n";
      return 1;
    }
  }
  const double n = StrToFloatDot(args[0]);
  const double e = StrToFloatDot(args[1]);
  TProjectionsManager& manager = ProjectionsManager();
  if (!manager.CheckProjectionFiles(false)) {
    std::cerr << "kelvano recognize: no projection database found\n";
    // Standard output gets an empty line here too, as when no system matches, so a script reads
    // one line in both cases.
    std::cout << "\n";
    return 1;
  }
  std::string name = manager.GetProjectionNameByProjectedNE(n, e);
  std::cout << name << "\n";
  // An empty name means no match; its line has been printed by then, and the exit code tells the
  // cases apart.
  return name.empty() ? 1 : 0;
}

const CommandRegistrar kRegistrar({
    "recognize",
    "name the coordinate system of projected coordinates N E",
    "Usage: kelvano recognize [--database PATH] N E\n"
    "\n"
    "Prints the name of the coordinate system whose box of projected coordinates holds\n"
    "the point N (northing), E (easting), in metres. The first enabled system of the\n"
    "projection database, in file order, whose box holds the point strictly inside wins.\n"
    "Prints an empty line and exits with code 1 when no system matches.\n"
    "Either \".\" or \",\" may be the decimal separator.\n"
    "\n"
    "The database is the user's copy when there is one, otherwise the one installed\n"
    "with the program.\n"
    "\n"
    "Options:\n"
    "  --database PATH   use this database file (\"Projections.csv\" or \"proj.txt\")\n"
    "  --settings PATH   use PATH as the settings file\n"
    "\n"
    "Example:\n"
    "  kelvano recognize 5800000 6500000      prints 2000/6\n",
    RunRecognize});

}  // namespace
}  // namespace kelvano::cli

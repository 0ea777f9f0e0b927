// kelvano projections: lists the projection database with EPSG codes and boxes.
#include <iostream>

#include "cli/command.h"
#include "cli/option_names.h"
#include "geodesy/projections_manager.h"
#include "infra/csv_string_list.h"
#include "infra/text_utils.h"

namespace kelvano::cli {

// Prints the projection database as tab-separated rows, optionally filtered. RunProjections first
// lets TakeDatabaseOption work on a copy of the arguments, since its own loop refuses whatever it
// does not know, and only then reads the database and walks the entries by index. The filters add
// up: with both given, an entry must be enabled and list the country.
bool TakeDatabaseOption(std::vector<std::string>& args, const std::string& command);

namespace {

// Countries holds a comma-separated list. Each entry is trimmed and compared as a whole without
// regard to ASCII case, so "de" is found in "PL, DE", while "P" does not match "PL".
bool HasCountry(const TProjectionData& d, const std::string& code) {
  for (const std::string& c : SplitCsvLine(d.Countries, ',')) {
    if (SameTextAscii(Trim(c), code)) return true;
  }
  return false;
}

int RunProjections(const std::vector<std::string>& argsIn) {
  std::vector<std::string> args = argsIn;
  if (!TakeDatabaseOption(args, "projections")) return 1;
  bool enabledOnly = false;
  std::string country;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--enabled") {
      enabledOnly = true;
    } else if (args[i] == "--country") {
      // Checked before the ++i below, which would otherwise read past the end when --country is
      // the last argument.
      if (i + 1 >= args.size()) {
        std::cerr << "kelvano projections: --country needs a country code\n";
        return 1;
      }
      country = args[++i];
    } else {
      std::cerr << "kelvano projections: unknown argument '" << args[i] << "'"
                << NearestOptionHint("projections", args[i]) << " (see --help)\n";
      return 1;
    }
  }
  TProjectionsManager& manager = ProjectionsManager();
  // Has to succeed before Count and GetItem are used. No database is an error with code 1.
  if (!manager.ReadDatabase()) {
    std::cerr << "kelvano projections: no projection database found\n";
    return 1;
  }
  for (int i = 0; i < manager.Count(); ++i) {
    TProjectionData d = manager.GetItem(i);
    if (enabledOnly && !d.Enabled) continue;
    // An empty code means no filter, so --country "" lists the same entries as leaving the option
    // out.
    if (!country.empty() && !HasCountry(d, country)) continue;
    std::cout << d.Name << '\t' << d.EPSGcode << '\t' << FormatG(d.MinProjectedN) << '\t'
              << FormatG(d.MinProjectedE) << '\t' << FormatG(d.MaxProjectedN) << '\t'
              << FormatG(d.MaxProjectedE) << '\n';
  }
  // Filters that let nothing through still count as success: the output is empty and the code is
  // 0.
  return 0;
}

const CommandRegistrar kRegistrar({
    "projections",
    "list the projection database: names, EPSG codes, boxes",
    "Usage: kelvano projections [--enabled] [--country CODE] [--database PATH]\n"
    "\n"
    "Lists the coordinate systems of the projection database in file order, one a line,\n"
    "tab-separated: name, EPSG code (0 when none), then the box of projected\n"
    "coordinates as minimum northing, minimum easting, maximum northing, maximum\n"
    "easting, in metres.\n"
    "\n"
    "Options:\n"
    "  --enabled         only the systems that take part in recognition\n"
    "  --country CODE    only the systems used in that country (e.g. PL)\n"
    "  --database PATH   use this database file (\"Projections.csv\" or \"proj.txt\")\n"
    "  --settings PATH   use PATH as the settings file\n",
    RunProjections});

}  // namespace
}  // namespace kelvano::cli

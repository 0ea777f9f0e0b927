// `kelvano convert`: converts coordinate pairs between the national grid systems, UTM,
// WGS 84 and geographic coordinates, one pair a line, through the geodesy slots.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/option_names.h"
#include "geodesy/grid_conversions.h"
#include "infra/text_utils.h"

namespace kelvano::cli {
namespace {

// Converts coordinate pairs line by line and writes the results to standard output, with
// complaints on standard error. RunConvert reads the options, classifies the two system names and
// sets up one Conversion completely before the first line is read, because Apply relies on the
// systems chosen there. ConvertStream then splits each line, checks it with ParseNumber and hands
// the pair to Apply; the same Conversion serves the files one after another. A bad line or a file
// that cannot be opened does not stop the run, it only turns the exit code into 1.
const char* const kHelp =
    "Usage: kelvano convert --from SYS --to SYS [--decimals N] [--no-correction] [FILE...]\n"
    "\n"
    "Converts coordinate pairs read from the FILEs (or from standard input when none is\n"
    "named), one pair a line, two numbers separated by blanks, and writes the converted\n"
    "pairs in the same order, one a line. Grid pairs are northing first (N E); geographic\n"
    "pairs are latitude first, in decimal degrees.\n"
    "\n"
    "SYS is one of:\n"
    "  a grid system: \"1992\", \"2000/5\" .. \"2000/8\" (each also with the suffix \" ETRF89\"),\n"
    "      \"1965/1\" .. \"1965/5\", \"GUGiK-80\", \"1942/15\", \"1942/18\", \"1942/21\", \"1942/24\",\n"
    "      \"1942/15(6)\", \"1942/21(6)\", \"WGS 84 / UTM zone 34N\" (any zone, N or S)\n"
    "  WGS84   latitude and longitude on WGS 84\n"
    "  GEO     latitude and longitude on the other system's own datum (no datum shift)\n"
    "\n"
    "Grid to grid changes the datum where the systems differ; the 1965 systems pass through\n"
    "the 1965 correction polynomial (theoretical <-> realised catalogue coordinates).\n"
    "Grid to WGS84 goes through \"1992\"; GEO to grid and grid to GEO are the bare projection\n"
    "(no datum shift, no 1965 correction).\n"
    "\n"
    "Options:\n"
    "  --from SYS        system of the input pairs\n"
    "  --to SYS          system of the output pairs\n"
    "  --decimals N      decimals written (default 4 for grid values, 10 for degrees)\n"
    "  --no-correction   leave out the 1965 correction polynomial\n"
    "\n"
    "Blank lines are skipped. A line that is not two numbers is reported with its line\n"
    "number on standard error and skipped; the exit code is then 1.\n";

// Grid stands for every name that is not one of the two special words, so a misspelt system is a
// Grid too until SetInputSystem or SetOutputSystem refuses it.
enum class Kind { Grid, Wgs84, Geo };

// The match is exact and case-sensitive: "wgs84" comes back as Grid and is then looked up as a
// grid system name.
Kind KindOf(const std::string& name) {
  if (name == "WGS84") return Kind::Wgs84;
  if (name == "GEO") return Kind::Geo;
  return Kind::Grid;
}


// The whole token must be one finite number. from_chars ignores the locale and takes only a
// decimal point, so "12,5" stops at the comma with r.ptr short of the end and is refused; a
// leading plus sign is refused as well.
bool ParseNumber(const std::string& token, double& value) {
  const char* end = token.data() + token.size();
  const auto r = std::from_chars(token.data(), end, value);
  // from_chars accepts "inf" and "nan" as numbers, which is why finiteness is tested separately.
  return r.ec == std::errc() && r.ptr == end && std::isfinite(value);
}

// One configured direction of conversion. Apply is not const because the calls on systems also
// leave results in its members, such as LastLatitude.
struct Conversion {
  Kind from, to;
  int decimals;  // of the output values
  TCoordinateSystems systems;
  // Converts one pair into its output text; false when the result is not a number (a point
  // so far outside the system that the formulas break down).
  bool Apply(double a, double b, std::string& text) {
    long double outA = 0, outB = 0;
    // The branches for Wgs84 and Geo input do not look at `to`: RunConvert has already refused
    // pairs without a grid side, so their output must be a grid. For the same reason the final
    // else can only be grid to GEO.
    if (from == Kind::Grid && to == Kind::Grid) {
      const TGridPointD p = systems.GridToGrid(a, b);
      outA = p.N, outB = p.E;
    } else if (from == Kind::Grid && to == Kind::Wgs84) {
      // The returned grid point is dropped on purpose; the call is made for the latitude and
      // longitude it leaves in systems. The output system it needs is the "1992" that RunConvert
      // sets for this direction.
      systems.GridToGrid(a, b);
      outA = systems.LastLatitude, outB = systems.LastLongitude;
    } else if (from == Kind::Wgs84) {
      const TGridPointD p = systems.Wgs84ToGrid(a, b);
      outA = p.N, outB = p.E;
    } else if (from == Kind::Geo) {
      const TGridPoint p = systems.GeodeticToGrid(a, b);
      outA = p.N, outB = p.E;
    } else {
      const TLatLon g = systems.GridToGeodetic(a, b);
      outA = g.B, outB = g.L;
    }
    // Tested after the cast, since the double is what gets formatted. On false, text is left
    // untouched.
    if (!std::isfinite(static_cast<double>(outA)) || !std::isfinite(static_cast<double>(outB)))
      return false;
    text = FormatFixed(decimals, static_cast<double>(outA)) + " " +
           FormatFixed(decimals, static_cast<double>(outB));
    return true;
  }
};

// Converts every line of `in`; returns false when some line was not two numbers.
bool ConvertStream(std::istream& in, const std::string& label, Conversion& conversion) {
  bool ok = true;
  std::string line;
  // The increment sits in the loop header, so blank and rejected lines are counted too and the
  // number in a message matches the line in the file.
  for (int lineNo = 1; std::getline(in, line); ++lineNo) {
    // Files are opened in binary mode, so a CR LF line still ends in '\r' here. Without this the
    // quoted line in an error message would carry it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream fields(line);
    std::vector<std::string> tokens;
    for (std::string t; fields >> t;) tokens.push_back(t);
    if (tokens.empty()) continue;
    double a = 0, b = 0;
    // The count is tested first, which keeps tokens[0] and tokens[1] from being read on a line
    // with a single token. Three numbers are refused like one.
    if (tokens.size() != 2 || !ParseNumber(tokens[0], a) || !ParseNumber(tokens[1], b)) {
      std::cerr << "kelvano convert: " << label << ":" << lineNo
                << ": expected two numbers, got \"" << line << "\"\n";
      ok = false;
      continue;
    }
    std::string text;
    if (!conversion.Apply(a, b, text)) {
      std::cerr << "kelvano convert: " << label << ":" << lineNo << ": \"" << line
                << "\" cannot be converted (outside the system)\n";
      ok = false;
      continue;
    }
    // A rejected line writes nothing here, so after an error the output has fewer lines than the
    // input has pairs.
    std::cout << text << "\n";
  }
  return ok;
}

int RunConvert(const std::vector<std::string>& args) {
  std::string from, to;
  // -1 means the option was not given; the default depends on the output system, which is known
  // only after all arguments are read.
  int decimals = -1;
  bool correction = true;
  std::vector<std::string> files;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    const bool hasValue = i + 1 < args.size();
    if (a == "--from" || a == "--to" || a == "--decimals") {
      if (!hasValue) {
        std::cerr << "kelvano convert: " << a << " needs a value\n";
        return 1;
      }
      const std::string& v = args[++i];
      if (a == "--from") from = v;
      else if (a == "--to") to = v;
      else {
        // The end pointer is checked as well as the error code, so "4x" is refused instead of
        // being read as 4. An empty value fails with an error code.
        const auto r = std::from_chars(v.data(), v.data() + v.size(), decimals);
        if (r.ec != std::errc() || r.ptr != v.data() + v.size() || decimals < 0 || decimals > 15) {
          std::cerr << "kelvano convert: --decimals needs a whole number from 0 to 15, got \""
                    << v << "\"\n";
          return 1;
        }
      }
    } else if (a == "--no-correction") {
      correction = false;
    } else if (a.size() > 1 && a[0] == '-') {
      std::cerr << "kelvano convert: unknown option " << a << NearestOptionHint("convert", a)
                << "\n";
      return 1;
    } else {
      // A lone "-" also arrives here and is opened as a file of that name, not as standard input.
      files.push_back(a);
    }
  }
  if (from.empty() || to.empty()) {
    std::cerr << "kelvano convert: both --from and --to are needed (see --help)\n";
    return 1;
  }

  // The 0 for decimals is a placeholder, replaced below before any conversion runs.
  Conversion conversion{KindOf(from), KindOf(to), 0, {}};
  const bool gridIn = conversion.from == Kind::Grid, gridOut = conversion.to == Kind::Grid;
  if (!gridIn && !gridOut) {
    std::cerr << "kelvano convert: cannot convert from " << from << " to " << to
              << ": one side must be a grid system\n";
    return 1;
  }
  TCoordinateSystems& systems = conversion.systems;
  // Only a grid side is given to systems. The 1965 correction is switched off when the other side
  // is GEO, even without --no-correction, because that direction is the bare projection.
  if (gridIn && !systems.SetInputSystem(from, correction && conversion.to != Kind::Geo)) {
    std::cerr << "kelvano convert: unknown coordinate system \"" << from << "\"\n";
    return 1;
  }
  if (gridOut && !systems.SetOutputSystem(to, correction && conversion.from != Kind::Geo)) {
    std::cerr << "kelvano convert: unknown coordinate system \"" << to << "\"\n";
    return 1;
  }
  // WGS84 is not a grid, so the block above set no output system; Apply's call to GridToGrid needs
  // one.
  if (conversion.to == Kind::Wgs84) systems.SetOutputSystem("1992", false);
  // An explicit 0 is kept, as only the negative marker selects a default: --to WGS84 alone gives
  // 10 decimals, --to WGS84 --decimals 0 gives none.
  conversion.decimals = decimals >= 0 ? decimals : (gridOut ? 4 : 10);

  bool ok = true;
  if (files.empty()) {
    ok = ConvertStream(std::cin, "<stdin>", conversion);
  } else {
    for (const auto& path : files) {
      std::ifstream in(path, std::ios::binary);
      if (!in) {
        std::cerr << "kelvano convert: " << path << ": cannot open the file\n";
        ok = false;
        continue;
      }
      // ConvertStream stands left of && so that it runs even when an earlier file failed; the
      // other way round, the remaining files would be skipped.
      ok = ConvertStream(in, path, conversion) && ok;
    }
  }
  std::cout.flush();
  return ok ? 0 : 1;
}

const CommandRegistrar kRegistrar(Command{
    "convert", "convert coordinates between grid systems, WGS 84 and geographic", kHelp,
    RunConvert});

}  // namespace
}  // namespace kelvano::cli

// `kelvano options`: every option control of the report, from the table the options window is
// built from, with what it means, the values it takes, its default and its value in the
// settings file.
#include <algorithm>
#include <iostream>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/option_names.h"
#include "engine/report_options.h"
#include "infra/app_settings.h"

namespace kelvano::cli {

namespace {

// Prints a table of the report options with their allowed values, defaults and current settings.
// RunOptions loads the settings into one TReportOptions, then walks the option table and looks up
// each current value by the option's name. Shown, Padded and CaptionText only shape the text of
// the cells.
const char* const kOptionsHelp =
    "Usage: kelvano options [--settings PATH]\n"
    "\n"
    "Lists every option control of the report, one a line, in the order of the options\n"
    "window: its name (for 'kelvano report --set NAME=VALUE' and the settings file), the\n"
    "values it takes (1|0 for a check box or radio button, a range for a whole number,\n"
    "\"number\" with a comma or a point, \"text\"), its default (the value a settings file\n"
    "without it gives), its value in the settings file, and what it means, with the\n"
    "window's caption. Text values are shown in double quotes.\n"
    "\n"
    "Options:\n"
    "  --settings PATH   the settings file whose values are shown (default: the user's own)\n"
    "  -h, --help        show this text\n";

// The quotes make an empty text value visible as "" where the column would otherwise look blank.
std::string Shown(const TOptionInfo& info, const std::string& value) {
  const bool text = info.Kind == TOptionKind::Edit || info.Kind == TOptionKind::NumericEdit;
  return text ? "\"" + value + "\"" : value;
}

// At least one blank is added even when the text fills the column: with width 9, a text of 2
// characters becomes 9 long and one of 12 becomes 13. A long cell pushes its row to the right but
// never runs into the next cell.
std::string Padded(std::string text, std::size_t width) {
  text.resize(std::max(text.size() + 1, width), ' ');
  return text;
}

// Strips blanks and colons from the end in whatever order they come, so "Mask : " becomes "Mask".
// A caption of nothing else becomes empty.
std::string CaptionText(std::string caption) {
  while (!caption.empty() && (caption.back() == ' ' || caption.back() == ':')) caption.pop_back();
  return caption;
}

int RunOptions(const std::vector<std::string>& args) {
  // Any argument that gets this far is refused, before the settings are loaded.
  if (!args.empty()) {
    std::cerr << "kelvano options: unexpected argument '" << args[0] << "'"
              << NearestOptionHint("options", args[0])
              << "\n\nTry 'kelvano options --help'.\n";
    return 2;
  }
  TReportOptions current;
  LoadReportOptions(current);
  std::cout << "Report options of the settings file " << GetAppIniFileName() << "\n\n"
            << Padded("NAME", 30) << Padded("VALUES", 9) << Padded("DEFAULT", 9)
            << Padded("CURRENT", 9) << "MEANING (\"window caption\")\n";
  for (const TOptionInfo& info : ReportOptionInfos()) {
    std::string now = GetOptionByName(current, info.Name);
    // A settings file without a template number reports with number 1, as the default says.
    if (info.Kind == TOptionKind::SpinEdit)
      now = std::to_string(std::clamp(std::stoi(now), info.MinValue, info.MaxValue));
    std::cout << Padded(info.Name, 30) << Padded(OptionValuesText(info), 9)
              << Padded(Shown(info, OptionDefaultText(info)), 9) << Padded(Shown(info, now), 9)
              << info.Meaning << " (\"" << CaptionText(info.Caption) << "\")\n";
  }
  return 0;
}

const CommandRegistrar kOptionsCommand({
    "options",
    "list the report options with their meaning, values, default and current value",
    kOptionsHelp,
    RunOptions,
});

}  // namespace

}  // namespace kelvano::cli

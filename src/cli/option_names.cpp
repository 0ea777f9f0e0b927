/*
 * Reads the option names out of the commands' own help texts, so that no separate option table has
 * to be kept in step with them. OptionsInHelp does the scanning; main uses its result to refuse
 * values given to flags, and NearestOptionHint uses it to suggest a spelling. SplitOptionValues
 * runs earlier, on the raw arguments, and brings "--name=value" into the two-argument form the
 * commands parse. The command lookups rest on the list filled during static initialisation.
 */
#include "cli/option_names.h"

#include <algorithm>
#include <cctype>

#include "infra/nearest_name.h"

namespace kelvano::cli {

namespace {

bool IsNameChar(char c) {
  return std::islower(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c)) ||
         c == '-';
}

}  // namespace

// Returns each name once, in the order of first mention. One mention with a value is enough to
// mark the option as taking one, since running text often names it bare.
std::vector<HelpOption> OptionsInHelp(const std::string& help) {
  std::vector<HelpOption> options;
  for (std::size_t at = help.find("--"); at != std::string::npos; at = help.find("--", at + 2)) {
    // A name begins after a blank, a bracket, a bar or a line start, with a letter.
    if (at > 0 && std::isalnum(static_cast<unsigned char>(help[at - 1]))) continue;
    if (at + 2 >= help.size() || !std::islower(static_cast<unsigned char>(help[at + 2]))) continue;
    std::size_t end = at + 2;
    while (end < help.size() && IsNameChar(help[end])) ++end;
    const std::string name = help.substr(at, end - at);
    // "--loc PATH" gives true; "--text" before several blanks and "--pdf [" give false.
    const bool value = end + 1 < help.size() && help[end] == ' ' &&
                       std::isupper(static_cast<unsigned char>(help[end + 1]));
    auto known = std::find_if(options.begin(), options.end(),
                              [&](const HelpOption& o) { return o.name == name; });
    if (known == options.end()) {
      options.push_back({name, value});
    } else if (value) {
      known->takesValue = true;
    }
  }
  return options;
}

// The pointer leads into the registry's vector, so it holds only as long as no further command is
// registered.
const Command* FindCommand(const std::string& name) {
  for (const Command& c : Commands()) {
    if (c.name == name) return &c;
  }
  return nullptr;
}

std::vector<std::string> SplitOptionValues(std::vector<std::string>& args) {
  std::vector<std::string> withValue;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--") break;
    const std::size_t eq = a.find('=');
    // Needs at least one character between the dashes and the first "=": "--=x" is left alone,
    // while "--o=" is split and gives an empty value.
    if (a.size() < 4 || a.compare(0, 2, "--") != 0 || eq == std::string::npos || eq < 3) continue;
    std::string name = a.substr(0, eq);
    std::string value = a.substr(eq + 1);
    args[i] = name;
    // The reference a may dangle after this insertion, which is why name and value were copied
    // first. "--set=CheckBoxDate=1" becomes "--set" and "CheckBoxDate=1".
    args.insert(args.begin() + static_cast<std::ptrdiff_t>(i) + 1, value);
    withValue.push_back(std::move(name));
    // Steps over the inserted value, so one that itself looks like "--x=1" is not split again.
    ++i;
  }
  return withValue;
}

std::string NearestOptionHint(const std::string& commandName, const std::string& option,
                              bool reportOptions) {
  std::vector<std::string> names = {"--settings", "--help"};
  std::vector<std::string> helpsOf = {commandName};
  if (reportOptions) helpsOf.push_back("report");
  for (const std::string& name : helpsOf) {
    if (const Command* c = FindCommand(name)) {
      for (const HelpOption& o : OptionsInHelp(c->help)) names.push_back(o.name);
    }
  }
  // Only the part before "=" is compared, so an attached value does not spoil the match. An exact
  // match gives no hint below, as it would only repeat what was typed.
  const std::string nearest = NearestName(option.substr(0, option.find('=')), names);
  return nearest.empty() || nearest == option ? std::string() : "; did you mean '" + nearest + "'?";
}

}  // namespace kelvano::cli

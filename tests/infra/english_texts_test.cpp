// The shipped English language file against the program's sources: every message key the
// code looks up with a written-out key has its English text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "infra/text_utils.h"

namespace kelvano {
namespace {

namespace fs = std::filesystem;

std::string ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The keys of one section of a language file, upper-cased as the look-up compares them.
std::set<std::string> SectionKeys(const std::string& text, const std::string& section) {
  std::set<std::string> keys;
  std::istringstream lines(text);
  std::string line, current;
  while (std::getline(lines, line)) {
    line = Trim(line);
    if (line.size() >= 3 && line.front() == '[' && line.back() == ']') {
      current = line.substr(1, line.size() - 2);
      continue;
    }
    const size_t equals = line.find('=');
    if (current == section && equals != std::string::npos && equals + 1 < line.size())
      keys.insert(UpperCaseAscii(Trim(line.substr(0, equals))));
  }
  return keys;
}

// Every key written out in a message look-up, Tr("key", ...) or QTr("key", ...), with the
// file that uses it.
std::map<std::string, std::string> KeysUsedInSources(const fs::path& sources) {
  static const std::regex lookUp(R"re(\bQ?Tr\(\s*"([^"\\]+)"\s*,)re");
  std::map<std::string, std::string> keys;
  for (const auto& entry : fs::recursive_directory_iterator(sources)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".cpp" && extension != ".h") continue;
    const std::string text = ReadWhole(entry.path());
    for (std::sregex_iterator it(text.begin(), text.end(), lookUp), end; it != end; ++it)
      keys.emplace((*it)[1].str(), entry.path().filename().string());
  }
  return keys;
}

TEST(EnglishTexts, EveryMessageKeyOfTheCodeHasAnEnglishText) {
  const fs::path data = KELVANO_SOURCE_DATA_DIR;
  const std::set<std::string> english = SectionKeys(ReadWhole(data / "English.lng"), "Messages");
  const std::map<std::string, std::string> used = KeysUsedInSources(data.parent_path() / "src");
  ASSERT_GT(used.size(), 100u);  // the scan found the code
  std::string missing;
  for (const auto& [key, file] : used)
    if (!english.count(UpperCaseAscii(key))) missing += "  " + key + " (" + file + ")\n";
  EXPECT_TRUE(missing.empty()) << "keys without an English text in data/English.lng:\n" << missing;
}

}  // namespace
}  // namespace kelvano

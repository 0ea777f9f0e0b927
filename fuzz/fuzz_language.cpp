// Fuzz target: a language file: every message key looked up (with and without line-break
// codes), the window translations handed out, list values split.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "infra/ini_file.h"
#include "infra/language.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  const std::string path = fuzz::WriteInput(data, size, "Fuzz.lng");
  TLanguage language(";");
  language.SetLanguageFile(path);
  language.ApplyProperty = [&language](const std::string&, const std::string& value) {
    (void)language.SplitListValue(value);
  };
  language.Translate();
  StringList keys;
  TIniFile32(path).ReadSection("Messages", keys);
  keys.push_back("msgNotAppl");
  for (const std::string& key : keys) {
    (void)language.TranslateUserMessage(key);
    (void)language.TranslateUserMessage2(key, "n.d.");
  }
  return 0;
}

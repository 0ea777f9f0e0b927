// Fuzz target: reading an ini file with TIniFile32 (every section, key and value) and a few
// look-ups through TIniFile.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "infra/ini_file.h"

// Writes the input bytes to a file and reads it through both ini classes: TIniFile32 goes over
// every section and key it lists, TIniFile looks up a few of them. The values read are dropped and
// no exception is caught here, so a run fails by crashing or by an exception that escapes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  const std::string path = fuzz::WriteInput(data, size, "input.ini");
  TIniFile32 ini(path);
  StringList sections;
  ini.ReadSections(sections);
  for (const std::string& section : sections) {
    StringList keys, values;
    ini.ReadSection(section, keys);
    ini.ReadSectionValues(section, values);
    (void)ini.SectionExists(section);
    for (const std::string& key : keys) {
      (void)ini.ReadString(section, key, "");
      (void)ini.ReadInteger(section, key, -1);
      (void)ini.ReadBool(section, key, false);
    }
  }
  TIniFile profile(path);
  StringList profileSections;
  profile.ReadSections(profileSections);
  // front and back need a non-empty list, and the input may hold no section or a section without
  // keys.
  if (!profileSections.empty()) {
    StringList keys;
    profile.ReadSection(profileSections.front(), keys);
    if (!keys.empty()) {
      (void)profile.ReadString(profileSections.front(), keys.front(), "");
      (void)profile.ReadInteger(profileSections.front(), keys.front(), -1);
      (void)profile.ValueExists(profileSections.front(), keys.back());
    }
  }
  // The same bytes also go straight to the integer parser, without being read as an ini file
  // first.
  int value = 0;
  (void)TryParseIniInteger(std::string(fuzz::AsText(data, size)), value);
  return 0;
}

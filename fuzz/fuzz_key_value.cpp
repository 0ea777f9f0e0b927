// Fuzz target: the field splitter, the key look-ups and the replacement (SplitFields,
// GetField, GetKeyValue, GetRw5Value, SplitAtTopLevel, SplitToList, ReplaceAll).
// Input: byte 0 the splitter flags, byte 1 the field limit and the look-up options, then the
// key, a line break, and the text.
#include <cstddef>
#include <cstdint>

#include "fuzz_support.h"
#include "infra/text_utils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  if (size < 2) return 0;
  const int flags = data[0] & 15;
  const int maxFields = data[1] >> 2;
  const bool allowGroupStart = (data[1] & 1) != 0;
  const std::string_view sep = (data[1] & 2) ? "|" : ";";
  std::string_view rest = fuzz::AsText(data + 2, size - 2);
  std::string_view key;
  std::string_view text = rest;
  if (const size_t nl = rest.find('\n'); nl != std::string_view::npos) {
    key = rest.substr(0, nl);
    text = rest.substr(nl + 1);
  }
  const StringList fields = SplitFields(text, flags, maxFields);
  const int count = FieldCount(text, flags);
  (void)GetField(text, flags, count);
  (void)GetField(text, flags, count + 1);
  (void)fields;
  (void)GetKeyValue(text, key, sep, allowGroupStart);
  (void)GetRw5Value(text, key);
  (void)SplitAtTopLevel(text, key);
  (void)SplitToList(text, sep, allowGroupStart);
  // The key replaced by a text without it (found again across seams) and by one with it.
  (void)ReplaceAll(text, key, sep);
  (void)ReplaceAll(text, key, std::string(key) + std::string(sep));
  return 0;
}

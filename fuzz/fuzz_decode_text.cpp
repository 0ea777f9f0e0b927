// Fuzz target: text decoding (DecodeText) and the encoders on what was decoded. The decoded
// text must be well-formed UTF-8, as everything inside the program expects.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "infra/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  const std::string_view bytes = fuzz::AsText(data, size);
  const DecodedText decoded = DecodeText(bytes);
  if (!fuzz::IsValidUtf8(decoded.text)) std::abort();
  (void)SplitLines(decoded.text);
  (void)EncodeText(decoded.text, decoded.encoding);
  (void)Utf8ToAnsi(decoded.text);
  if (!fuzz::IsValidUtf8(AnsiToUtf8(bytes))) std::abort();
  return 0;
}

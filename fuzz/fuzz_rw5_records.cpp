// Fuzz target: the RW5 record walk (ListRw5Records) on the lines of the decoded input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/rw5_record_list.h"
#include "fuzz_support.h"
#include "infra/text_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace kelvano;
  const TTextLines lines = TTextLines::FromText(DecodeText(fuzz::AsText(data, size)).text);
  size_t count = 0;
  ListRw5Records(lines, [&](int index, const std::string& code, const std::string& text) {
    // Every dispatched record names a line of the list, in order.
    if (index < 0 || static_cast<size_t>(index) >= lines.size()) std::abort();
    ++count;
    (void)code;
    (void)text;
  });
  return 0;
}

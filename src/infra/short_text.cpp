/*
 * Holds the out-of-line parts of the 16-byte text value: packing a long text's heap pointer and
 * length into its bytes, joining two texts, and stream output.
 */
#include "infra/short_text.h"

#include <ostream>

namespace kelvano {

void TShortText::InitHeap(std::string_view text) {
  char* copy = new char[text.size() + 1];
  std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  std::memcpy(FBytes, &copy, sizeof copy);
  std::memset(FBytes + sizeof copy, 0, 8 - sizeof copy);
  const std::uint64_t size = text.size();
  // Low byte first: size 300 (0x12C) puts 0x2C in byte 8 and 0x01 in byte 9, as HeapSize reads
  // them back.
  for (std::size_t i = 0; i < 7; ++i) FBytes[8 + i] = static_cast<unsigned char>(size >> (8 * i));
  FBytes[kTagByte] = kHeapTag;
}

std::string TShortText::Joined(std::string_view a, std::string_view b) {
  std::string joined;
  joined.reserve(a.size() + b.size());
  joined.append(a);
  joined.append(b);
  return joined;
}

std::ostream& operator<<(std::ostream& out, const TShortText& text) { return out << text.view(); }

}  // namespace kelvano

/*
 * Converts a text to the 8-byte value and back. Init tries the packed form first and leaves any
 * text that does not pack to InitHeap. The last byte then says which form is held, and the readers
 * branch on it: Unpack rebuilds packed characters, HeapView points into the block.
 */
#include "infra/figure_text.h"

#include <bit>
#include <ostream>
#include <stdexcept>

namespace kelvano {
namespace {

// The characters that pack, 0x2B to 0x3A: "+,-./0123456789:". Their low halves differ, so a
// packed character is its low half; 0 to 10 stand for "0" to ":", 11 to 15 for "+" to "/".
constexpr unsigned char kFirstPacked = 0x2B;

// 0 to 10 give 0x30 to 0x3A ("0" to ":"), 11 to 15 give 0x2B to 0x2F ("+" to "/").
char Unpacked(unsigned half) { return static_cast<char>(half + (half < 11 ? 0x30 : 0x20)); }

}  // namespace

void TFigureText::Init(std::string_view text) {
  // The size is at most 14 here, so the last byte can never equal kHeapTag. "12" becomes 0x21 in
  // byte 0 and 2 in byte 7.
  if (text.size() <= kPackedCapacity) {
    // Character i in bits 4i to 4i + 3, the size in the top byte.
    std::uint64_t packed = std::uint64_t{text.size()} << (8 * kTagByte);
    unsigned outside = 0;  // not zero once a character does not pack
    for (std::size_t i = 0; i < text.size(); ++i) {
      const auto c = static_cast<unsigned char>(text[i]);
      // Inside the range the difference is 0 to 15; a character below it wraps round to a large
      // byte, so one mask catches both sides.
      outside |= static_cast<unsigned char>(c - kFirstPacked) & 0xF0u;
      packed |= std::uint64_t{c & 0x0Fu} << (4 * i);
    }
    if (outside == 0) {
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(FBytes, &packed, sizeof FBytes);
      } else {
        for (std::size_t b = 0; b < sizeof FBytes; ++b)
          FBytes[b] = static_cast<unsigned char>(packed >> (8 * b));
      }
      return;
    }
  }
  InitHeap(text);
}

void TFigureText::InitHeap(std::string_view text) {
  const std::uint64_t size = text.size();
  char* block = new char[sizeof size + text.size() + 1];
  std::memcpy(block, &size, sizeof size);
  char* copy = block + sizeof size;
  if (!text.empty()) std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(copy));
  // The top byte must be free for kHeapTag. The block is freed before the throw because no
  // destructor runs for a value whose constructor fails.
  if (address >> 56 != 0) {
    delete[] block;
    throw std::runtime_error("figure text: a heap address does not fit in 56 bits");
  }
  for (std::size_t i = 0; i < 7; ++i) FBytes[i] = static_cast<unsigned char>(address >> (8 * i));
  FBytes[kTagByte] = kHeapTag;
}

std::size_t TFigureText::Unpack(char* out) const noexcept {
  const std::size_t n = FBytes[kTagByte];
  for (std::size_t i = 0; i < n; ++i) {
    const unsigned byte = FBytes[i / 2];
    out[i] = Unpacked(i % 2 == 0 ? byte & 0x0Fu : byte >> 4);
  }
  return n;
}

void TFigureText::AppendTo(std::string& out) const {
  if (!IsPacked()) {
    out.append(HeapView());
    return;
  }
  char text[kPackedCapacity];
  out.append(text, Unpack(text));
}

bool TFigureText::Equals(std::string_view text) const noexcept {
  if (!IsPacked()) return HeapView() == text;
  if (text.size() != FBytes[kTagByte]) return false;
  char packed[kPackedCapacity];
  return std::string_view(packed, Unpack(packed)) == text;
}

std::ostream& operator<<(std::ostream& out, const TFigureText& text) { return out << text.str(); }

}  // namespace kelvano

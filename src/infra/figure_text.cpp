#include "infra/figure_text.h"

#include <array>
#include <ostream>
#include <stdexcept>

namespace kelvano {
namespace {

constexpr char kSymbols[17] = "0123456789.-+,E ";
constexpr unsigned char kNoSymbol = 0xFF;

constexpr std::array<unsigned char, 256> SymbolCodes() {
  std::array<unsigned char, 256> codes{};
  for (unsigned char& code : codes) code = kNoSymbol;
  for (unsigned char i = 0; i < 16; ++i) codes[static_cast<unsigned char>(kSymbols[i])] = i;
  return codes;
}
constexpr std::array<unsigned char, 256> kSymbolCode = SymbolCodes();

}  // namespace

void TFigureText::Init(std::string_view text) {
  if (text.size() > kPackedCapacity) {
    InitHeap(text);
    return;
  }
  unsigned char packed[sizeof FBytes] = {};
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char code = kSymbolCode[static_cast<unsigned char>(text[i])];
    if (code == kNoSymbol) {
      InitHeap(text);
      return;
    }
    packed[i / 2] |= static_cast<unsigned char>(i % 2 == 0 ? code : code << 4);
  }
  packed[kTagByte] = static_cast<unsigned char>(text.size());
  std::memcpy(FBytes, packed, sizeof FBytes);
}

void TFigureText::InitHeap(std::string_view text) {
  const std::uint64_t size = text.size();
  char* block = new char[sizeof size + text.size() + 1];
  std::memcpy(block, &size, sizeof size);
  char* copy = block + sizeof size;
  if (!text.empty()) std::memcpy(copy, text.data(), text.size());
  copy[text.size()] = '\0';
  const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(copy));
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
    const unsigned char byte = FBytes[i / 2];
    out[i] = kSymbols[i % 2 == 0 ? byte & 0x0F : byte >> 4];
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

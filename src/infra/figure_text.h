// A text value of 8 bytes for the figures of per-point records as the raw file writes them
// (precisions, DOPs, satellite counts, dates: "0.0109", "1.700000", "12", "14-05-2024"). A
// text of up to 14 characters from "+,-./0123456789:" is packed inside the value, two
// characters to a byte; any other text goes to the heap. The text comes back byte for byte
// as it was given. A std::string takes 32 bytes for the same texts, a TShortText 16. Copies
// are deep and moves never throw.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

namespace kelvano {

class TFigureText {
 public:
  static constexpr std::size_t kPackedCapacity = 14;

  TFigureText() noexcept { SetEmpty(); }
  TFigureText(std::string_view text) { Init(text); }  // NOLINT: implicit by design
  TFigureText(const std::string& text) { Init(text); }  // NOLINT
  TFigureText(const char* text) { Init(std::string_view(text)); }  // NOLINT

  TFigureText(const TFigureText& other) {
    if (other.IsPacked())
      std::memcpy(FBytes, other.FBytes, sizeof FBytes);
    else
      InitHeap(other.HeapView());
  }
  TFigureText(TFigureText&& other) noexcept {
    std::memcpy(FBytes, other.FBytes, sizeof FBytes);
    other.SetEmpty();
  }
  TFigureText& operator=(const TFigureText& other) {
    if (this != &other) {
      TFigureText copy(other);
      Swap(copy);
    }
    return *this;
  }
  TFigureText& operator=(TFigureText&& other) noexcept {
    if (this != &other) {
      Release();
      std::memcpy(FBytes, other.FBytes, sizeof FBytes);
      other.SetEmpty();
    }
    return *this;
  }
  ~TFigureText() { Release(); }

  void Swap(TFigureText& other) noexcept {
    unsigned char held[sizeof FBytes];
    std::memcpy(held, FBytes, sizeof FBytes);
    std::memcpy(FBytes, other.FBytes, sizeof FBytes);
    std::memcpy(other.FBytes, held, sizeof FBytes);
  }

  std::size_t size() const noexcept { return IsPacked() ? FBytes[kTagByte] : HeapView().size(); }
  bool empty() const noexcept { return size() == 0; }
  std::string str() const {
    std::string text;
    AppendTo(text);
    return text;
  }
  operator std::string() const { return str(); }  // NOLINT: implicit by design
  void AppendTo(std::string& out) const;

  friend bool operator==(const TFigureText& a, const TFigureText& b) {
    if (a.IsPacked() && b.IsPacked()) return std::memcmp(a.FBytes, b.FBytes, sizeof a.FBytes) == 0;
    return a.Equals(b.str());
  }
  // With std::string, std::string_view and C strings.
  template <class Text>
    requires std::convertible_to<const Text&, std::string_view>
  friend bool operator==(const TFigureText& a, const Text& b) {
    return a.Equals(std::string_view(b));
  }

  // Concatenations give a std::string, as they do for std::string.
  friend std::string operator+(std::string a, const TFigureText& b) {
    b.AppendTo(a);
    return a;
  }
  friend std::string operator+(const TFigureText& a, std::string_view b) {
    std::string joined = a.str();
    joined.append(b);
    return joined;
  }

 private:
  // Packed: character i in the low (even i) or high (odd i) half of byte i / 2, the size
  // in the last byte. Heap: the address of the text in the first 7 bytes, least significant
  // first (an address of the program's heap fits in 56 bits), kHeapTag in the last byte;
  // the size in the 8 bytes before the text, a zero byte after it.
  static constexpr std::size_t kTagByte = 7;
  static constexpr unsigned char kHeapTag = 0xFF;

  bool IsPacked() const noexcept { return FBytes[kTagByte] != kHeapTag; }
  void SetEmpty() noexcept { std::memset(FBytes, 0, sizeof FBytes); }
  void Init(std::string_view text);
  void InitHeap(std::string_view text);
  bool Equals(std::string_view text) const noexcept;
  // Writes the packed characters to `out` (room for kPackedCapacity); returns their count.
  std::size_t Unpack(char* out) const noexcept;
  const char* HeapText() const noexcept {
    std::uint64_t address = 0;
    for (std::size_t i = 0; i < 7; ++i) address |= std::uint64_t{FBytes[i]} << (8 * i);
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(address));
  }
  std::string_view HeapView() const noexcept {
    const char* text = HeapText();
    std::uint64_t size;
    std::memcpy(&size, text - sizeof size, sizeof size);
    return {text, static_cast<std::size_t>(size)};
  }
  void Release() noexcept {
    if (!IsPacked()) delete[] (HeapText() - sizeof(std::uint64_t));
  }

  unsigned char FBytes[8];
};

static_assert(sizeof(TFigureText) == 8 && alignof(TFigureText) == 1);
static_assert(std::is_nothrow_move_constructible_v<TFigureText>);
static_assert(std::is_nothrow_move_assignable_v<TFigureText>);

std::ostream& operator<<(std::ostream& out, const TFigureText& text);

}  // namespace kelvano

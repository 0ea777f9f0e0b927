// A text value of 16 bytes for the many short texts of per-point records (point names,
// codes, dates, precision figures): up to 15 bytes sit inside the value, longer texts on the
// heap. A std::string takes 32 bytes for the same texts. Copies are deep, moves never throw,
// and the text is always followed by a zero byte.
#pragma once

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iosfwd>
#include <string>
#include <string_view>
#include <type_traits>

namespace kelvano {

class TShortText {
 public:
  static constexpr std::size_t kInlineCapacity = 15;

  TShortText() noexcept { SetEmpty(); }
  TShortText(std::string_view text) { Init(text); }  // NOLINT: implicit by design
  TShortText(const std::string& text) { Init(text); }  // NOLINT
  TShortText(const char* text) { Init(std::string_view(text)); }  // NOLINT

  TShortText(const TShortText& other) {
    if (other.IsInline()) {
      std::memcpy(FBytes, other.FBytes, sizeof FBytes);
    } else {
      Init(other.view());
    }
  }
  TShortText(TShortText&& other) noexcept {
    std::memcpy(FBytes, other.FBytes, sizeof FBytes);
    other.SetEmpty();
  }
  TShortText& operator=(const TShortText& other) {
    if (this != &other) {
      TShortText copy(other);
      Swap(copy);
    }
    return *this;
  }
  TShortText& operator=(TShortText&& other) noexcept {
    if (this != &other) {
      Release();
      std::memcpy(FBytes, other.FBytes, sizeof FBytes);
      other.SetEmpty();
    }
    return *this;
  }
  ~TShortText() { Release(); }

  void Swap(TShortText& other) noexcept {
    unsigned char held[sizeof FBytes];
    std::memcpy(held, FBytes, sizeof FBytes);
    std::memcpy(FBytes, other.FBytes, sizeof FBytes);
    std::memcpy(other.FBytes, held, sizeof FBytes);
  }

  std::size_t size() const noexcept {
    return IsInline() ? kInlineCapacity - FBytes[kTagByte] : HeapSize();
  }
  bool empty() const noexcept { return size() == 0; }
  // Zero-terminated.
  const char* data() const noexcept {
    return IsInline() ? reinterpret_cast<const char*>(FBytes) : HeapPointer();
  }
  const char* c_str() const noexcept { return data(); }
  std::string_view view() const noexcept { return {data(), size()}; }
  std::string str() const { return std::string(view()); }
  operator std::string_view() const noexcept { return view(); }  // NOLINT: implicit by design
  operator std::string() const { return str(); }                 // NOLINT

  TShortText& operator+=(std::string_view tail) {
    std::string joined = str();
    joined += tail;
    *this = TShortText(joined);
    return *this;
  }

  // Comparisons with any text (TShortText, std::string, std::string_view, C strings).
  template <class Text>
    requires std::convertible_to<const Text&, std::string_view>
  friend bool operator==(const TShortText& a, const Text& b) noexcept {
    return a.view() == std::string_view(b);
  }
  template <class Text>
    requires std::convertible_to<const Text&, std::string_view>
  friend std::strong_ordering operator<=>(const TShortText& a, const Text& b) noexcept {
    return a.view() <=> std::string_view(b);
  }

  // Concatenations give a std::string, as they do for std::string.
  friend std::string operator+(const TShortText& a, const TShortText& b) {
    return Joined(a.view(), b.view());
  }
  template <class Text>
    requires std::convertible_to<const Text&, std::string_view> &&
             (!std::same_as<Text, TShortText>)
  friend std::string operator+(const TShortText& a, const Text& b) {
    return Joined(a.view(), std::string_view(b));
  }
  template <class Text>
    requires std::convertible_to<const Text&, std::string_view> &&
             (!std::same_as<Text, TShortText>)
  friend std::string operator+(const Text& a, const TShortText& b) {
    return Joined(std::string_view(a), b.view());
  }
  friend std::string operator+(std::string&& a, const TShortText& b) {
    a.append(b.view());
    return std::move(a);
  }

 private:
  // Inline: the text, zero bytes, and in the last byte 15 minus the size (so a text of 15
  // bytes ends with the zero). Heap: the pointer, the size in the next 7 bytes, kHeapTag.
  static constexpr std::size_t kTagByte = 15;
  static constexpr unsigned char kHeapTag = 0xFF;
  static_assert(sizeof(char*) <= 8);

  bool IsInline() const noexcept { return FBytes[kTagByte] != kHeapTag; }
  void SetEmpty() noexcept {
    std::memset(FBytes, 0, sizeof FBytes);
    FBytes[kTagByte] = static_cast<unsigned char>(kInlineCapacity);
  }
  void Init(std::string_view text) {
    if (text.size() <= kInlineCapacity) {
      std::memset(FBytes, 0, sizeof FBytes);
      if (!text.empty()) std::memcpy(FBytes, text.data(), text.size());
      FBytes[kTagByte] = static_cast<unsigned char>(kInlineCapacity - text.size());
    } else {
      InitHeap(text);
    }
  }
  void Release() noexcept {
    if (!IsInline()) delete[] HeapPointer();
  }
  const char* HeapPointer() const noexcept {
    char* pointer;
    std::memcpy(&pointer, FBytes, sizeof pointer);
    return pointer;
  }
  std::size_t HeapSize() const noexcept {
    std::uint64_t size = 0;
    for (std::size_t i = 0; i < 7; ++i) size |= std::uint64_t{FBytes[8 + i]} << (8 * i);
    return static_cast<std::size_t>(size);
  }
  void InitHeap(std::string_view text);  // text longer than kInlineCapacity
  static std::string Joined(std::string_view a, std::string_view b);

  // Bytes only (the pointer is copied in and out), so a record may pack a 32-bit field
  // after its texts without padding.
  unsigned char FBytes[16];
};

static_assert(sizeof(TShortText) == 16 && alignof(TShortText) == 1);
static_assert(std::is_nothrow_move_constructible_v<TShortText>);
static_assert(std::is_nothrow_move_assignable_v<TShortText>);

std::ostream& operator<<(std::ostream& out, const TShortText& text);

}  // namespace kelvano

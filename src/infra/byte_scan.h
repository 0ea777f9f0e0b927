// A scan of a text for a few byte values, sixteen bytes at a time where the processor allows.
#pragma once

#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kelvano {

// The places in `text` of each byte that is one of `wanted`, handed to onHit in order until
// it returns true. Sixteen bytes are looked at a time where the processor allows: most texts
// hold few of the bytes looked for.
template <std::size_t N, class OnHit>
void ForEachByteOf(std::string_view text, const char (&wanted)[N], OnHit onHit) {
  std::size_t i = 0;
#if defined(__SSE2__)
  __m128i patterns[N];
  for (std::size_t k = 0; k < N; ++k) patterns[k] = _mm_set1_epi8(wanted[k]);
  // The hits among the sixteen bytes from `start` on, those before `from` left out.
  const auto block = [&](std::size_t start, std::size_t from) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + start));
    __m128i hits = _mm_cmpeq_epi8(bytes, patterns[0]);
    for (std::size_t k = 1; k < N; ++k)
      hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, patterns[k]));
    unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(hits)) & (~0u << (from - start));
    for (; mask != 0; mask &= mask - 1)
      if (onHit(start + static_cast<std::size_t>(__builtin_ctz(mask)))) return true;
    return false;
  };
  if (text.size() >= 16) {
    for (; i + 16 <= text.size(); i += 16)
      if (block(i, i)) return;
    // The last bytes in one more block, which ends where the text does.
    if (i < text.size()) block(text.size() - 16, i);
    return;
  }
#endif
  for (; i < text.size(); ++i)
    for (const char c : wanted)
      if (text[i] == c) {
        if (onHit(i)) return;
        break;
      }
}

}  // namespace kelvano

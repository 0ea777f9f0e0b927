/*
 * Replaces the global operator new and delete, so that memory taken through them is counted in
 * three process-wide atomics. The forms of new defined here go through Take and those of delete
 * through Give. Both size a block by malloc_usable_size, so a release subtracts exactly what its
 * allocation added.
 */
#include "bench/heap_count.h"

#include <malloc.h>

#include <cstdlib>
#include <new>

namespace heap_count {

std::atomic<std::size_t> inUse{0};
std::atomic<std::size_t> peak{0};
std::atomic<std::size_t> calls{0};

void* Take(std::size_t bytes, std::size_t alignment) {
  // malloc(0) may return null, which would be thrown as a failure, so one byte is asked for. The
  // aligned size is rounded up to a multiple: 100 bytes at 64 become 128.
  void* p = alignment <= alignof(std::max_align_t)
                ? std::malloc(bytes == 0 ? 1 : bytes)
                : std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
  if (!p) throw std::bad_alloc();
  calls.fetch_add(1, std::memory_order_relaxed);
  const std::size_t now = inUse += malloc_usable_size(p);
  // A failed exchange reloads `seen`, so the loop ends once another thread has stored a higher
  // peak.
  for (std::size_t seen = peak.load(); now > seen && !peak.compare_exchange_weak(seen, now);) {
  }
  return p;
}

void Give(void* p) {
  if (!p) return;
  // The size has to be read before the block is freed.
  inUse -= malloc_usable_size(p);
  std::free(p);
}

}  // namespace heap_count

void* operator new(std::size_t bytes) { return heap_count::Take(bytes, 0); }
void* operator new[](std::size_t bytes) { return heap_count::Take(bytes, 0); }
void* operator new(std::size_t bytes, std::align_val_t a) {
  return heap_count::Take(bytes, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t bytes, std::align_val_t a) {
  return heap_count::Take(bytes, static_cast<std::size_t>(a));
}
void operator delete(void* p) noexcept { heap_count::Give(p); }
void operator delete[](void* p) noexcept { heap_count::Give(p); }
void operator delete(void* p, std::size_t) noexcept { heap_count::Give(p); }
void operator delete[](void* p, std::size_t) noexcept { heap_count::Give(p); }
void operator delete(void* p, std::align_val_t) noexcept { heap_count::Give(p); }
void operator delete[](void* p, std::align_val_t) noexcept { heap_count::Give(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { heap_count::Give(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { heap_count::Give(p); }

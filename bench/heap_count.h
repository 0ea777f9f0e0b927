// The heap memory of a benchmark program, counted by its own operator new and delete
// (heap_count.cpp replaces them; link that file into one benchmark program at a time), so
// that a benchmark can state the peak a report run holds and the allocations it makes (the
// program's code and libraries aside). The counters are process-wide: read them around a
// run made on one thread.
#pragma once

#include <atomic>
#include <cstddef>

namespace heap_count {

extern std::atomic<std::size_t> inUse;  // bytes held now
extern std::atomic<std::size_t> peak;   // the most bytes held since it was last set
extern std::atomic<std::size_t> calls;  // allocations made (operator new)

// Allocates `bytes` (aligned to `alignment` when that is more than malloc gives) and counts
// it; throws std::bad_alloc when the memory is not there.
void* Take(std::size_t bytes, std::size_t alignment);
void Give(void* p);

// Counts from now: the peak starts at what the heap holds now.
struct TRunCount {
  std::size_t heldBefore = 0;
  std::size_t callsBefore = 0;
  void Start() {
    heldBefore = inUse.load();
    peak = heldBefore;
    callsBefore = calls.load();
  }
  std::size_t PeakBytes() const { return peak.load() - heldBefore; }
  std::size_t Allocations() const { return calls.load() - callsBefore; }
};

}  // namespace heap_count

// Large pages for large buffers. A buffer of tens of megabytes (a raw file, its line ends, the
// per-point lists of a large job) is otherwise mapped a 4 KB page at a time as it is first
// written, and on a virtual machine those page faults cost about as much as the work done on
// the buffer. Where the system offers it, such a buffer is advised into 2 MB pages.
#pragma once

#include <cstddef>

namespace kelvano {

// Advises the system to hold the memory of [data, data + bytes) in large pages. A hint only:
// the contents and the program's behaviour stay as they are, only first writes get cheaper.
// Does nothing for buffers of a few megabytes or less, and where the system has no such advice.
// Safe to call from any thread.
void AdviseLargePages(void* data, std::size_t bytes);

// Reserves room for `count` elements in a vector or string and advises the room, before anything
// is written into it, into large pages.
template <class Container>
void ReserveInLargePages(Container& container, std::size_t count) {
  container.reserve(count);
  AdviseLargePages(static_cast<void*>(container.data()),
                   container.capacity() * sizeof(*container.data()));
}

}  // namespace kelvano

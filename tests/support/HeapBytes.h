#pragma once

// The bytes the process's heap holds in its allocations now, for tests and benchmarks that count what
// a structure keeps: the sanitizer's own count when one replaced the allocator, glibc's otherwise, and
// on Windows the C run-time heap's used blocks.

#include <malloc.h>

#include <cstddef>

#ifndef _WIN32
extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));
#endif

namespace tarvel::test {

inline std::size_t LiveHeapBytes() {
#ifdef _WIN32
  _HEAPINFO entry{};
  std::size_t used = 0;
  while (_heapwalk(&entry) == _HEAPOK) {
    if (entry._useflag == _USEDENTRY) used += entry._size;
  }
  return used;
#else
  if (__sanitizer_get_current_allocated_bytes != nullptr) return __sanitizer_get_current_allocated_bytes();
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
#endif
}

}  // namespace tarvel::test

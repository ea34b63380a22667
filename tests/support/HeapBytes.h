#pragma once

// The bytes the process's heap holds in its allocations now, for tests and benchmarks that count what
// a structure keeps: the sanitizer's own count when one replaced the allocator, glibc's otherwise.

#include <malloc.h>

#include <cstddef>

extern "C" std::size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace tarvel::test {

inline std::size_t LiveHeapBytes() {
  if (__sanitizer_get_current_allocated_bytes != nullptr) return __sanitizer_get_current_allocated_bytes();
  const struct mallinfo2 info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

}  // namespace tarvel::test

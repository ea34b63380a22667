#include "support/HandedBlocks.h"

#include <array>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace tarvel::test::handed {
namespace {

// A fixed table: the release hooks run inside free and delete, so nothing here may allocate.
struct Slot {
  const void* block = nullptr;
  const char* what = nullptr;
};
constexpr std::size_t kSlots = 4096;
std::array<Slot, kSlots> g_slots;
std::mutex g_mutex;  // constant-initialised, trivially destroyed: usable during exit
std::atomic<std::size_t> g_outstanding{0};
std::atomic<std::size_t> g_released{0};
std::size_t g_highWater = 0;  // slots at and above it are all free

void NoteRelease(const void* block) {
  if (block == nullptr || g_outstanding.load() == 0) return;
  std::lock_guard lock(g_mutex);
  for (std::size_t i = 0; i < g_highWater; ++i) {
    if (g_slots[i].block == block) {
      g_slots[i] = {};
      g_outstanding.fetch_sub(1);
      g_released.fetch_add(1);
      if (g_outstanding.load() == 0) g_highWater = 0;
      return;
    }
  }
}

}  // namespace

void Hand(const void* block, const char* what) {
  if (block == nullptr) return;
  std::lock_guard lock(g_mutex);
  for (std::size_t i = 0; i < kSlots; ++i) {
    if (g_slots[i].block == nullptr) {
      g_slots[i] = {block, what};
      g_outstanding.fetch_add(1);
      if (i >= g_highWater) g_highWater = i + 1;
      return;
    }
  }
  std::fputs("HandedBlocks: more than 4096 blocks outstanding\n", stderr);
  std::abort();
}

std::vector<std::string> Unreleased() {
  // Copied out under the lock without allocating: a delete inside the lock would wait for it.
  std::array<const char*, kSlots> names{};
  std::size_t count = 0;
  {
    std::lock_guard lock(g_mutex);
    for (std::size_t i = 0; i < g_highWater; ++i) {
      if (g_slots[i].block != nullptr) names[count++] = g_slots[i].what;
    }
  }
  return {names.begin(), names.begin() + static_cast<std::ptrdiff_t>(count)};
}

std::size_t ReleasedCount() { return g_released.load(); }

void ForgetAll() {
  std::lock_guard lock(g_mutex);
  g_slots.fill({});
  g_outstanding.store(0);
  g_highWater = 0;
}

}  // namespace tarvel::test::handed

// The linker sends every free and plain delete of the test program here (-Wl,--wrap=...).
extern "C" {
void __real_free(void* block);
void __real__ZdlPv(void* block);
// The sized delete by its symbol (TARVEL_SIZED_DELETE, set by the build for this width, after the
// target's prefix of C symbols, TARVEL_SYMBOL_PREFIX).
void RealSizedDelete(void* block,
                     std::size_t size) __asm__(TARVEL_SYMBOL_PREFIX "__real_" TARVEL_SIZED_DELETE);
void WrapSizedDelete(void* block,
                     std::size_t size) __asm__(TARVEL_SYMBOL_PREFIX "__wrap_" TARVEL_SIZED_DELETE);

void __wrap_free(void* block) {
  tarvel::test::handed::NoteRelease(block);
  __real_free(block);
}
void __wrap__ZdlPv(void* block) {
  tarvel::test::handed::NoteRelease(block);
  __real__ZdlPv(block);
}
void WrapSizedDelete(void* block, std::size_t size) {
  tarvel::test::handed::NoteRelease(block);
  RealSizedDelete(block, size);
}
}

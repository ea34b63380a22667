#include "win/detail/ThreadAffinity.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace win::detail {

namespace {

std::atomic<std::thread::id> g_windowThread{};

std::size_t Hash(std::thread::id id) { return std::hash<std::thread::id>{}(id); }

}  // namespace

void BindWindowThread() {
  std::thread::id none{};
  g_windowThread.compare_exchange_strong(none, std::this_thread::get_id());
}

bool OnWindowThread(const char* call) {
  const std::thread::id bound = g_windowThread.load(std::memory_order_relaxed);
  const std::thread::id self = std::this_thread::get_id();
  if (bound == self || bound == std::thread::id{}) return true;
  std::fprintf(stderr,
               "win::%s called on thread %zx, but windows belong to the window thread %zx: only posting "
               "(PostMessage, RunLoop::PostTask, DispatchAsync) is allowed from other threads\n",
               call, Hash(self), Hash(bound));
  if (kWrongThreadStops) std::abort();
  return false;
}

}  // namespace win::detail

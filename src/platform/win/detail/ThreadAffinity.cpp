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

bool OnBoundThread() {
  const std::thread::id bound = g_windowThread.load(std::memory_order_relaxed);
  return bound == std::this_thread::get_id() || bound == std::thread::id{};
}

void Report(const char* call, const char* consequence) {
  std::fprintf(stderr,
               "win::%s called on thread %zx, but windows belong to the window thread %zx: only posting "
               "(PostMessage, RunLoop::PostTask, DispatchAsync) is allowed from other threads%s\n",
               call, Hash(std::this_thread::get_id()), Hash(g_windowThread.load(std::memory_order_relaxed)),
               consequence);
}

}  // namespace

void BindWindowThread() {
  std::thread::id none{};
  g_windowThread.compare_exchange_strong(none, std::this_thread::get_id());
}

bool OnWindowThread(const char* call) {
  if (OnBoundThread()) return true;
  Report(call, "");
  if (kWrongThreadStops) std::abort();
  return false;
}

void RequireWindowThread(const char* call) {
  if (OnBoundThread()) return;
  Report(call, "; this call cannot be refused, so the program ends");
  std::abort();
}

}  // namespace win::detail

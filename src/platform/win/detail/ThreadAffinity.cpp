#include "win/detail/ThreadAffinity.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

#ifdef _WIN32
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "process/ProcessShared.h"
#endif

namespace win::detail {

namespace {

#ifdef _WIN32
// The system's thread id, in the process's shared state: every copy of the platform in the process (a
// host's and tarvel.dll's) must agree on the window thread, and std::thread::id is the thread library's,
// which each statically linked copy numbers on its own.
using ThreadId = DWORD;
ThreadId CurrentThread() { return ::GetCurrentThreadId(); }
std::atomic<ThreadId>& WindowThread() {
  return process::Shared<std::atomic<ThreadId>>(process::Slot::WindowThread);
}
std::size_t Hash(ThreadId id) { return id; }
#else
using ThreadId = std::thread::id;
ThreadId CurrentThread() { return std::this_thread::get_id(); }
std::atomic<ThreadId> g_windowThread{};
std::atomic<ThreadId>& WindowThread() { return g_windowThread; }
std::size_t Hash(ThreadId id) { return std::hash<std::thread::id>{}(id); }
#endif

bool OnBoundThread() {
  const ThreadId bound = WindowThread().load(std::memory_order_relaxed);
  return bound == CurrentThread() || bound == ThreadId{};
}

void Report(const char* call, const char* consequence) {
  std::fprintf(stderr,
               "win::%s called on thread %zx, but windows belong to the window thread %zx: only posting "
               "(PostMessage, RunLoop::PostTask, DispatchAsync) is allowed from other threads%s\n",
               call, Hash(CurrentThread()), Hash(WindowThread().load(std::memory_order_relaxed)),
               consequence);
}

}  // namespace

void BindWindowThread() {
  ThreadId none{};
  WindowThread().compare_exchange_strong(none, CurrentThread());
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

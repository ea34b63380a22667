#include "win/RunLoop.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "win/ContainedFailure.h"
#include "win/Message.h"
#include "win/Screen.h"
#include "win/detail/LoopQueues.h"
#include "win/detail/ScreenInput.h"
#include "win/detail/ThreadAffinity.h"
#include "win/detail/WindowSystem.h"

namespace win {

namespace {

// How long a loop on the virtual clock may wait with nothing queued before it says so.
constexpr int kVirtualStallWarningMs = 30000;

}  // namespace

struct RunLoop::State {
  detail::PostedQueue queue;  // any thread
  int wakeFd = -1;

  // Atomic so that Now may be read from any thread (a host stamps what it hears with it).
  std::atomic<bool> virtualClock{false};
  std::atomic<Millis> virtualNow{0};
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  detail::TimerQueue timers;

  std::map<int, std::function<void()>> descriptors;

  int depth = 0;                       // nesting of Run / RunUntil
  std::vector<Millis> advanceTargets;  // virtual clock: the times that running AdvanceBy calls move to
  std::atomic<bool> quit{false};       // Quit may come from any thread
  std::atomic<int> quitCode{0};
};

RunLoop& RunLoop::Get() {
  static RunLoop* loop = new RunLoop();  // process lifetime: other threads may post until the end
  return *loop;
}

RunLoop::RunLoop() : state_(std::make_unique<State>()) {
  state_->wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
}

RunLoop::~RunLoop() {
  if (state_->wakeFd >= 0) close(state_->wakeFd);
}

void RunLoop::UseVirtualClock() {
  if (!detail::OnWindowThread("RunLoop::UseVirtualClock")) return;
  state_->virtualClock = true;
  state_->virtualNow = 0;
}

void RunLoop::UseRealClock() {
  if (detail::OnWindowThread("RunLoop::UseRealClock")) state_->virtualClock = false;
}
bool RunLoop::IsVirtual() const { return state_->virtualClock; }

Millis RunLoop::Now() const {
  if (state_->virtualClock) return state_->virtualNow;
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                               state_->start)
      .count();
}

void RunLoop::PostTask(std::function<void()> task) {
  state_->queue.PostTask(std::move(task));
  WakeUp();
}

void RunLoop::PostWindowMessage(const Message& message, DropHandler releaseIfDropped) {
  state_->queue.PostWindowMessage(message, std::move(releaseIfDropped));
  WakeUp();
}

void RunLoop::PostIdleTask(std::function<void()> task) {
  state_->queue.PostIdleTask(std::move(task));
  WakeUp();
}

void RunLoop::WakeUp() {
  const std::uint64_t one = 1;
  if (state_->wakeFd >= 0) {
    [[maybe_unused]] ssize_t n = write(state_->wakeFd, &one, sizeof one);
  }
}

int RunLoop::NestingDepth() const {
  return detail::OnWindowThread("RunLoop::NestingDepth") ? state_->depth : 0;
}

bool RunLoop::HasIdleTasks() const { return state_->queue.HasIdleTasks(); }

void RunLoop::WatchDescriptor(int fd, std::function<void()> ready) {
  if (detail::OnWindowThread("RunLoop::WatchDescriptor")) state_->descriptors[fd] = std::move(ready);
}

// Refused, the loop would go on calling a callback whose owner is going.
void RunLoop::UnwatchDescriptor(int fd) {
  detail::RequireWindowThread("RunLoop::UnwatchDescriptor");
  state_->descriptors.erase(fd);
}

void RunLoop::SetWindowTimer(WindowHandle window, int id, int elapseMs) {
  state_->timers.SetWindowTimer(window, id, elapseMs, Now());
  WakeUp();
}

bool RunLoop::KillWindowTimer(WindowHandle window, int id) { return state_->timers.KillWindowTimer(window, id); }

void RunLoop::KillWindowTimers(WindowHandle window) { state_->timers.KillWindowTimers(window); }

std::uint64_t RunLoop::CallAfter(Millis delay, std::function<void()> callback) {
  if (!detail::OnWindowThread("RunLoop::CallAfter")) return 0;
  const std::uint64_t key = state_->timers.CallAt(Now() + std::max<Millis>(0, delay), std::move(callback));
  WakeUp();
  return key;
}

// Refused, the callback would still run, after its owner went.
void RunLoop::CancelCallback(std::uint64_t id) {
  detail::RequireWindowThread("RunLoop::CancelCallback");
  state_->timers.Cancel(id);
}

bool RunLoop::ServePosted() { return state_->queue.ServePosted(); }

bool detail::DeliverPosted(const Message& m) { return WindowSystem::Get().Deliver(m); }

void detail::SendTimerMessage(WindowHandle window, int id) {
  WindowSystem::Get().Send(window, Msg::Timer, static_cast<WParam>(id), 0);
}

// One turn of the loop: posted work (the one queue: there is no second one that could overtake it) and
// back-end events; when none of them ran, the paint
// pass and the composition; when there was nothing to paint, one due timer; when that found nothing
// either, virtual time moves on toward a running AdvanceBy's target (so that a modal loop opened during
// the advance keeps time going), and then, in blocking loops only, one idle task. Returns true when it
// did anything.
bool RunLoop::Turn(bool serveIdleTasks) {
  RunLoop& loop = *this;
  State& state = *state_;
  bool ran = ServePosted();
  if (!state.descriptors.empty()) {
    std::vector<std::function<void()>> ready;
    for (auto& [fd, callback] : state.descriptors) ready.push_back(callback);
    for (auto& callback : ready) detail::RunLoopTask(callback);
  }
  if (ran) return true;
  // Painting comes before timers: a timer whose handler takes longer than its interval would otherwise
  // be due on every turn and the window would never show what it draws.
  if (WindowSystem::Get().PaintPass()) ran = true;
  if (ScreenInput::HasDirty()) {
    Screen::Get().Compose();
    ran = true;
  }
  if (ran) return true;
  // Timers fire one per turn, so that posted work and painting between two due timers run in between.
  if (state.timers.FireDue(loop.Now())) return true;
  if (state.virtualClock && !state.advanceTargets.empty() && state.virtualNow < state.advanceTargets.back()) {
    Millis next = state.advanceTargets.back();
    if (const std::optional<Millis> firstDue = state.timers.FirstDue(); firstDue && *firstDue < next)
      next = std::max(state.virtualNow.load(), *firstDue);
    state.virtualNow = next;
    return true;
  }
  return serveIdleTasks && state.queue.RunIdleTask();
}

namespace {

void DrainWake(int fd) {
  std::uint64_t value = 0;
  while (read(fd, &value, sizeof value) > 0) {
  }
}

}  // namespace

// Waits for posted work, back-end events or the next timer (real clock only).
void RunLoop::Wait(bool idleTasksCount) {
  RunLoop& loop = *this;
  State& state = *state_;
  if (state.queue.HasPosted() || (idleTasksCount && state.queue.HasIdleTasks())) return;
  int timeout = -1;
  if (!state.virtualClock) {
    if (const std::optional<Millis> due = state.timers.FirstDue())
      timeout = static_cast<int>(std::max<Millis>(0, *due - loop.Now()));
  } else {
    timeout = kVirtualStallWarningMs;
  }
  std::vector<pollfd> fds;
  fds.push_back(pollfd{state.wakeFd, POLLIN, 0});
  for (auto& [fd, callback] : state.descriptors) fds.push_back(pollfd{fd, POLLIN, 0});
  const int n = poll(fds.data(), fds.size(), timeout);
  if (n == 0 && state.virtualClock) {
    std::fputs("win::RunLoop: waiting on the virtual clock with nothing queued (a missing step?)\n", stderr);
  }
  DrainWake(state.wakeFd);
}

void RunLoop::RunUntil(const std::function<bool()>& done) {
  detail::BindWindowThread();
  if (!detail::OnWindowThread("RunLoop::RunUntil")) return;
  auto& state = *state_;
  ++state.depth;
  while (!done() && !state.quit) {
    if (!Turn(true)) Wait(true);
  }
  --state.depth;
}

int RunLoop::Run() {
  state_->quit = false;
  RunUntil([] { return false; });
  state_->quit = false;
  return state_->quitCode;
}

// Any thread: the code is stored before the flag that makes a loop read it.
void RunLoop::Quit(int code) {
  state_->quitCode = code;
  state_->quit = true;
  WakeUp();
}

void RunLoop::RunUntilIdle() {
  detail::BindWindowThread();
  if (!detail::OnWindowThread("RunLoop::RunUntilIdle")) return;
  auto& state = *state_;
  ++state.depth;
  while (!state.quit && Turn(false)) {
  }
  --state.depth;
  DrainWake(state.wakeFd);
}

void RunLoop::AdvanceBy(Millis ms) {
  detail::BindWindowThread();
  if (!detail::OnWindowThread("RunLoop::AdvanceBy")) return;
  auto& state = *state_;
  if (!state.virtualClock) {
    bool reached = false;
    const std::uint64_t alarm = CallAfter(ms, [&reached] { reached = true; });
    while (!reached && !state.quit) {
      if (!Turn(false)) Wait(false);
    }
    CancelCallback(alarm);
    return;
  }
  state.advanceTargets.push_back(state.virtualNow + std::max<Millis>(0, ms));
  while (!state.quit && Turn(false)) {
  }
  state.virtualNow = std::max(state.virtualNow.load(), state.advanceTargets.back());
  state.advanceTargets.pop_back();
}

}  // namespace win

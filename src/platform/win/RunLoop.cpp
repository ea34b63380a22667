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
#include "win/detail/ScreenInput.h"
#include "win/detail/ThreadAffinity.h"
#include "win/detail/WindowSystem.h"

namespace win {

namespace {

// Win32 raises shorter intervals to this minimum too; it keeps a zero-interval timer from starving the
// loop on the virtual clock.
constexpr Millis kMinimumTimerMs = 10;
// How long a loop on the virtual clock may wait with nothing queued before it says so.
constexpr int kVirtualStallWarningMs = 30000;

struct Posted {
  Message message;
  std::function<void()> task;  // a task when set, else the message
  DropHandler releaseIfDropped;
};

struct Timer {
  std::uint64_t key = 0;  // CallAfter id, or 0 for a window timer
  WindowHandle window = nullptr;
  int id = 0;
  Millis interval = 0;  // window timers repeat; callbacks run once
  Millis due = 0;
  std::uint64_t sequence = 0;
  std::function<void()> callback;
};

}  // namespace

struct RunLoop::State {
  std::mutex mutex;  // guards posted, idle and the wake flag
  std::deque<Posted> posted;
  std::deque<std::function<void()>> idle;
  int wakeFd = -1;

  // Atomic so that Now may be read from any thread (a host stamps what it hears with it).
  std::atomic<bool> virtualClock{false};
  std::atomic<Millis> virtualNow{0};
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  std::vector<Timer> timers;
  std::uint64_t sequence = 0;
  std::uint64_t nextCallbackKey = 1;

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
  {
    std::lock_guard lock(state_->mutex);
    state_->posted.push_back(Posted{Message{}, std::move(task), nullptr});
  }
  WakeUp();
}

void RunLoop::PostWindowMessage(const Message& message, DropHandler releaseIfDropped) {
  {
    std::lock_guard lock(state_->mutex);
    state_->posted.push_back(Posted{message, nullptr, std::move(releaseIfDropped)});
  }
  WakeUp();
}

void RunLoop::PostIdleTask(std::function<void()> task) {
  {
    std::lock_guard lock(state_->mutex);
    state_->idle.push_back(std::move(task));
  }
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

bool RunLoop::HasIdleTasks() const {
  std::lock_guard lock(state_->mutex);
  return !state_->idle.empty();
}

void RunLoop::WatchDescriptor(int fd, std::function<void()> ready) {
  if (detail::OnWindowThread("RunLoop::WatchDescriptor")) state_->descriptors[fd] = std::move(ready);
}

// Refused, the loop would go on calling a callback whose owner is going.
void RunLoop::UnwatchDescriptor(int fd) {
  detail::RequireWindowThread("RunLoop::UnwatchDescriptor");
  state_->descriptors.erase(fd);
}

void RunLoop::SetWindowTimer(WindowHandle window, int id, int elapseMs) {
  KillWindowTimer(window, id);
  Timer timer;
  timer.window = window;
  timer.id = id;
  timer.interval = std::max<Millis>(kMinimumTimerMs, elapseMs);
  timer.due = Now() + timer.interval;
  timer.sequence = ++state_->sequence;
  state_->timers.push_back(std::move(timer));
  WakeUp();
}

bool RunLoop::KillWindowTimer(WindowHandle window, int id) {
  auto& timers = state_->timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const Timer& t) { return t.key == 0 && t.window == window && t.id == id; });
  if (it == timers.end()) return false;
  timers.erase(it);
  return true;
}

void RunLoop::KillWindowTimers(WindowHandle window) {
  auto& timers = state_->timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(),
                              [&](const Timer& t) { return t.key == 0 && t.window == window; }),
               timers.end());
}

std::uint64_t RunLoop::CallAfter(Millis delay, std::function<void()> callback) {
  if (!detail::OnWindowThread("RunLoop::CallAfter")) return 0;
  Timer timer;
  timer.key = state_->nextCallbackKey++;
  timer.due = Now() + std::max<Millis>(0, delay);
  timer.sequence = ++state_->sequence;
  timer.callback = std::move(callback);
  const std::uint64_t key = timer.key;
  state_->timers.push_back(std::move(timer));
  WakeUp();
  return key;
}

// Refused, the callback would still run, after its owner went.
void RunLoop::CancelCallback(std::uint64_t id) {
  detail::RequireWindowThread("RunLoop::CancelCallback");
  auto& timers = state_->timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.key == id; }),
               timers.end());
}

namespace {

// The timer that is due first (ties: armed first); end() when none.
std::vector<Timer>::iterator FirstDue(std::vector<Timer>& timers) {
  return std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
}

// Runs one task or callback of the loop; what it throws ends that task only, so the loop (and the host
// program around it) keeps serving the rest.
void RunContained(const std::function<void()>& task) {
  try {
    task();
  } catch (const std::exception& e) {
    ReportContainedFailure(std::string("run loop: a task failed: ") + e.what());
  } catch (...) {
    ReportContainedFailure("run loop: a task failed");
  }
}

}  // namespace

// Runs what was posted before this turn began, one item at a time, so that a modal loop started by one
// of them serves the rest (and what they post waits for the next turn, behind paint and timers).
bool RunLoop::ServePosted() {
  State& state = *state_;
  std::size_t budget = 0;
  {
    std::lock_guard lock(state.mutex);
    budget = state.posted.size();
  }
  bool ran = false;
  for (; budget > 0; --budget) {
    Posted item;
    {
      std::lock_guard lock(state.mutex);
      if (state.posted.empty()) break;
      item = std::move(state.posted.front());
      state.posted.pop_front();
    }
    ran = true;
    if (item.task) {
      RunContained(item.task);
    } else if (!WindowSystem::Get().Deliver(item.message) && item.releaseIfDropped) {
      RunContained([&item] { item.releaseIfDropped(item.message); });
    }
  }
  return ran;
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
    for (auto& callback : ready) RunContained(callback);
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
  auto due = FirstDue(state.timers);
  if (due != state.timers.end() && due->due <= loop.Now()) {
    ran = true;
    if (due->key != 0) {
      std::function<void()> callback = std::move(due->callback);
      state.timers.erase(due);
      RunContained(callback);
    } else {
      // Re-arm before the handler runs, so the handler can kill or re-arm it with another interval.
      const Millis now = loop.Now();
      Millis next = due->due + due->interval;
      if (next <= now) next = now + due->interval;
      due->due = next;
      due->sequence = ++state.sequence;
      WindowHandle window = due->window;
      const int id = due->id;
      WindowSystem::Get().Send(window, Msg::Timer, static_cast<WParam>(id), 0);
    }
  }
  if (ran) return true;
  if (state.virtualClock && !state.advanceTargets.empty() && state.virtualNow < state.advanceTargets.back()) {
    Millis next = state.advanceTargets.back();
    auto firstDue = FirstDue(state.timers);
    if (firstDue != state.timers.end() && firstDue->due < next)
      next = std::max(state.virtualNow.load(), firstDue->due);
    state.virtualNow = next;
    return true;
  }
  if (!serveIdleTasks) return false;
  std::function<void()> idleTask;
  {
    std::lock_guard lock(state.mutex);
    if (!state.idle.empty()) {
      idleTask = std::move(state.idle.front());
      state.idle.pop_front();
    }
  }
  if (idleTask) {
    RunContained(idleTask);
    return true;
  }
  return false;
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
  {
    std::lock_guard lock(state.mutex);
    if (!state.posted.empty() || (idleTasksCount && !state.idle.empty())) return;
  }
  int timeout = -1;
  if (!state.virtualClock) {
    auto due = FirstDue(state.timers);
    if (due != state.timers.end()) timeout = static_cast<int>(std::max<Millis>(0, due->due - loop.Now()));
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

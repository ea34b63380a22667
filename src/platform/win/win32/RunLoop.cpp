// The window thread's run loop on Win32: it pumps the thread's real messages (PeekMessage and
// MsgWaitForMultipleObjects) and keeps its own queue of what was posted and its own timers and clock,
// so a test's virtual clock fires timers exactly as the stand-in's does. What is posted wakes the loop
// through an event and, for a host whose own message loop runs instead of ours, through a message to a
// hidden message-only window whose procedure serves the queue and the timers.

#include "win/win32/WindowTable.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <deque>
#include <map>
#include <mutex>
#include <vector>

#include "process/ProcessShared.h"
#include "win/ContainedFailure.h"
#include "win/Message.h"
#include "win/RunLoop.h"
#include "win/detail/ThreadAffinity.h"

namespace win {

namespace {

// Win32 raises shorter intervals to this minimum too; it keeps a zero-interval timer from starving the
// loop on the virtual clock.
constexpr Millis kMinimumTimerMs = 10;
// How long a loop on the virtual clock may wait with nothing queued before it says so.
constexpr DWORD kVirtualStallWarningMs = 30000;
// The pump window's messages: something was posted; the system timer for our next due timer.
constexpr UINT kWakeMessage = WM_APP + 1;
constexpr UINT_PTR kTimerId = 1;
// At most this many paints per turn, so a window that invalidates itself in its paint cannot hold the
// loop.
constexpr int kPaintsPerTurn = 256;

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

// The timer that is due first (ties: armed first); end() when none.
std::vector<Timer>::iterator FirstDue(std::vector<Timer>& timers) {
  return std::min_element(timers.begin(), timers.end(), [](const Timer& a, const Timer& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
}

constexpr char kTaskFailed[] = "run loop: a task failed";

// Runs one task or callback of the loop; what it throws ends that task only. What other code hands the
// loop comes wrapped by that code already (ContainTask), so that a task of another copy of the platform
// in the process fails in its own copy; this is the loop's own second line.
void RunContained(const std::function<void()>& task) { win::RunContained(task, kTaskFailed); }

}  // namespace

// The loop's state, where the pump window's procedure reaches it too.
struct LoopData {
  std::mutex mutex;  // guards posted and idle
  std::deque<Posted> posted;
  std::deque<std::function<void()>> idle;
  HANDLE wakeEvent = nullptr;
  std::atomic<HWND> pump{nullptr};
  std::atomic<bool> wakePosted{false};

  bool virtualClock = false;
  Millis virtualNow = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  std::vector<Timer> timers;
  std::uint64_t sequence = 0;
  std::uint64_t nextCallbackKey = 1;

  std::map<int, std::function<void()>> descriptors;

  int depth = 0;                       // nesting of Run / RunUntil / RunUntilIdle / AdvanceBy
  std::vector<Millis> advanceTargets;  // virtual clock: the times that running AdvanceBy calls move to
  std::atomic<bool> quit{false};
  std::atomic<int> quitCode{0};

  Millis Now() const {
    if (virtualClock) return virtualNow;
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
        .count();
  }
};

struct RunLoop::State : LoopData {};

namespace {

LoopData* g_loop = nullptr;  // the process's loop state, for this copy's pump procedure (set by Get)

}  // namespace

// One loop per process, shared with every other copy of the platform in it (a host's and tarvel.dll's),
// so that the host's clock drives the module's timers. It lives as long as the process: other threads
// may post until the end.
RunLoop& RunLoop::Get() {
  static RunLoop* const loop = [] {
    RunLoop& shared =
        process::Shared<RunLoop>(process::Slot::RunLoop, []() -> void* { return new RunLoop(); });
    g_loop = shared.state_.get();
    return &shared;
  }();
  return *loop;
}

RunLoop::RunLoop() : state_(std::make_unique<State>()) {
  state_->wakeEvent = ::CreateEventW(nullptr, FALSE, FALSE, nullptr);
}

RunLoop::~RunLoop() {
  if (state_->wakeEvent != nullptr) ::CloseHandle(state_->wakeEvent);
}

namespace w32 {

namespace {

LRESULT CALLBACK PumpProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void ArmTimers();

}  // namespace

HWND PumpWindow() {
  RunLoop::Get();  // made with the first use, which may be a window's creation
  LoopData& state = *g_loop;
  HWND pump = state.pump.load();
  if (pump != nullptr || !detail::OnWindowThread("RunLoop")) return pump;
  static const bool registered = [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &PumpProcedure;
    wc.hInstance = Instance();
    wc.lpszClassName = L"TarvelPump";
    return ::RegisterClassExW(&wc) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
  }();
  (void)registered;
  pump = ::CreateWindowExW(0, L"TarvelPump", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, Instance(), nullptr);
  state.pump.store(pump);
  // Work posted before the window existed.
  {
    std::lock_guard lock(state.mutex);
    if (!state.posted.empty() && pump != nullptr) {
      state.wakePosted = true;
      ::PostMessageW(pump, kWakeMessage, 0, 0);
    }
  }
  return pump;
}

}  // namespace w32

void RunLoop::UseVirtualClock() {
  if (!detail::OnWindowThread("RunLoop::UseVirtualClock")) return;
  state_->virtualClock = true;
  state_->virtualNow = 0;
  if (HWND pump = state_->pump.load()) ::KillTimer(pump, kTimerId);
}

void RunLoop::UseRealClock() {
  if (detail::OnWindowThread("RunLoop::UseRealClock")) state_->virtualClock = false;
}
bool RunLoop::IsVirtual() const { return state_->virtualClock; }

Millis RunLoop::Now() const { return state_->Now(); }

void RunLoop::PostTask(std::function<void()> task) {
  task = ContainTask(std::move(task), kTaskFailed);
  {
    std::lock_guard lock(state_->mutex);
    state_->posted.push_back(Posted{Message{}, std::move(task), nullptr});
  }
  WakeUp();
}

void RunLoop::PostWindowMessage(const Message& message, DropHandler releaseIfDropped) {
  if (releaseIfDropped) {
    releaseIfDropped = [release = std::move(releaseIfDropped)](const Message& m) {
      win::RunContained([&] { release(m); }, kTaskFailed);
    };
  }
  {
    std::lock_guard lock(state_->mutex);
    state_->posted.push_back(Posted{message, nullptr, std::move(releaseIfDropped)});
  }
  WakeUp();
}

void RunLoop::PostIdleTask(std::function<void()> task) {
  task = ContainTask(std::move(task), kTaskFailed);
  {
    std::lock_guard lock(state_->mutex);
    state_->idle.push_back(std::move(task));
  }
  WakeUp();
}

// Any thread: the event wakes a loop of ours that waits; the message (one at a time) reaches the pump
// window whichever loop dispatches the thread's messages.
void RunLoop::WakeUp() {
  if (state_->wakeEvent != nullptr) ::SetEvent(state_->wakeEvent);
  HWND pump = state_->pump.load();
  if (pump != nullptr && !state_->wakePosted.exchange(true)) ::PostMessageW(pump, kWakeMessage, 0, 0);
}

int RunLoop::NestingDepth() const { return detail::OnWindowThread("RunLoop::NestingDepth") ? state_->depth : 0; }

bool RunLoop::HasIdleTasks() const {
  std::lock_guard lock(state_->mutex);
  return !state_->idle.empty();
}

// Win32 has no descriptors to wait for: a watched one's callback runs once per turn.
void RunLoop::WatchDescriptor(int fd, std::function<void()> ready) {
  if (detail::OnWindowThread("RunLoop::WatchDescriptor"))
    state_->descriptors[fd] = ContainTask(std::move(ready), kTaskFailed);
}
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
  w32::ArmTimers();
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
  detail::BindWindowThread();
  if (!detail::OnWindowThread("RunLoop::CallAfter")) return 0;
  w32::PumpWindow();
  Timer timer;
  timer.key = state_->nextCallbackKey++;
  timer.due = Now() + std::max<Millis>(0, delay);
  timer.sequence = ++state_->sequence;
  timer.callback = ContainTask(std::move(callback), kTaskFailed);
  const std::uint64_t key = timer.key;
  state_->timers.push_back(std::move(timer));
  w32::ArmTimers();
  return key;
}

void RunLoop::CancelCallback(std::uint64_t id) {
  detail::RequireWindowThread("RunLoop::CancelCallback");
  auto& timers = state_->timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const Timer& t) { return t.key == id; }),
               timers.end());
}

namespace {

// Runs what was posted before this call began, one item at a time, so that a modal loop started by one
// of them serves the rest (and what they post waits for the next turn, behind paint and timers).
bool ServePostedItems(LoopData& state) {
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

// Fires the first due timer, if one is due. True when it fired one.
bool FireDueTimer(LoopData& state) {
  auto due = FirstDue(state.timers);
  if (due == state.timers.end() || due->due > state.Now()) return false;
  if (due->key != 0) {
    std::function<void()> callback = std::move(due->callback);
    state.timers.erase(due);
    RunContained(callback);
  } else {
    // Re-arm before the handler runs, so the handler can kill or re-arm it with another interval.
    const Millis now = state.Now();
    Millis next = due->due + due->interval;
    if (next <= now) next = now + due->interval;
    due->due = next;
    due->sequence = ++state.sequence;
    const WindowHandle window = due->window;
    const int id = due->id;
    WindowSystem::Get().Send(window, Msg::Timer, static_cast<WParam>(id), 0);
  }
  w32::ArmTimers();
  return true;
}

}  // namespace

bool RunLoop::ServePosted() { return ServePostedItems(*state_); }

namespace {

// The thread's system messages but paints (input, messages sent or posted through user32). False at
// WM_QUIT, which ends the loop.
bool PumpSystemMessages(bool& ran, bool& quit, int& quitCode) {
  MSG msg;
  // Those queued now; what their handlers queue waits for the next turn.
  for (int budget = 512; budget > 0; --budget) {
    if (!::PeekMessageW(&msg, nullptr, 0, WM_PAINT - 1, PM_REMOVE) &&
        !::PeekMessageW(&msg, nullptr, WM_PAINT + 1, 0xFFFFFFFF, PM_REMOVE)) {
      return true;
    }
    if (msg.message == WM_QUIT) {
      quit = true;
      quitCode = static_cast<int>(msg.wParam);
      return false;
    }
    ran = true;
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return true;
}


}  // namespace

// One turn: posted work, then the thread's system messages; when none of them ran, the
// paints; when nothing needed painting, one due timer; when that found nothing either, virtual time
// moves on toward a running AdvanceBy's target; then, in blocking loops only, one idle task.
bool RunLoop::Turn(bool serveIdleTasks) {
  State& state = *state_;
  state.wakePosted = false;
  bool ran = ServePosted();
  if (!state.descriptors.empty()) {
    std::vector<std::function<void()>> ready;
    for (auto& [fd, callback] : state.descriptors) ready.push_back(callback);
    for (auto& callback : ready) RunContained(callback);
  }
  bool quit = false;
  int quitCode = 0;
  if (!PumpSystemMessages(ran, quit, quitCode)) {
    Quit(quitCode);
    return true;
  }
  if (ran) return true;
  // Painting comes before timers, as WM_PAINT before WM_TIMER.
  if (w32::PaintPass()) return true;
  if (FireDueTimer(state)) return true;
  if (state.virtualClock && !state.advanceTargets.empty() && state.virtualNow < state.advanceTargets.back()) {
    Millis next = state.advanceTargets.back();
    auto firstDue = FirstDue(state.timers);
    if (firstDue != state.timers.end() && firstDue->due < next) next = std::max(state.virtualNow, firstDue->due);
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

// Waits for posted work, a system message or the next timer (real clock only).
void RunLoop::Wait(bool idleTasksCount) {
  State& state = *state_;
  {
    std::lock_guard lock(state.mutex);
    if (!state.posted.empty() || (idleTasksCount && !state.idle.empty())) return;
  }
  DWORD timeout = INFINITE;
  if (!state.virtualClock) {
    auto due = FirstDue(state.timers);
    if (due != state.timers.end()) timeout = static_cast<DWORD>(std::max<Millis>(0, due->due - Now()));
  } else {
    timeout = kVirtualStallWarningMs;
  }
  const DWORD woke = ::MsgWaitForMultipleObjectsEx(1, &state.wakeEvent, timeout, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  if (woke == WAIT_TIMEOUT && state.virtualClock)
    std::fputs("win::RunLoop: waiting on the virtual clock with nothing queued (a missing step?)\n", stderr);
}

void RunLoop::RunUntil(const std::function<bool()>& done) {
  detail::BindWindowThread();
  if (!detail::OnWindowThread("RunLoop::RunUntil")) return;
  w32::PumpWindow();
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

// Any thread.
void RunLoop::Quit(int code) {
  state_->quitCode = code;
  state_->quit = true;
  WakeUp();
}

void RunLoop::RunUntilIdle() {
  detail::BindWindowThread();
  if (!detail::OnWindowThread("RunLoop::RunUntilIdle")) return;
  w32::PumpWindow();
  auto& state = *state_;
  ++state.depth;
  while (!state.quit && Turn(false)) {
  }
  --state.depth;
}

void RunLoop::AdvanceBy(Millis ms) {
  detail::BindWindowThread();
  if (!detail::OnWindowThread("RunLoop::AdvanceBy")) return;
  w32::PumpWindow();
  auto& state = *state_;
  ++state.depth;
  if (!state.virtualClock) {
    bool reached = false;
    const std::uint64_t alarm = CallAfter(ms, [&reached] { reached = true; });
    while (!reached && !state.quit) {
      if (!Turn(false)) Wait(false);
    }
    CancelCallback(alarm);
    --state.depth;
    return;
  }
  state.advanceTargets.push_back(state.virtualNow + std::max<Millis>(0, ms));
  while (!state.quit && Turn(false)) {
  }
  state.virtualNow = std::max(state.virtualNow, state.advanceTargets.back());
  state.advanceTargets.pop_back();
  --state.depth;
}

namespace w32 {

namespace {

LRESULT CALLBACK PumpProcedure(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  LoopData& state = *g_loop;
  switch (message) {
    case kWakeMessage:
      state.wakePosted = false;
      // A loop of ours serves the queue in its turns; a host's loop has only this message to do it.
      if (state.depth == 0 && ServePostedItems(state)) {
        std::lock_guard lock(state.mutex);
        if (!state.posted.empty() && !state.wakePosted.exchange(true)) ::PostMessageW(hwnd, kWakeMessage, 0, 0);
      }
      return 0;
    case WM_TIMER:
      if (wParam == kTimerId && state.depth == 0 && !state.virtualClock) {
        while (FireDueTimer(state)) {
        }
      }
      ArmTimers();
      return 0;
    default: return ::DefWindowProcW(hwnd, message, wParam, lParam);
  }
}

// On the real clock, the pump window's system timer follows our first due timer, for a host's loop.
void ArmTimers() {
  LoopData& state = *g_loop;
  HWND pump = state.pump.load();
  if (pump == nullptr || state.virtualClock) return;
  auto due = FirstDue(state.timers);
  if (due == state.timers.end()) {
    ::KillTimer(pump, kTimerId);
    return;
  }
  const Millis delay = std::max<Millis>(USER_TIMER_MINIMUM, due->due - state.Now());
  ::SetTimer(pump, kTimerId, static_cast<UINT>(delay), nullptr);
}

}  // namespace
}  // namespace w32

}  // namespace win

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
#include "win/detail/LoopQueues.h"
#include "win/detail/ThreadAffinity.h"

namespace win {

namespace {

// How long a loop on the virtual clock may wait with nothing queued before it says so.
constexpr DWORD kVirtualStallWarningMs = 30000;
// The pump window's messages: something was posted; the system timer for our next due timer.
constexpr UINT kWakeMessage = WM_APP + 1;
constexpr UINT_PTR kTimerId = 1;
// At most this many paints per turn, so a window that invalidates itself in its paint cannot hold the
// loop.
constexpr int kPaintsPerTurn = 256;

// What other code hands the loop is wrapped by that code (ContainTask), so that a task of another copy
// of the platform in the process fails in its own copy; the loop's queues are the second line.
constexpr char kTaskFailed[] = "run loop: a task failed";

}  // namespace

// The loop's state, where the pump window's procedure reaches it too.
struct LoopData {
  detail::PostedQueue queue;  // any thread
  HANDLE wakeEvent = nullptr;
  std::atomic<HWND> pump{nullptr};
  std::atomic<bool> wakePosted{false};

  bool virtualClock = false;
  Millis virtualNow = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();

  detail::TimerQueue timers;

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
  if (pump != nullptr && state.queue.HasPosted()) {
    state.wakePosted = true;
    ::PostMessageW(pump, kWakeMessage, 0, 0);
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
  state_->queue.PostTask(ContainTask(std::move(task), kTaskFailed));
  WakeUp();
}

void RunLoop::PostWindowMessage(const Message& message, DropHandler releaseIfDropped) {
  if (releaseIfDropped) {
    releaseIfDropped = [release = std::move(releaseIfDropped)](const Message& m) {
      win::RunContained([&] { release(m); }, kTaskFailed);
    };
  }
  state_->queue.PostWindowMessage(message, std::move(releaseIfDropped));
  WakeUp();
}

void RunLoop::PostIdleTask(std::function<void()> task) {
  state_->queue.PostIdleTask(ContainTask(std::move(task), kTaskFailed));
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

bool RunLoop::HasIdleTasks() const { return state_->queue.HasIdleTasks(); }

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
  state_->timers.SetWindowTimer(window, id, elapseMs, Now());
  w32::ArmTimers();
}

bool RunLoop::KillWindowTimer(WindowHandle window, int id) { return state_->timers.KillWindowTimer(window, id); }

void RunLoop::KillWindowTimers(WindowHandle window) { state_->timers.KillWindowTimers(window); }

std::uint64_t RunLoop::CallAfter(Millis delay, std::function<void()> callback) {
  detail::BindWindowThread();
  if (!detail::OnWindowThread("RunLoop::CallAfter")) return 0;
  w32::PumpWindow();
  const std::uint64_t key = state_->timers.CallAt(Now() + std::max<Millis>(0, delay),
                                                  ContainTask(std::move(callback), kTaskFailed));
  w32::ArmTimers();
  return key;
}

void RunLoop::CancelCallback(std::uint64_t id) {
  detail::RequireWindowThread("RunLoop::CancelCallback");
  state_->timers.Cancel(id);
}

namespace {

// Fires the first due timer, if one is due; the pump window's system timer follows. True when it fired
// one.
bool FireDueTimer(LoopData& state) {
  if (!state.timers.FireDue(state.Now())) return false;
  w32::ArmTimers();
  return true;
}

}  // namespace

bool detail::DeliverPosted(const Message& m) { return WindowSystem::Get().Deliver(m); }

void detail::SendTimerMessage(WindowHandle window, int id) {
  WindowSystem::Get().Send(window, Msg::Timer, static_cast<WParam>(id), 0);
}

bool RunLoop::ServePosted() { return state_->queue.ServePosted(); }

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
    for (auto& callback : ready) detail::RunLoopTask(callback);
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
    if (const std::optional<Millis> firstDue = state.timers.FirstDue(); firstDue && *firstDue < next)
      next = std::max(state.virtualNow, *firstDue);
    state.virtualNow = next;
    return true;
  }
  return serveIdleTasks && state.queue.RunIdleTask();
}

// Waits for posted work, a system message or the next timer (real clock only).
void RunLoop::Wait(bool idleTasksCount) {
  State& state = *state_;
  if (state.queue.HasPosted() || (idleTasksCount && state.queue.HasIdleTasks())) return;
  DWORD timeout = INFINITE;
  if (!state.virtualClock) {
    if (const std::optional<Millis> due = state.timers.FirstDue())
      timeout = static_cast<DWORD>(std::max<Millis>(0, *due - Now()));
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
      if (state.depth == 0 && state.queue.ServePosted() && state.queue.HasPosted() &&
          !state.wakePosted.exchange(true)) {
        ::PostMessageW(hwnd, kWakeMessage, 0, 0);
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
  const std::optional<Millis> due = state.timers.FirstDue();
  if (!due) {
    ::KillTimer(pump, kTimerId);
    return;
  }
  const Millis delay = std::max<Millis>(USER_TIMER_MINIMUM, *due - state.Now());
  ::SetTimer(pump, kTimerId, static_cast<UINT>(delay), nullptr);
}

}  // namespace
}  // namespace w32

}  // namespace win

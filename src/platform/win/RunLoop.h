#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "win/WindowHandle.h"

namespace win {

struct Message;
namespace detail {
struct LoopAccess;
}
using DropHandler = std::function<void(const Message&)>;

// Milliseconds on the run loop's clock.
using Millis = std::int64_t;

// The window thread's run loop. One per process (the window system has one window thread, the one that
// creates the first window or first runs the loop). Each turn serves, in this order: what was posted
// (messages, tasks and the main dispatch queue's tasks: one first-in-first-out queue for all of them,
// whichever thread posted them), then, when nothing was posted, the paint pass and the composition of
// the screen, then one due timer (painting comes before timers, as WM_PAINT before WM_TIMER), and in
// blocking loops idle tasks when there is nothing else to do.
//
// The clock is real time for the interactive host, or a virtual clock for tests and scenarios: virtual
// time moves only by AdvanceBy, which fires the due timers in order of their due times.
//
// Threads: Get, Quit, PostTask, PostIdleTask, HasIdleTasks and WakeUp are safe from any thread. The rest
// belongs to the window thread and is checked (reported; debug and sanitizer builds stop, optimised
// builds refuse), except CancelCallback and UnwatchDescriptor, which cannot be refused (the callback
// would run after its owner went) and end the process in every build when called from another thread.
class RunLoop {
 public:
  static RunLoop& Get();

  // Clock.
  void UseVirtualClock();  // starts at 0; switch before any timer is set
  void UseRealClock();
  bool IsVirtual() const;
  Millis Now() const;

  // Runs until Quit (the outermost loop of a program). Returns the Quit code.
  int Run();
  // Any thread: the outermost Run returns `code` (nested loops end first).
  void Quit(int code = 0);
  // Runs nested turns until `done` is true (modal loops use it), waiting when there is nothing to do.
  // Blocking loops (Run, RunUntil) also serve idle tasks.
  void RunUntil(const std::function<bool()>& done);
  // Serves every ready message, task, timer and the paint pass, without waiting and without idle tasks.
  void RunUntilIdle();
  // Virtual clock: moves time forward by `ms`, firing due timers in order (each at its due time, with
  // the loop served between them), then serves the loop until idle; no idle tasks. A modal loop that
  // opens meanwhile keeps moving time to the same end. On the real clock: serves the loop for `ms`.
  void AdvanceBy(Millis ms);

  // Thread-safe: a task for the window thread, run in posting order with posted messages.
  void PostTask(std::function<void()> task);
  // Thread-safe: a task run by the innermost blocking loop (Run, or a modal loop) when it has nothing
  // else to do (after painting). Tests and scenarios queue their steps this way, so that a step can act
  // while a modal loop runs; a step that pumps (RunUntilIdle, AdvanceBy) never runs the next step inside
  // itself.
  void PostIdleTask(std::function<void()> task);
  bool HasIdleTasks() const;
  // Thread-safe: wakes a waiting loop (after a change the loop should look at: a repaint, a timer).
  void WakeUp();

  // How many blocking loops (Run, RunUntil) are running.
  int NestingDepth() const;

  // A back end that delivers events from a file descriptor (the X11 connection): `ready` runs on the UI
  // thread whenever the descriptor is readable, and once per turn so buffered events are not missed.
  void WatchDescriptor(int fd, std::function<void()> ready);
  void UnwatchDescriptor(int fd);

  // A one-shot callback on the loop's clock; returns an id for CancelCallback.
  std::uint64_t CallAfter(Millis delay, std::function<void()> callback);
  void CancelCallback(std::uint64_t id);

  RunLoop(const RunLoop&) = delete;
  RunLoop& operator=(const RunLoop&) = delete;

 private:
  // The window system's side (win::PostMessage, win::SetTimer through detail::LoopAccess).
  friend struct detail::LoopAccess;
  void PostWindowMessage(const Message& message, DropHandler releaseIfDropped);
  void SetWindowTimer(WindowHandle window, int id, int elapseMs);
  bool KillWindowTimer(WindowHandle window, int id);
  void KillWindowTimers(WindowHandle window);

  RunLoop();
  ~RunLoop();
  bool Turn(bool serveIdleTasks);
  bool ServePosted();
  void Wait(bool idleTasksCount);
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace win

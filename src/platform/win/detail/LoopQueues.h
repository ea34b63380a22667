#pragma once

// Internal to the window system: the run loop's queues, the same for every back end. One first-in,
// first-out queue of what was posted (window messages, tasks and the main dispatch queue's tasks, from
// any thread), the idle tasks, and the timers (window timers and CallAfter callbacks) on the loop's
// clock. How the loop waits and what else a turn serves are the back end's.

#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "win/Message.h"
#include "win/RunLoop.h"

namespace win::detail {

// What the queues hand to the back end's window table: a posted message to its window (false when the
// window is gone or going, and nothing was sent), a window timer's Timer message.
bool DeliverPosted(const Message& m);
void SendTimerMessage(WindowHandle window, int id);

// Any thread.
class PostedQueue {
 public:
  void PostTask(std::function<void()> task);
  void PostWindowMessage(const Message& message, DropHandler releaseIfDropped);
  void PostIdleTask(std::function<void()> task);
  bool HasPosted() const;
  bool HasIdleTasks() const;

  // Window thread: runs what was posted before this call began, one item at a time, so that a modal
  // loop started by one of them serves the rest (and what they post waits for the next call). A message
  // whose window went before delivery goes to its drop handler. True when it ran anything.
  bool ServePosted();
  // Window thread: runs the first idle task, if there is one.
  bool RunIdleTask();

 private:
  struct Posted {
    Message message;
    std::function<void()> task;  // a task when set, else the message
    DropHandler releaseIfDropped;
  };

  mutable std::mutex mutex_;
  std::deque<Posted> posted_;
  std::deque<std::function<void()>> idle_;
};

// Window thread.
class TimerQueue {
 public:
  // Window timers repeat every `elapseMs` (at least kMinimumTimerMs) from `now`; setting one again
  // re-arms it.
  void SetWindowTimer(WindowHandle window, int id, int elapseMs, Millis now);
  bool KillWindowTimer(WindowHandle window, int id);
  void KillWindowTimers(WindowHandle window);
  // A callback that runs once at `due`; the key cancels it.
  std::uint64_t CallAt(Millis due, std::function<void()> callback);
  void Cancel(std::uint64_t key);

  // When the first timer is due (ties: the one armed first), if there is one.
  std::optional<Millis> FirstDue() const;
  // Fires the first due timer if it is due at `now`: a callback runs (and is gone), a window timer is
  // re-armed before its window hears Timer, so the handler can kill it or re-arm it with another
  // interval. True when it fired one.
  bool FireDue(Millis now);

  // Win32 raises shorter intervals to this minimum too; it keeps a zero-interval timer from starving
  // the loop on the virtual clock.
  static constexpr Millis kMinimumTimerMs = 10;

 private:
  struct Timer {
    std::uint64_t key = 0;  // CallAt's key, or 0 for a window timer
    WindowHandle window = nullptr;
    int id = 0;
    Millis interval = 0;
    Millis due = 0;
    std::uint64_t sequence = 0;
    std::function<void()> callback;
  };
  static bool Earlier(const Timer& a, const Timer& b);

  std::vector<Timer> timers_;
  std::uint64_t sequence_ = 0;
  std::uint64_t nextKey_ = 1;
};

// Runs one task or callback of the loop; what it throws ends that task only, so the loop (and the host
// program around it) keeps serving the rest.
void RunLoopTask(const std::function<void()>& task);

}  // namespace win::detail

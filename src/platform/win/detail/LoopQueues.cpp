/*
 * Holds the loop's pending work and runs it one piece at a time. Posted work and idle tasks sit in
 * two deques under one mutex, which is released before any of them runs, so running work can post
 * more. Timers sit in an unsorted vector without a lock; the earliest is found by scanning due
 * times, with an arming sequence to settle ties. Tasks, drop handlers and timer callbacks run
 * through RunLoopTask, while window messages and timer ticks go to the back end's window table.
 */
#include "win/detail/LoopQueues.h"

#include <algorithm>

#include "win/ContainedFailure.h"

namespace win::detail {

void RunLoopTask(const std::function<void()>& task) { RunContained(task, "run loop: a task failed"); }

void PostedQueue::PostTask(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  posted_.push_back(Posted{Message{}, std::move(task), nullptr});
}

void PostedQueue::PostWindowMessage(const Message& message, DropHandler releaseIfDropped) {
  std::lock_guard lock(mutex_);
  posted_.push_back(Posted{message, nullptr, std::move(releaseIfDropped)});
}

void PostedQueue::PostIdleTask(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(task));
}

bool PostedQueue::HasPosted() const {
  std::lock_guard lock(mutex_);
  return !posted_.empty();
}

bool PostedQueue::HasIdleTasks() const {
  std::lock_guard lock(mutex_);
  return !idle_.empty();
}

bool PostedQueue::ServePosted() {
  std::size_t budget = 0;
  {
    std::lock_guard lock(mutex_);
    budget = posted_.size();
  }
  bool ran = false;
  for (; budget > 0; --budget) {
    Posted item;
    {
      std::lock_guard lock(mutex_);
      // An item that ran a nested loop may have emptied the queue, so the count taken at the start
      // can exceed what is left.
      if (posted_.empty()) break;
      item = std::move(posted_.front());
      posted_.pop_front();
    }
    // Counts a message that ends in its drop handler too.
    ran = true;
    if (item.task) {
      RunLoopTask(item.task);
    } else if (!DeliverPosted(item.message) && item.releaseIfDropped) {
      RunLoopTask([&item] { item.releaseIfDropped(item.message); });
    }
  }
  return ran;
}

bool PostedQueue::RunIdleTask() {
  std::function<void()> task;
  {
    std::lock_guard lock(mutex_);
    if (idle_.empty()) return false;
    task = std::move(idle_.front());
    idle_.pop_front();
  }
  RunLoopTask(task);
  return true;
}

void TimerQueue::SetWindowTimer(WindowHandle window, int id, int elapseMs, Millis now) {
  // Keeps one timer per window and id.
  KillWindowTimer(window, id);
  Timer timer;
  timer.window = window;
  timer.id = id;
  // An interval of 0 set at 1000 becomes 10 and falls due at 1010.
  timer.interval = std::max<Millis>(kMinimumTimerMs, elapseMs);
  timer.due = now + timer.interval;
  timer.sequence = ++sequence_;
  timers_.push_back(std::move(timer));
}

bool TimerQueue::KillWindowTimer(WindowHandle window, int id) {
  // The key test spares CallAt entries, whose window and id stay at null and 0.
  auto it = std::find_if(timers_.begin(), timers_.end(),
                         [&](const Timer& t) { return t.key == 0 && t.window == window && t.id == id; });
  if (it == timers_.end()) return false;
  timers_.erase(it);
  return true;
}

void TimerQueue::KillWindowTimers(WindowHandle window) {
  std::erase_if(timers_, [&](const Timer& t) { return t.key == 0 && t.window == window; });
}

std::uint64_t TimerQueue::CallAt(Millis due, std::function<void()> callback) {
  Timer timer;
  timer.key = nextKey_++;
  timer.due = due;
  timer.sequence = ++sequence_;
  timer.callback = std::move(callback);
  const std::uint64_t key = timer.key;
  timers_.push_back(std::move(timer));
  return key;
}

void TimerQueue::Cancel(std::uint64_t key) {
  std::erase_if(timers_, [&](const Timer& t) { return t.key == key; });
}

// Ties: the one armed first.
bool TimerQueue::Earlier(const Timer& a, const Timer& b) {
  return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
}

std::optional<Millis> TimerQueue::FirstDue() const {
  const auto first = std::min_element(timers_.begin(), timers_.end(), Earlier);
  if (first == timers_.end()) return std::nullopt;
  return first->due;
}

bool TimerQueue::FireDue(Millis now) {
  const auto due = std::min_element(timers_.begin(), timers_.end(), Earlier);
  if (due == timers_.end() || due->due > now) return false;
  if (due->key != 0) {
    // The callback is moved out and its entry erased first, since it may add or cancel timers and
    // so invalidate `due`.
    std::function<void()> callback = std::move(due->callback);
    timers_.erase(due);
    RunLoopTask(callback);
    return true;
  }
  Millis next = due->due + due->interval;
  // With interval 100 and due 1000, firing at 1030 gives 1100 and keeps the rhythm; firing at 1250
  // gives 1350, so missed ticks are skipped.
  if (next <= now) next = now + due->interval;
  due->due = next;
  // Goes behind timers already armed for the same time, so they take turns.
  due->sequence = ++sequence_;
  const WindowHandle window = due->window;
  const int id = due->id;
  SendTimerMessage(window, id);  // may change the timers
  return true;
}

}  // namespace win::detail

#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

// The main dispatch queue: tasks posted from any thread run later, in posting order, on the
// user-interface thread. Bound to the run loop (view/MainQueueBinding.h), its tasks join the loop's one
// posted queue; unbound, they wait here until DrainMainQueue, and after each post the queue calls the
// wake-up hook (outside its lock) so that a sleeping loop can wake and drain.
class DispatchQueue {
 public:
  using Task = std::function<void()>;

  static DispatchQueue* DispatchGetMainQueue();
  // Queues `task` on `queue` (the main queue when null). An empty task is ignored.
  static void DispatchAsync(DispatchQueue* queue, Task task);

  // Runs, on the calling thread, the tasks queued when the call began; tasks they post wait for the
  // next drain. A task that throws is dropped and the others still run. Returns the number run.
  static std::size_t DrainMainQueue();
  static void SetMainQueueWakeup(std::function<void()> wakeup);
  // Hands every task posted to the main queue from now on, and those waiting, to `sink` instead of
  // keeping them (null: keep them again). The run loop's binding passes them into the loop's one posted
  // queue, so that what a thread posts runs in the order it posted it, tasks and messages alike.
  static void SetMainQueueSink(std::function<void(Task)> sink);
  static bool HasMainQueueSink();

  void Async(Task task);
  std::size_t Drain();
  std::size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::deque<Task> tasks_;
  std::function<void()> wakeup_;
  std::function<void(Task)> sink_;
};

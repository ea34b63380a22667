#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

// The main dispatch queue: tasks posted from any thread run later, in posting order, on the
// user-interface thread, when its run loop drains the queue. After each post the queue calls the
// wake-up hook (outside its lock) so that a sleeping run loop can wake and drain.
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

  void Async(Task task);
  std::size_t Drain();
  std::size_t Pending() const;

 private:
  mutable std::mutex mutex_;
  std::deque<Task> tasks_;
  std::function<void()> wakeup_;
};

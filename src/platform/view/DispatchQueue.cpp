#include "view/DispatchQueue.h"

#include <cstdio>
#include <exception>

#include "process/ProcessShared.h"
#include "win/ContainedFailure.h"

// One main queue per process, shared with every other copy of the platform in it.
DispatchQueue* DispatchQueue::DispatchGetMainQueue() {
  return &process::Shared<DispatchQueue>(process::Slot::MainQueue);
}

void DispatchQueue::DispatchAsync(DispatchQueue* queue, Task task) {
  (queue != nullptr ? queue : DispatchGetMainQueue())->Async(std::move(task));
}

std::size_t DispatchQueue::DrainMainQueue() { return DispatchGetMainQueue()->Drain(); }

void DispatchQueue::SetMainQueueWakeup(std::function<void()> wakeup) {
  DispatchQueue* queue = DispatchGetMainQueue();
  std::lock_guard lock(queue->mutex_);
  queue->wakeup_ = std::move(wakeup);
}

void DispatchQueue::SetMainQueueSink(std::function<void(Task)> sink) {
  DispatchQueue* queue = DispatchGetMainQueue();
  std::lock_guard lock(queue->mutex_);
  queue->sink_ = std::move(sink);
  // The waiting tasks go first, so they keep their place before everything posted from now on.
  if (queue->sink_) {
    for (Task& task : queue->tasks_) queue->sink_(std::move(task));
    queue->tasks_.clear();
  }
}

bool DispatchQueue::HasMainQueueSink() {
  DispatchQueue* queue = DispatchGetMainQueue();
  std::lock_guard lock(queue->mutex_);
  return static_cast<bool>(queue->sink_);
}

void DispatchQueue::Async(Task task) {
  if (!task) return;
  std::function<void()> wakeup;
  std::function<void(Task)> sink;
  {
    std::lock_guard lock(mutex_);
    if (sink_) {
      sink = sink_;
    } else {
      tasks_.push_back(std::move(task));
      wakeup = wakeup_;
    }
  }
  // The sink may belong to another copy of the platform in the process, whose loop then runs the task:
  // what the task throws is contained here, in the copy that posted it, as the loop would.
  if (sink) sink(win::ContainTask(std::move(task), "run loop: a task failed"));
  if (wakeup) wakeup();
}

// Tasks are taken one at a time, so that a task which runs a modal loop leaves the rest of the queue
// to that loop's own drains instead of holding them back until it returns. Only the tasks present at
// the start run: what the tasks post waits for the next drain.
std::size_t DispatchQueue::Drain() {
  std::size_t budget = 0;
  {
    std::lock_guard lock(mutex_);
    budget = tasks_.size();
  }
  std::size_t ran = 0;
  while (ran < budget) {
    Task task;
    {
      std::lock_guard lock(mutex_);
      if (tasks_.empty()) break;
      task = std::move(tasks_.front());
      tasks_.pop_front();
    }
    ++ran;
    try {
      task();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "DispatchQueue: a task failed: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "DispatchQueue: a task failed\n");
    }
  }
  return ran;
}

std::size_t DispatchQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

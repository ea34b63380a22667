#include "view/DispatchQueue.h"

#include <cstdio>
#include <exception>

DispatchQueue* DispatchQueue::DispatchGetMainQueue() {
  static DispatchQueue mainQueue;
  return &mainQueue;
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

void DispatchQueue::Async(Task task) {
  if (!task) return;
  std::function<void()> wakeup;
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
    wakeup = wakeup_;
  }
  if (wakeup) wakeup();
}

std::size_t DispatchQueue::Drain() {
  std::deque<Task> batch;
  {
    std::lock_guard lock(mutex_);
    batch.swap(tasks_);
  }
  for (Task& task : batch) {
    try {
      task();
    } catch (const std::exception& e) {
      std::fprintf(stderr, "DispatchQueue: a task failed: %s\n", e.what());
    } catch (...) {
      std::fprintf(stderr, "DispatchQueue: a task failed\n");
    }
  }
  return batch.size();
}

std::size_t DispatchQueue::Pending() const {
  std::lock_guard lock(mutex_);
  return tasks_.size();
}

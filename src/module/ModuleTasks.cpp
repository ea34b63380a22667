#include "module/ModuleTasks.h"

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

#include "view/DispatchQueue.h"
#include "win/RunLoop.h"

namespace tarvel {
namespace {

std::atomic<int> g_hostCalls{0};
std::atomic<int> g_queuedTasks{0};

// Held by a posted task: counts it down when the task is destroyed, run or dropped.
struct QueuedTask {
  QueuedTask() { g_queuedTasks.fetch_add(1); }
  ~QueuedTask() { g_queuedTasks.fetch_sub(1); }
  QueuedTask(const QueuedTask&) = delete;
  QueuedTask& operator=(const QueuedTask&) = delete;
};

// Loop turns to wait for the queued tasks: each turn serves every ready message and task, so the
// tasks queued when the drain began run in the first; the rest covers tasks that post tasks.
constexpr int kDrainTurns = 64;

}  // namespace

HostCallScope::HostCallScope() { g_hostCalls.fetch_add(1); }
HostCallScope::~HostCallScope() { g_hostCalls.fetch_sub(1); }

void PostModuleTask(std::function<void()> task) {
  auto counted = std::make_shared<QueuedTask>();
  DispatchQueue::DispatchAsync(DispatchQueue::DispatchGetMainQueue(),
                               [counted = std::move(counted), task = std::move(task)] { task(); });
}

void DrainModuleTasks() {
  while (g_hostCalls.load() > 0) std::this_thread::yield();
  for (int turn = 0; turn < kDrainTurns && g_queuedTasks.load() > 0; ++turn) {
    DispatchQueue::DrainMainQueue();  // the queue's own tasks, when it is not bound to the loop
    win::RunLoop::Get().RunUntilIdle();
  }
}

}  // namespace tarvel

#include "view/DispatchQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(DispatchQueue, TasksFromSeveralThreadsRunInOrderPerThreadOnTheDrainingThread) {
  constexpr int kThreads = 4;
  constexpr int kTasksEach = 500;
  std::atomic<int> wakeups = 0;
  DispatchQueue::SetMainQueueWakeup([&] { ++wakeups; });

  const std::thread::id drainer = std::this_thread::get_id();
  std::map<int, std::vector<int>> ranByThread;  // touched only by the tasks, on the draining thread
  int ranElsewhere = 0;
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&, t] {
      for (int i = 0; i < kTasksEach; ++i) {
        DispatchQueue::DispatchAsync(DispatchQueue::DispatchGetMainQueue(), [&, t, i] {
          if (std::this_thread::get_id() != drainer) ++ranElsewhere;
          ranByThread[t].push_back(i);
        });
      }
    });
  }
  std::size_t ran = 0;
  // Drain while the posters are still at work, then once more after they are done.
  while (ran < kThreads * kTasksEach) {
    ran += DispatchQueue::DrainMainQueue();
    if (ran < kThreads * kTasksEach) std::this_thread::yield();
  }
  for (std::thread& poster : posters) poster.join();
  ran += DispatchQueue::DrainMainQueue();

  EXPECT_EQ(ran, static_cast<std::size_t>(kThreads * kTasksEach));
  EXPECT_EQ(ranElsewhere, 0);
  for (int t = 0; t < kThreads; ++t) {
    std::vector<int> expected(kTasksEach);
    for (int i = 0; i < kTasksEach; ++i) expected[static_cast<std::size_t>(i)] = i;
    EXPECT_EQ(ranByThread[t], expected) << "thread " << t;
  }
  EXPECT_EQ(wakeups.load(), kThreads * kTasksEach) << "one wake-up per post";
  DispatchQueue::SetMainQueueWakeup(nullptr);
}

TEST(DispatchQueue, NothingRunsBeforeTheDrain) {
  int ran = 0;
  DispatchQueue::DispatchAsync(nullptr, [&] { ++ran; });
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(DispatchQueue::DispatchGetMainQueue()->Pending(), 1u);
  EXPECT_EQ(DispatchQueue::DrainMainQueue(), 1u);
  EXPECT_EQ(ran, 1);
  DispatchQueue::DispatchAsync(nullptr, DispatchQueue::Task());  // an empty task is ignored
  EXPECT_EQ(DispatchQueue::DrainMainQueue(), 0u);
}

TEST(DispatchQueue, ATaskPostedByATaskWaitsForTheNextDrain) {
  std::vector<int> order;
  DispatchQueue::DispatchAsync(nullptr, [&] {
    order.push_back(1);
    DispatchQueue::DispatchAsync(nullptr, [&] { order.push_back(3); });
  });
  DispatchQueue::DispatchAsync(nullptr, [&] { order.push_back(2); });
  EXPECT_EQ(DispatchQueue::DrainMainQueue(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(DispatchQueue::DrainMainQueue(), 1u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(DispatchQueue, ATaskThatRunsANestedLoopLetsThatLoopRunTheTasksBehindIt) {
  std::vector<int> order;
  DispatchQueue::DispatchAsync(nullptr, [&] {
    order.push_back(1);
    DispatchQueue::DrainMainQueue();  // what a modal loop opened by the task does on each turn
    order.push_back(3);
  });
  DispatchQueue::DispatchAsync(nullptr, [&] { order.push_back(2); });
  DispatchQueue::DrainMainQueue();
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(DispatchQueue::DrainMainQueue(), 0u);
}

TEST(DispatchQueue, AFailingTaskDoesNotStopTheOthers) {
  int ran = 0;
  DispatchQueue::DispatchAsync(nullptr, [] { throw std::runtime_error("bad reply"); });
  DispatchQueue::DispatchAsync(nullptr, [&] { ++ran; });
  EXPECT_NO_THROW(DispatchQueue::DrainMainQueue());
  EXPECT_EQ(ran, 1);
}

}  // namespace

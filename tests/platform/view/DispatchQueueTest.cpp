/*
 * Checks the order and the counts with which the main queue runs its tasks. The tests post lambdas
 * through DispatchAsync with a null queue, which means the main one, and run them by calling
 * DrainMainQueue by hand. Its return value is the number of tasks run, and a drain that returns 0
 * shows that nothing was left over.
 */
#include "view/DispatchQueue.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace {

// The queue alone: its tasks wait for DrainMainQueue instead of joining a run loop.
class DispatchQueueTest : public ::testing::Test {
 protected:
  // Without a sink no run loop takes the tasks, so they stay pending until a test drains them.
  void SetUp() override { DispatchQueue::SetMainQueueSink(nullptr); }
};

TEST_F(DispatchQueueTest, NothingRunsBeforeTheDrain) {
  int ran = 0;
  DispatchQueue::DispatchAsync(nullptr, [&] { ++ran; });
  EXPECT_EQ(ran, 0);
  EXPECT_EQ(DispatchQueue::DispatchGetMainQueue()->Pending(), 1u);
  EXPECT_EQ(DispatchQueue::DrainMainQueue(), 1u);
  EXPECT_EQ(ran, 1);
  DispatchQueue::DispatchAsync(nullptr, DispatchQueue::Task());  // an empty task is ignored
  EXPECT_EQ(DispatchQueue::DrainMainQueue(), 0u);
}

TEST_F(DispatchQueueTest, ATaskPostedByATaskWaitsForTheNextDrain) {
  std::vector<int> order;
  DispatchQueue::DispatchAsync(nullptr, [&] {
    order.push_back(1);
    DispatchQueue::DispatchAsync(nullptr, [&] { order.push_back(3); });
  });
  DispatchQueue::DispatchAsync(nullptr, [&] { order.push_back(2); });
  // Only the two tasks present at the start count; the one posted meanwhile is left, so a task
  // that reposts itself cannot keep a drain going forever.
  EXPECT_EQ(DispatchQueue::DrainMainQueue(), 2u);
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(DispatchQueue::DrainMainQueue(), 1u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST_F(DispatchQueueTest, ATaskThatRunsANestedLoopLetsThatLoopRunTheTasksBehindIt) {
  std::vector<int> order;
  DispatchQueue::DispatchAsync(nullptr, [&] {
    order.push_back(1);
    DispatchQueue::DrainMainQueue();  // what a modal loop opened by the task does on each turn
    order.push_back(3);
  });
  DispatchQueue::DispatchAsync(nullptr, [&] { order.push_back(2); });
  DispatchQueue::DrainMainQueue();
  // The inner drain takes task 2 while task 1 is still running, so 2 lands between 1 and 3.
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(DispatchQueue::DrainMainQueue(), 0u);
}

TEST_F(DispatchQueueTest, AFailingTaskDoesNotStopTheOthers) {
  int ran = 0;
  DispatchQueue::DispatchAsync(nullptr, [] { throw std::runtime_error("bad reply"); });
  DispatchQueue::DispatchAsync(nullptr, [&] { ++ran; });
  EXPECT_NO_THROW(DispatchQueue::DrainMainQueue());
  EXPECT_EQ(ran, 1);
}

}  // namespace

// Posting from other threads: one first-in-first-out order for messages, tasks and the main dispatch
// queue, wake-ups, and posts to windows that go meanwhile.

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <thread>
#include <vector>

#include "../win/TestWindow.h"
#include "view/DispatchQueue.h"
#include "view/MainQueueBinding.h"

using namespace wintest;
namespace Msg = win::Msg;

namespace {

std::vector<int> Iota(int count) {
  std::vector<int> values(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) values[static_cast<std::size_t>(i)] = i;
  return values;
}

// As Win32 keeps one posted queue per thread: a dispatch-queue task, a message and a run-loop task
// posted by one thread run in the order it posted them.
TEST(CrossThreadOrder, WhatAThreadPostsRunsInItsPostingOrderWhateverItsKind) {
  view::BindMainQueueToRunLoop();
  win::RunLoop::Get().UseRealClock();
  constexpr int kThreads = 3, kRounds = 100, kKinds = 3;
  std::vector<std::vector<int>> seen(kThreads);  // touched on the window thread only
  int total = 0;
  auto record = [&](int thread, int n) {
    seen[static_cast<std::size_t>(thread)].push_back(n);
    if (++total == kThreads * kRounds * kKinds) win::RunLoop::Get().Quit(0);
  };
  TestWindow window;
  window.onMessage = [&](TestWindow&, const win::Message& m, win::Result& r) {
    if (m.id != Msg::User + 1) return false;
    record(static_cast<int>(m.wParam), static_cast<int>(m.lParam));
    return win::Handled(r, 0);
  };
  const win::WindowHandle handle = CreateTopLevel(window, R(0, 0, 10, 10));
  std::vector<std::thread> posters;
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&record, handle, t] {
      for (int round = 0; round < kRounds; ++round) {
        const int n = round * kKinds;
        DispatchQueue::DispatchAsync(DispatchQueue::DispatchGetMainQueue(),
                                     [&record, t, n] { record(t, n); });
        EXPECT_TRUE(win::PostMessage(handle, Msg::User + 1, static_cast<win::WParam>(t), n + 1));
        win::RunLoop::Get().PostTask([&record, t, n] { record(t, n + 2); });
      }
    });
  }
  win::RunLoop::Get().Run();  // the posts wake it; it ends with the last one
  for (std::thread& poster : posters) poster.join();
  for (int t = 0; t < kThreads; ++t)
    EXPECT_EQ(seen[static_cast<std::size_t>(t)], Iota(kRounds * kKinds)) << t;
}

TEST(CrossThreadOrder, PostsFromOtherThreadsAreDeliveredInOrderPerThreadAndWakeTheLoop) {
  win::RunLoop::Get().UseRealClock();
  TestWindow window;
  constexpr int kThreads = 4, kPerThread = 200;
  std::atomic<int> received{0};
  std::vector<std::vector<int>> order(kThreads);
  window.onMessage = [&](TestWindow&, const win::Message& m, win::Result& r) {
    if (m.id != Msg::User + 1) return false;
    order[m.wParam].push_back(static_cast<int>(m.lParam));
    if (++received == kThreads * kPerThread) win::RunLoop::Get().Quit(0);
    return win::Handled(r, 0);
  };
  win::WindowHandle handle = CreateTopLevel(window, R(0, 0, 10, 10));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([=] {
      for (int i = 0; i < kPerThread; ++i)
        win::PostMessage(handle, Msg::User + 1, static_cast<win::WParam>(t), i);
    });
  }
  // Run blocks until the last message: the posts themselves must wake it.
  win::RunLoop::Get().Run();
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(order[static_cast<std::size_t>(t)], Iota(kPerThread));
}

// A reply thread posting to a window that the window thread destroys meanwhile: every post is either
// refused (the poster keeps the payload) or accepted and then delivered or released on the window
// thread; no payload is lost or released twice.
TEST(CrossThreadOrder, PayloadsPostedToAWindowThatGoesAreEachReleasedOnce) {
  win::RunLoop::Get().UseRealClock();
  constexpr int kPosts = 2000;
  auto window = std::make_unique<TestWindow>();
  std::atomic<int> delivered{0}, released{0}, refused{0};
  window->onMessage = [&](TestWindow& w, const win::Message& m, win::Result& r) {
    if (m.id != Msg::User + 2) return false;
    delete m.PointerAs<int>();
    if (++delivered == 50) w.DestroyWindow();
    return win::Handled(r, 0);
  };
  const win::WindowHandle handle = CreateTopLevel(*window, R(0, 0, 10, 10));
  std::atomic<bool> done{false};
  std::thread poster([&] {
    for (int i = 0; i < kPosts; ++i) {
      int* payload = new int(i);
      const bool accepted = win::PostMessage(handle, Msg::User + 2, 0, reinterpret_cast<win::LParam>(payload),
                                             [&released](const win::Message& m) {
                                               delete m.PointerAs<int>();
                                               ++released;
                                             });
      if (!accepted) {
        delete payload;
        ++refused;
      }
    }
    done = true;
    win::RunLoop::Get().WakeUp();
  });
  win::RunLoop::Get().RunUntil([&] { return done.load() && delivered + released + refused == kPosts; });
  poster.join();
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(delivered + released + refused, kPosts);
  EXPECT_EQ(delivered.load(), 50);
}

// The main queue alone, unbound: tasks wait for the drain and each post calls the wake-up hook.
TEST(CrossThreadOrder, MainQueueTasksFromSeveralThreadsRunInOrderPerThreadOnTheDrainingThread) {
  DispatchQueue::SetMainQueueSink(nullptr);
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
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(ranByThread[t], Iota(kTasksEach)) << "thread " << t;
  EXPECT_EQ(wakeups.load(), kThreads * kTasksEach) << "one wake-up per post";
  DispatchQueue::SetMainQueueWakeup(nullptr);
}

}  // namespace

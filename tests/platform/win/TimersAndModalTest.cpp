#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "TestWindow.h"

using namespace wintest;
namespace Msg = win::Msg;

namespace {

struct Tick {
  int id;
  win::Millis at;
  friend bool operator==(const Tick&, const Tick&) = default;
};

void PrintTo(const Tick& t, std::ostream* os) { *os << "{" << t.id << " @" << t.at << "}"; }

class TimerWindow : public TestWindow {
 public:
  std::vector<Tick> ticks;
  std::function<void(int id)> onTick;

  TimerWindow() {
    onMessage = [this](TestWindow&, const win::Message& m, win::Result& r) {
      if (m.id != Msg::Timer) return false;
      ticks.push_back(Tick{m.TimerId(), win::RunLoop::Get().Now()});
      if (onTick) onTick(m.TimerId());
      return win::Handled(r, 0);
    };
  }
};

TEST(Timers, FireInOrderOfDueTimeOnTheVirtualClock) {
  UseVirtualTime();
  TimerWindow window;
  CreateTopLevel(window, R(0, 0, 10, 10));
  window.SetTimer(1, 30);
  window.SetTimer(2, 50);
  win::RunLoop::Get().AdvanceBy(29);
  EXPECT_TRUE(window.ticks.empty());
  win::RunLoop::Get().AdvanceBy(121);
  // At 150 both are due; timer 2 was re-armed (at 100) before timer 1 (at 120).
  const std::vector<Tick> expected = {{1, 30},  {2, 50},  {1, 60},  {1, 90},
                                      {2, 100}, {1, 120}, {2, 150}, {1, 150}};
  EXPECT_EQ(window.ticks, expected);
  EXPECT_EQ(win::RunLoop::Get().Now(), 150);
}

TEST(Timers, ReArmingFromTheHandlerAndKilling) {
  UseVirtualTime();
  TimerWindow window;
  CreateTopLevel(window, R(0, 0, 10, 10));
  // As an animation: each tick re-arms the timer with the next frame's delay.
  const int delays[] = {100, 40, 70};
  int frame = 0;
  window.onTick = [&](int id) {
    if (id != 1) return;
    frame = (frame + 1) % 3;
    window.SetTimer(1, delays[frame]);
  };
  window.SetTimer(1, delays[0]);
  // A one-shot: killed by its own first tick.
  window.SetTimer(2, 10000);
  auto tickOnce = window.onTick;
  window.onTick = [&](int id) {
    if (id == 2) window.KillTimer(2);
    tickOnce(id);
  };
  win::RunLoop::Get().AdvanceBy(25000);
  ASSERT_GE(window.ticks.size(), 4u);
  EXPECT_EQ(window.ticks[0], (Tick{1, 100}));
  EXPECT_EQ(window.ticks[1], (Tick{1, 140}));
  EXPECT_EQ(window.ticks[2], (Tick{1, 210}));
  EXPECT_EQ(window.ticks[3], (Tick{1, 310}));
  int fired2 = 0;
  for (const Tick& t : window.ticks) {
    if (t.id == 2) {
      ++fired2;
      EXPECT_EQ(t.at, 10000);
    }
  }
  EXPECT_EQ(fired2, 1);
  EXPECT_FALSE(window.KillTimer(2));

  // Setting an existing id again restarts it from now.
  window.ticks.clear();
  window.onTick = nullptr;
  window.KillTimer(1);
  window.SetTimer(3, 1000);
  win::RunLoop::Get().AdvanceBy(600);
  window.SetTimer(3, 1000);
  win::RunLoop::Get().AdvanceBy(600);
  EXPECT_TRUE(window.ticks.empty());
  win::RunLoop::Get().AdvanceBy(400);
  EXPECT_EQ(window.ticks, (std::vector<Tick>{{3, 26600}}));
}

TEST(Timers, GoWithTheirWindow) {
  UseVirtualTime();
  auto window = std::make_unique<TimerWindow>();
  win::WindowHandle handle = CreateTopLevel(*window, R(0, 0, 10, 10));
  window->SetTimer(1, 10);
  window.reset();
  win::RunLoop::Get().AdvanceBy(100);  // nothing left to fire at a freed object
  EXPECT_FALSE(win::KillTimer(handle, 1));
}

// A 10 ms timer whose handler takes 12 ms is due again on every turn: the window still paints each frame
// it invalidates, because painting comes before timers (real clock).
TEST(Timers, ASlowTimerDoesNotStarvePainting) {
  win::RunLoop::Get().UseRealClock();
  TestWindow window;
  std::vector<char> events;  // 't' tick, 'p' paint
  window.onMessage = [&](TestWindow& w, const win::Message& m, win::Result& r) {
    if (m.id == Msg::Paint) {
      events.push_back('p');
      return FillOnPaint(w, m, r, gfx::Colour::FromGdi(0xFFFFFF));
    }
    if (m.id != Msg::Timer) return false;
    events.push_back('t');
    std::this_thread::sleep_for(std::chrono::milliseconds(12));
    w.Invalidate(false);
    if (std::count(events.begin(), events.end(), 't') == 6) win::RunLoop::Get().Quit(0);
    return win::Handled(r, 0);
  };
  CreateTopLevel(window, R(0, 0, 40, 40));
  window.SetTimer(1, 10);
  win::RunLoop::Get().Run();
  // After each tick but the last, its frame is painted before the next tick.
  std::string sequence(events.begin(), events.end());
  sequence = sequence.substr(sequence.find('t'));
  EXPECT_EQ(sequence, "tptptptptpt");
}

TEST(Modal, NestedLoopsServeTimersPostsAndTasksAndReturnTheirResults) {
  UseVirtualTime();
  TestWindow owner;
  CreateTopLevel(owner, R(0, 0, 800, 600));
  TestDialog outer, inner;
  std::vector<std::string> events;
  int innerResult = 0;

  inner.onMessage = [&](TestDialog& self, const win::Message& m, win::Result& r) {
    if (m.id == Msg::InitDialog) {
      self.SetTimer(9, 250);
      return win::Handled(r, 1);
    }
    if (m.id == Msg::Timer) {
      events.push_back("inner timer at " + std::to_string(win::RunLoop::Get().Now()));
      self.EndDialog(7);
      return win::Handled(r, 0);
    }
    return false;
  };
  outer.onMessage = [&](TestDialog& self, const win::Message& m, win::Result& r) {
    if (m.id == Msg::InitDialog) {
      self.SetTimer(1, 100);
      return win::Handled(r, 1);
    }
    if (m.id == Msg::Timer) {
      events.push_back("outer timer at " + std::to_string(win::RunLoop::Get().Now()));
      self.KillTimer(1);
      innerResult = inner.RunModal(self);  // a second modal loop inside the first
      events.push_back("inner returned " + std::to_string(innerResult));
      return win::Handled(r, 0);
    }
    if (m.id == Msg::User + 5) {
      events.push_back("posted");
      return win::Handled(r, 0);
    }
    return false;
  };

  // The test's steps run as idle tasks of whichever loop is innermost.
  auto& loop = win::RunLoop::Get();
  loop.PostIdleTask([&] {
    EXPECT_TRUE(outer.IsWindowVisible());
    EXPECT_FALSE(owner.IsWindowEnabled());  // the owner takes no input while the dialog runs
    EXPECT_EQ(loop.NestingDepth(), 1);
    outer.PostMessage(Msg::User + 5);
    loop.PostTask([&] { events.push_back("task"); });
    loop.AdvanceBy(400);  // outer timer at 100, inner dialog opens, its timer at 350 ends it
    events.push_back("after advance");
    outer.EndDialog(3);
  });
  const int result = outer.RunModal(owner);

  EXPECT_EQ(result, 3);
  EXPECT_EQ(innerResult, 7);
  const std::vector<std::string> expected = {
      "posted", "task", "outer timer at 100", "inner timer at 350", "inner returned 7", "after advance"};
  EXPECT_EQ(events, expected);
  EXPECT_TRUE(owner.IsWindowEnabled());
  EXPECT_FALSE(outer.IsWindow());
  EXPECT_EQ(loop.NestingDepth(), 0);
}

// The dialog object deleted by a timer of its owner while its loop runs: the loop ends without touching
// the object (the sanitizers watch) and RunModal returns what EndDialog gave, -1 without it.
TEST(Modal, ADialogDeletedWhileItsLoopRunsStillReturnsItsResult) {
  UseVirtualTime();
  for (const bool endedFirst : {true, false}) {
    TestWindow owner;
    CreateTopLevel(owner, R(0, 0, 400, 300));
    auto dialog = std::make_unique<TestDialog>();
    owner.onMessage = [&](TestWindow& w, const win::Message& m, win::Result& r) {
      if (m.id != Msg::Timer) return false;
      w.KillTimer(1);
      if (endedFirst) dialog->EndDialog(7);
      dialog.reset();
      return win::Handled(r, 0);
    };
    owner.SetTimer(1, 50);
    win::RunLoop::Get().PostIdleTask([] { win::RunLoop::Get().AdvanceBy(100); });
    TestDialog* running = dialog.get();
    EXPECT_EQ(running->RunModal(owner), endedFirst ? 7 : -1);
    EXPECT_EQ(dialog, nullptr);
    EXPECT_TRUE(owner.IsWindowEnabled());
    EXPECT_EQ(win::RunLoop::Get().NestingDepth(), 0);
  }
}

TEST(Modal, EndDialogDuringInitDialogNeverShowsIt) {
  UseVirtualTime();
  TestDialog dialog;
  dialog.onMessage = [](TestDialog& self, const win::Message& m, win::Result& r) {
    if (m.id != Msg::InitDialog) return false;
    self.EndDialog(0);
    return win::Handled(r, 1);
  };
  EXPECT_EQ(dialog.RunModal(nullptr), 0);
  EXPECT_EQ(dialog.Count(Msg::ShowWindow), 0);
}

TEST(Modal, ModelessDialogsHideOnEndDialogAndKeepTheResult) {
  UseVirtualTime();
  TestWindow owner;
  CreateTopLevel(owner, R(0, 0, 800, 600));
  TestDialog dialog;
  ASSERT_NE(dialog.CreateModeless(owner), nullptr);
  EXPECT_EQ(dialog.Count(Msg::InitDialog), 1);
  EXPECT_FALSE(dialog.IsWindowVisible());
  dialog.ShowWindow(true);
  dialog.SendMessage(Msg::Close);  // default processing: cancel
  EXPECT_FALSE(dialog.IsWindowVisible());
  EXPECT_TRUE(dialog.IsWindow());
  EXPECT_EQ(dialog.DialogResult(), 2);
}

// Work another thread feeds in goes through the one posted queue (there is no second queue that a
// modal loop might skip or serve out of order): a modal loop runs it in the order it was posted.
TEST(Modal, WorkPostedByAnotherThreadRunsInsideModalLoopsInItsOrder) {
  UseVirtualTime();
  auto& loop = win::RunLoop::Get();
  std::vector<int> ran;
  TestWindow target;
  target.onMessage = [&](TestWindow&, const win::Message& m, win::Result& r) {
    if (m.id != Msg::User) return false;
    ran.push_back(static_cast<int>(m.wParam));
    return win::Handled(r, 0);
  };
  const win::WindowHandle handle = CreateTopLevel(target, R(0, 0, 10, 10));
  TestDialog dialog;
  loop.PostIdleTask([&] {
    std::thread producer([&] {
      loop.PostTask([&] { ran.push_back(1); });
      win::PostMessage(handle, Msg::User, 2);
      loop.PostTask([&] { ran.push_back(3); });
    });
    producer.join();
    loop.PostIdleTask([&] { dialog.EndDialog(0); });
  });
  dialog.RunModal(nullptr);
  EXPECT_EQ(ran, (std::vector<int>{1, 2, 3}));
}

}  // namespace

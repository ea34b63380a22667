// Windows belong to the window thread: a window call from another thread is a checked error, never a
// silent race.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>

#include "../win/TestWindow.h"
#include "win/detail/ThreadAffinity.h"

using namespace wintest;
namespace Msg = win::Msg;

namespace {

struct WrongThreadCall {
  const char* name;  // as the report names it
  std::function<void(TestWindow&)> call;
};

const WrongThreadCall kCalls[] = {
    {"SendMessage", [](TestWindow& w) { win::SendMessage(w, Msg::User); }},
    {"InvalidateRect", [](TestWindow& w) { win::InvalidateRect(w, std::nullopt); }},
    {"UpdateWindow", [](TestWindow& w) { win::UpdateWindow(w); }},
    {"SetTimer", [](TestWindow& w) { win::SetTimer(w, 1, 100); }},
    {"KillTimer", [](TestWindow& w) { win::KillTimer(w, 1); }},
    {"ShowWindow", [](TestWindow& w) { win::ShowWindow(w, false); }},
    {"MoveWindow", [](TestWindow& w) { win::MoveWindow(w, R(0, 0, 5, 5)); }},
    {"SetWindowText", [](TestWindow& w) { win::SetWindowText(w, u"text"); }},
    {"DestroyWindow", [](TestWindow& w) { win::DestroyWindow(w); }},
    {"CreateWindow",
     [](TestWindow& w) {
       TestWindow child;
       CreateChild(child, w, R(0, 0, 5, 5), 1);
     }},
    {"a window function", [](TestWindow& w) { win::GetWindowRect(w); }},
    {"RunLoop::RunUntilIdle", [](TestWindow&) { win::RunLoop::Get().RunUntilIdle(); }},
};

void OnOtherThread(const std::function<void()>& call) { std::thread(call).join(); }

TEST(ThreadAffinity, WindowCallsFromAnotherThreadAreReportedAndStopped) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  UseVirtualTime();
  TestWindow window;
  CreateTopLevel(window, R(0, 0, 50, 50));
  for (const WrongThreadCall& c : kCalls) {
    const std::string report = std::string("win::") + c.name + " called on thread";
    if constexpr (win::detail::kWrongThreadStops) {
      EXPECT_DEATH(OnOtherThread([&] { c.call(window); }), report) << c.name;
    } else {
      testing::internal::CaptureStderr();
      OnOtherThread([&] { c.call(window); });
      EXPECT_NE(testing::internal::GetCapturedStderr().find(report), std::string::npos) << c.name;
    }
  }
  // Refused, not run: the window is as it was.
  EXPECT_TRUE(window.IsWindow());
  EXPECT_EQ(window.Count(Msg::User), 0);
  EXPECT_EQ(window.GetWindowRect(), R(0, 0, 50, 50));
}

// A call that cannot be refused ends the process in every build, optimised ones too: a window object
// deleted on a worker would otherwise leave its window behind, answering IsWindow and dispatching into
// the freed object.
struct ReleaseCall {
  const char* name;
  std::function<void()> call;
};

TEST(ThreadAffinity, ReleasesThatCannotBeRefusedEndTheProcessInEveryBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  UseVirtualTime();
  auto* window = new TestWindow;
  CreateTopLevel(*window, R(0, 0, 50, 50));
  auto* dialog = new TestDialog;
  dialog->CreateModeless(*window);
  const ReleaseCall kReleases[] = {
      {"~Window", [&] { delete window; }},
      {"~Window", [&] { delete dialog; }},
  };
  for (const ReleaseCall& c : kReleases) {
    EXPECT_DEATH(OnOtherThread(c.call),
                 std::string("win::") + c.name + " called on thread .*cannot be refused")
        << c.name;
  }
  delete dialog;  // on the window thread: fine
  delete window;
}

// What other threads may do: post messages and tasks, wake the loop.
TEST(ThreadAffinity, PostingFromAnotherThreadIsAllowed) {
  UseVirtualTime();
  TestWindow window;
  const win::WindowHandle handle = CreateTopLevel(window, R(0, 0, 50, 50));
  bool ran = false;
  OnOtherThread([&] {
    EXPECT_TRUE(win::PostMessage(handle, Msg::User));
    win::RunLoop::Get().PostTask([&] { ran = true; });
    win::RunLoop::Get().WakeUp();
  });
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(window.Count(Msg::User), 1);
  EXPECT_TRUE(ran);
}

}  // namespace

// Windows belong to the window thread. Every public call of the window system is in one of three kinds
// (docs/window-system.md, Threads): safe from any thread; checked (a call from another thread is
// reported, and stopped or refused); or a release that cannot be refused and ends the process in every
// build. The tables below hold every public call of win/ (the members of Dialog that only read the
// object, such as DialogResult, are not window-system calls and are left out).

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <thread>

#include "../win/TestWindow.h"
#include "view/DispatchQueue.h"
#include "view/MainQueueBinding.h"
#include "win/Clipboard.h"
#include "win/detail/ThreadAffinity.h"

using namespace wintest;
namespace Msg = win::Msg;

namespace {

// A shown top-level window with a child, and a modeless dialog: what the calls act on.
struct Scene {
  // Members are destroyed in reverse order: the dialog and the child go before the window they
  // were created under.
  TestWindow window, child;
  TestDialog dialog;
  // Has to be built on the test's own thread, because creating windows is itself a checked call.
  // The child's id 7 is the one the GetDlgItem and FindDescendant rows ask for, and the 50 by 50
  // rectangle is compared again after a refused call.
  Scene() {
    UseVirtualTime();
    CreateTopLevel(window, R(0, 0, 50, 50));
    CreateChild(child, window, R(5, 5, 10, 10), 7);
    dialog.CreateModeless(window);
  }
};

// One row of a table: the name expected in the report and the call that should cause it. Rows are
// addressed by index, which is also the test parameter.
struct Call {
  const char* report;  // the name the report gives ("a window function" for the window table's look-ups)
  std::function<void(Scene&)> call;
};

// Joins before it returns, so the caller's thread stands still while the call runs. That is why
// the calls may capture locals by reference and touch the scene without a lock, and why their
// results can be read straight afterwards.
void OnOtherThread(const std::function<void()>& call) { std::thread(call).join(); }

constexpr const char* kLookUp = "a window function";

// Checked: reported, then stopped (debug and sanitizer builds) or refused.
const Call kChecked[] = {
    // win/Window.h, the members of Window.
    {"CreateWindow",
     [](Scene& s) {
       // The window object lives and dies on the worker. Where the creation is refused it has no
       // window, so its destructor has nothing to release; with one, ~Window would end the process
       // as in kReleases.
       TestWindow w;
       CreateChild(w, s.window, R(0, 0, 5, 5), 1);
     }},
    {"DestroyWindow", [](Scene& s) { s.child.DestroyWindow(); }},
    {kLookUp, [](Scene& s) { s.window.IsWindow(); }},
    {"ShowWindow", [](Scene& s) { s.window.ShowWindow(false); }},
    {"MoveWindow", [](Scene& s) { s.window.MoveWindow(R(0, 0, 5, 5)); }},
    {kLookUp, [](Scene& s) { s.window.EnableWindow(false); }},
    {kLookUp, [](Scene& s) { s.window.IsWindowVisible(); }},
    {kLookUp, [](Scene& s) { s.window.IsWindowEnabled(); }},
    {kLookUp, [](Scene& s) { s.window.GetClientRect(); }},
    {kLookUp, [](Scene& s) { s.window.GetWindowRect(); }},
    {"InvalidateRect", [](Scene& s) { s.window.Invalidate(); }},
    {"InvalidateRect", [](Scene& s) { s.window.InvalidateRect(R(0, 0, 5, 5)); }},
    {"UpdateWindow", [](Scene& s) { s.window.UpdateWindow(); }},
    {"SetTimer", [](Scene& s) { s.window.SetTimer(1, 100); }},
    {"KillTimer", [](Scene& s) { s.window.KillTimer(1); }},
    {"SendMessage", [](Scene& s) { s.window.SendMessage(Msg::User); }},
    {kLookUp, [](Scene& s) { s.window.GetDlgItem(7); }},
    {kLookUp, [](Scene& s) { s.child.GetParent(); }},
    {"SetWindowText", [](Scene& s) { s.window.SetWindowText(u"text"); }},
    {kLookUp, [](Scene& s) { s.window.GetWindowText(); }},
    {kLookUp, [](Scene& s) { s.window.SetBackgroundColour(gfx::Colour::FromGdi(0)); }},
    {kLookUp, [](Scene& s) { s.window.SetOpaque(true); }},
    {kLookUp, [](Scene& s) { win::PaintScope paint(s.window); }},
    // win/Window.h, the functions on handles.
    {kLookUp, [](Scene& s) { win::IsWindow(s.window); }},
    {kLookUp, [](Scene& s) { win::FromHandle(s.window); }},
    {"DestroyWindow", [](Scene& s) { win::DestroyWindow(s.child); }},
    {kLookUp, [](Scene& s) { win::GetParent(s.child); }},
    {kLookUp, [](Scene& s) { win::GetOwner(s.dialog); }},
    {kLookUp, [](Scene& s) { win::IsChild(s.window, s.child); }},
    {kLookUp, [](Scene& s) { win::GetAncestorRoot(s.child); }},
    {kLookUp, [](Scene& s) { win::GetDlgItem(s.window, 7); }},
    {kLookUp, [](Scene& s) { win::FindDescendant(s.window, 7); }},
    {kLookUp, [](Scene& s) { win::GetDlgCtrlID(s.child); }},
    {"GetTopLevelWindows", [](Scene&) { win::GetTopLevelWindows(); }},
    {kLookUp, [](Scene& s) { win::GetChildWindows(s.window); }},
    {kLookUp, [](Scene& s) { win::GetStyle(s.window); }},
    {kLookUp, [](Scene& s) { win::GetExStyle(s.window); }},
    {"ShowWindow", [](Scene& s) { win::ShowWindow(s.window, false); }},
    {kLookUp, [](Scene& s) { win::IsWindowVisible(s.window); }},
    {kLookUp, [](Scene& s) { win::EnableWindow(s.window, false); }},
    {kLookUp, [](Scene& s) { win::IsWindowEnabled(s.window); }},
    {"MoveWindow", [](Scene& s) { win::MoveWindow(s.window, R(0, 0, 5, 5)); }},
    {kLookUp, [](Scene& s) { win::SetZOrder(s.child, win::ZOrder::Bottom); }},
    {kLookUp, [](Scene& s) { win::SetZOrderAfter(s.dialog, s.window); }},
    {kLookUp, [](Scene& s) { win::GetClientRect(s.window); }},
    {kLookUp, [](Scene& s) { win::GetWindowRect(s.window); }},
    {kLookUp, [](Scene& s) { win::GetWindowRelativeRect(s.child); }},
    {kLookUp,
     [](Scene& s) {
       win::ClientToScreen(s.child, {1, 1});
     }},
    {kLookUp,
     [](Scene& s) {
       win::ScreenToClient(s.child, {1, 1});
     }},
    {"SetWindowText", [](Scene& s) { win::SetWindowText(s.window, u"text"); }},
    {kLookUp, [](Scene& s) { win::GetWindowText(s.window); }},
    {kLookUp,
     [](Scene& s) {
       win::SetWindowRegion(s.window, win::Region{R(0, 0, 5, 5), 2, 2});
     }},
    {kLookUp, [](Scene& s) { win::GetWindowRegion(s.window); }},
    {"SendMessage", [](Scene& s) { win::SendMessage(s.window, Msg::User); }},
    {kLookUp, [](Scene& s) { win::NotifyParentCommand(s.child, win::Code::Clicked); }},
    {kLookUp,
     [](Scene& s) {
       // An unfilled header will do: the row is about the thread check, and a refused call
       // delivers no notification.
       win::NotifyHeader header;
       win::SendNotify(s.child, header);
     }},
    {kLookUp,
     [](Scene& s) {
       win::ControlColours colours;
       win::RequestControlColours(s.child, Msg::CtlColorStatic, colours);
     }},
    {"InvalidateRect", [](Scene& s) { win::InvalidateRect(s.window, std::nullopt); }},
    {"ValidateRect", [](Scene& s) { win::ValidateRect(s.window, std::nullopt); }},
    {"UpdateWindow", [](Scene& s) { win::UpdateWindow(s.window); }},
    {kLookUp, [](Scene& s) { win::GetUpdateRect(s.window); }},
    {kLookUp, [](Scene& s) { win::GetBackingSurface(s.window); }},
    {"SetTimer", [](Scene& s) { win::SetTimer(s.window, 1, 100); }},
    {"KillTimer", [](Scene& s) { win::KillTimer(s.window, 1); }},
    {"SetCapture", [](Scene& s) { win::SetCapture(s.window); }},
    {"ReleaseCapture", [](Scene&) { win::ReleaseCapture(); }},
    {"GetCapture", [](Scene&) { win::GetCapture(); }},
    {"TrackMouseEvent", [](Scene& s) { win::TrackMouseEvent(s.window, win::Track::Leave); }},
    {"GetCursorPos", [](Scene&) { win::GetCursorPos(); }},
    {"SetCursor", [](Scene&) { win::SetCursor(win::Cursor::Hand); }},
    {"GetCursor", [](Scene&) { win::GetCursor(); }},
    {"SetFocus", [](Scene& s) { win::SetFocus(s.window); }},
    {"GetFocus", [](Scene&) { win::GetFocus(); }},
    {kLookUp, [](Scene& s) { win::WatchWindow(s.dialog, s.window); }},
    {kLookUp, [](Scene& s) { win::UnwatchWindow(s.dialog, s.window); }},
    {kLookUp, [](Scene& s) { win::CenterWindow(s.dialog, s.window); }},
    // win/Screen.h.
    {"Screen::SetSize",
     [](Scene&) {
       win::Screen::Get().SetSize({100, 100});
     }},
    {"Screen::GetSize", [](Scene&) { win::Screen::Get().GetSize(); }},
    {"Screen::SetDesktopColour",
     [](Scene&) { win::Screen::Get().SetDesktopColour(gfx::Colour::FromGdi(0)); }},
    {"Screen::SetBackend", [](Scene&) { win::Screen::Get().SetBackend(nullptr); }},
    {"Screen::GetBackend", [](Scene&) { win::Screen::Get().GetBackend(); }},
    {"Screen::Compose", [](Scene&) { win::Screen::Get().Compose(); }},
    {"Screen::Redraw", [](Scene&) { win::Screen::Get().Redraw(); }},
    {"Screen::Surface", [](Scene&) { win::Screen::Get().Surface(); }},
    {"Screen::WriteScreenshot", [](Scene&) { win::Screen::Get().WriteScreenshot("never.png"); }},
    {"Screen::CaptureWindow",
     [](Scene& s) { win::Screen::Get().WriteWindowScreenshot(s.window, "never.png"); }},
    {"Screen::CaptureWindow", [](Scene& s) { win::Screen::Get().CaptureWindow(s.window); }},
    {"Screen::PixelAt",
     [](Scene&) {
       win::Screen::Get().PixelAt({1, 1});
     }},
    {"Screen::MouseMove",
     [](Scene&) {
       win::Screen::Get().MouseMove({1, 1});
     }},
    {"Screen::MouseDown",
     [](Scene&) {
       win::Screen::Get().MouseDown({1, 1});
     }},
    {"Screen::MouseUp",
     [](Scene&) {
       win::Screen::Get().MouseUp({1, 1});
     }},
    {"Screen::MouseWheel",
     [](Scene&) {
       win::Screen::Get().MouseWheel({1, 1}, win::kWheelDelta);
     }},
    {"Screen::MouseLeftScreen", [](Scene&) { win::Screen::Get().MouseLeftScreen(); }},
    {"Screen::Key",
     [](Scene&) {
       win::Screen::Get().Key(win::KeyEvent{win::Key::Escape, 0, true, {}});
     }},
    {"Screen::WindowFromPoint",
     [](Scene&) {
       win::Screen::Get().WindowFromPoint({1, 1});
     }},
    // win/RunLoop.h.
    {"RunLoop::UseVirtualClock", [](Scene&) { win::RunLoop::Get().UseVirtualClock(); }},
    {"RunLoop::UseRealClock", [](Scene&) { win::RunLoop::Get().UseRealClock(); }},
    {"RunLoop::RunUntil", [](Scene&) { win::RunLoop::Get().Run(); }},
    {"RunLoop::RunUntil", [](Scene&) { win::RunLoop::Get().RunUntil([] { return true; }); }},
    {"RunLoop::RunUntilIdle", [](Scene&) { win::RunLoop::Get().RunUntilIdle(); }},
    {"RunLoop::AdvanceBy", [](Scene&) { win::RunLoop::Get().AdvanceBy(10); }},
    {"RunLoop::NestingDepth", [](Scene&) { win::RunLoop::Get().NestingDepth(); }},
    {"RunLoop::WatchDescriptor", [](Scene&) { win::RunLoop::Get().WatchDescriptor(0, [] {}); }},
    {"RunLoop::CallAfter", [](Scene&) { win::RunLoop::Get().CallAfter(10, [] {}); }},
    // win/Clipboard.h.
    {"OpenClipboard", [](Scene& s) { win::OpenClipboard(s.window); }},
    {"CloseClipboard", [](Scene&) { win::CloseClipboard(); }},
    {"EmptyClipboard", [](Scene&) { win::EmptyClipboard(); }},
    {"SetClipboardText", [](Scene&) { win::SetClipboardText(u"text"); }},
    {"FailNextClipboardCall",
     [](Scene&) { win::FailNextClipboardCall(win::ClipboardStep::Open, win::ClipboardError::OutOfMemory); }},
    // win/Dialog.h.
    {"Dialog::RunModal",
     [](Scene&) {
       // Nothing here would end the dialog, so the row relies on RunModal being refused before it
       // starts a loop. The dialog then has no window when the worker destroys it.
       TestDialog d;
       d.RunModal(nullptr);
     }},
    {"Dialog::CreateModeless",
     [](Scene&) {
       // As with CreateWindow above, the refusal leaves the object without a window, and its
       // destructor on the worker passes quietly.
       TestDialog d;
       d.CreateModeless(nullptr);
     }},
    {kLookUp, [](Scene& s) { s.dialog.EndDialog(1); }},
    {kLookUp, [](Scene& s) { win::Dialog::TranslateKey(s.dialog, win::Key::Escape, 0); }},
};

// Releases: refusing them would leave the window system calling into freed memory, so they end the
// process in every build, optimised ones too (a window object deleted on a worker would otherwise leave
// its window behind, answering IsWindow and dispatching into the freed object).
const Call kReleases[] = {
    {"~Window", [](Scene&) { delete new TestWindow; }},  // no window yet: nothing to release
    {"~Window",
     [](Scene& s) {
       // Unlike the rows of kChecked, these rows choose the thread themselves. The window is
       // created on the thread that runs the row, which makes it that thread's window, and only
       // the delete moves to the worker.
       auto* w = new TestWindow;
       CreateChild(*w, s.window, R(0, 0, 5, 5), 1);
       OnOtherThread([w] { delete w; });
     }},
    {"~Window",
     [](Scene& s) {
       // A dialog is released through its Window base, so the report names ~Window here too.
       auto* d = new TestDialog;
       d->CreateModeless(s.window);
       OnOtherThread([d] { delete d; });
     }},
    {"Screen::SetKeyHook", [](Scene&) { OnOtherThread([] { win::Screen::Get().SetKeyHook(nullptr); }); }},
    {"RunLoop::CancelCallback", [](Scene&) { OnOtherThread([] { win::RunLoop::Get().CancelCallback(1); }); }},
    {"RunLoop::UnwatchDescriptor",
     [](Scene&) { OnOtherThread([] { win::RunLoop::Get().UnwatchDescriptor(0); }); }},
};

// For "SetTimer" this gives "win::SetTimer called on thread". It stops there, so the callers need
// not know what the report says next. The names in the tables hold no characters special to
// regular expressions, so the same string serves both the plain search and EXPECT_DEATH.
std::string Report(const char* name) { return std::string("win::") + name + " called on thread"; }

// Test names that say which call: "SetCursor_71", "Screen_SetSize_78", "a_window_function_12".
template <const auto& kTable>
std::string CallName(const testing::TestParamInfo<std::size_t>& info) {
  // GoogleTest accepts only letters, digits and underscores in these names. A run of other
  // characters becomes one underscore, and a leading run is dropped: "Screen::SetSize" becomes
  // "Screen_SetSize", and "~Window" in row 1 of kReleases ends as "Window_1".
  std::string name;
  for (const char* c = kTable[info.param].report; *c != 0; ++c) {
    // The cast matters because std::isalnum is undefined for negative values other than EOF, and
    // char may be signed.
    if (std::isalnum(static_cast<unsigned char>(*c))) {
      name += *c;
    } else if (!name.empty() && name.back() != '_') {
      name += '_';
    }
  }
  if (!name.empty() && name.back() != '_') name += '_';
  // The index keeps names unique, which GoogleTest requires: several rows share a report name,
  // such as "InvalidateRect" or kLookUp.
  return name + std::to_string(info.param);
}

// The parameter is an index into kChecked, so that the test body and CallName read the same row.
class CheckedCall : public testing::TestWithParam<std::size_t> {};

// The build decides at compile time which half is tested: either the wrong-thread call ends the
// process, or it returns after a report and must have changed nothing.
TEST_P(CheckedCall, FromAnotherThreadIsReportedAndStoppedOrRefused) {
  // In this style the death test's child starts the program afresh and runs the test up to the
  // EXPECT_DEATH statement, instead of going on from a fork. That suits statements that start
  // threads, and it means that the child builds a Scene of its own.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Scene scene;
  const Call& c = kChecked[GetParam()];
  if constexpr (win::detail::kWrongThreadStops) {
    // The call dies in the child process, whose error output is matched against the report; the
    // scene in this process is untouched.
    EXPECT_DEATH(OnOtherThread([&] { c.call(scene); }), Report(c.report));
  } else {
    // Capturing has to start before the call, and GetCapturedStderr both ends it and returns the
    // text.
    testing::internal::CaptureStderr();
    OnOtherThread([&] { c.call(scene); });
    EXPECT_NE(testing::internal::GetCapturedStderr().find(Report(c.report)), std::string::npos);
    // Refused, not run: the window is as it was.
    EXPECT_TRUE(scene.window.IsWindow());
    // These queries run on the test's own thread, where they are allowed. Each would show a row
    // that had run after all: this one DestroyWindow on the child, the next ShowWindow(false),
    // then SendMessage with Msg::User, and last MoveWindow, which would leave a 5 by 5 window.
    EXPECT_TRUE(scene.child.IsWindow());
    EXPECT_TRUE(scene.window.IsWindowVisible());
    EXPECT_EQ(scene.window.Count(Msg::User), 0);
    EXPECT_EQ(scene.window.GetWindowRect(), R(0, 0, 50, 50));
  }
}

// The range excludes its end, so it covers the indices 0 to size - 1 and a row added to the table
// gets its test without a change here. A row inserted in the middle shifts the numbers in the
// names after it.
INSTANTIATE_TEST_SUITE_P(EveryCall, CheckedCall, testing::Range<std::size_t>(0, std::size(kChecked)),
                         CallName<kChecked>);

// Here the index points into kReleases.
class ReleaseCall : public testing::TestWithParam<std::size_t> {};

// There is no branch on kWrongThreadStops as in CheckedCall: the process must end whichever way
// the build treats checked calls.
TEST_P(ReleaseCall, FromAnotherThreadEndsTheProcessInEveryBuild) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const Call& c = kReleases[GetParam()];
  // This goes by position, so the object without a window has to stay the first row of kReleases.
  if (GetParam() == 0) {  // an object without a window has nothing to release: any thread may delete it
    Scene scene;
    // Both the new and the delete of this row happen on the worker, and the test passes if the
    // process survives them.
    OnOtherThread([&] { c.call(scene); });
    return;
  }
  // The scene is built inside the statement, so only the child process has one. The row is called
  // directly because it starts its own thread for the release. The pattern asks for the report
  // and, after it, the words that set a release apart from a checked call.
  EXPECT_DEATH(
      {
        Scene scene;
        c.call(scene);
      },
      Report(c.report) + " .*cannot be refused");
}

INSTANTIATE_TEST_SUITE_P(EveryRelease, ReleaseCall, testing::Range<std::size_t>(0, std::size(kReleases)),
                         CallName<kReleases>);

// What other threads may do: post messages and tasks, wake and quit the loop, read the clock, the
// clipboard's text and their own last error, queue on the main dispatch queue.
TEST(ThreadAffinity, TheCallsSafeFromAnyThreadWorkFromAnother) {
  // Binds the main dispatch queue to the run loop, so that the task dispatched below runs inside
  // Run and in order with the loop's own tasks.
  view::BindMainQueueToRunLoop();
  Scene scene;
  // Taken on the window thread, so that the worker posts by handle and does not touch the Window
  // object.
  const win::WindowHandle handle = scene.window;
  // Opening, filling and closing the clipboard are checked calls and stay on this thread; the
  // worker just reads the text.
  ASSERT_TRUE(win::OpenClipboard(nullptr) && win::SetClipboardText(u"copied") && win::CloseClipboard());
  std::vector<std::string> ran;
  bool hadIdle = false;
  std::u16string text;
  // Starts at a value the clock should not give, so that the 0 expected below must come from
  // Now().
  win::Millis now = -1;
  // The worker is joined before Run starts, so what it posts is still queued when it ends. That
  // makes HasIdleTasks true inside it, and the tasks that fill ran later run on this thread alone.
  OnOtherThread([&] {
    EXPECT_TRUE(win::PostMessage(handle, Msg::User));
    win::RunLoop& loop = win::RunLoop::Get();
    loop.PostTask([&] { ran.push_back("task"); });
    DispatchQueue::DispatchAsync(DispatchQueue::DispatchGetMainQueue(), [&] { ran.push_back("dispatched"); });
    loop.PostIdleTask([&] { ran.push_back("idle"); });
    hadIdle = loop.HasIdleTasks();
    loop.WakeUp();
    now = loop.Now();
    EXPECT_TRUE(loop.IsVirtual());
    text = win::GetClipboardText();
    EXPECT_EQ(win::GetLastError(), 0u) << "its own last error, untouched";
    EXPECT_EQ(&win::Screen::Get(), &win::Screen::Get());
    // Quit is itself the last idle task. Idle tasks wait for the message and the ordinary tasks
    // and run in posting order, so "idle" is recorded before the loop ends with 3.
    loop.PostIdleTask([] { win::RunLoop::Get().Quit(3); });
  });
  EXPECT_EQ(win::RunLoop::Get().Run(), 3);
  EXPECT_EQ(scene.window.Count(Msg::User), 1);
  EXPECT_EQ(ran, (std::vector<std::string>{"task", "dispatched", "idle"}));
  EXPECT_TRUE(hadIdle);
  // The virtual clock starts at 0 and nothing had advanced it when the worker read it.
  EXPECT_EQ(now, 0);
  EXPECT_EQ(text, u"copied");
}

// Quit from a worker while the loop runs: the flag is shared (ThreadSanitizer saw the race when it was
// a plain bool), and the code comes with it.
TEST(ThreadAffinity, QuitFromAWorkerEndsTheRunningLoopWithItsCode) {
  UseVirtualTime();
  win::RunLoop& loop = win::RunLoop::Get();
  std::thread worker;
  // Starting the worker from a task ensures that the loop is already running when Quit arrives.
  // Nothing else here ends the loop, so Run returns only if the worker's call reaches it.
  loop.PostTask([&] { worker = std::thread([] { win::RunLoop::Get().Quit(7); }); });
  EXPECT_EQ(loop.Run(), 7);
  // Run returning 7 means that the task has run and the thread was started. It must be joined,
  // because destroying a joinable std::thread terminates the program.
  worker.join();
}

}  // namespace

#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "TestWindow.h"

using namespace wintest;
namespace Msg = win::Msg;

namespace {

win::Screen& S() { return win::Screen::Get(); }

void Click(gfx::Point p) {
  S().MouseDown(p);
  S().MouseUp(p);
  win::RunLoop::Get().RunUntilIdle();
}

// A parent with one child, both shown.
struct Tree {
  TestWindow parent, child;
  Tree() {
    UseVirtualTime();
    CreateTopLevel(parent, R(0, 0, 400, 300));
    CreateChild(child, parent, R(100, 100, 100, 50), 5);
  }
};

TEST(Input, ClicksGoToTheDeepestWindowInClientCoordinates) {
  Tree t;
  Click({110, 120});
  ASSERT_EQ(t.child.Count(Msg::LButtonDown), 1);
  EXPECT_EQ(t.child.Received(Msg::LButtonDown)[0].MousePoint(), (gfx::Point{10, 20}));
  EXPECT_EQ(t.child.Count(Msg::LButtonUp), 1);
  EXPECT_EQ(t.parent.Count(Msg::LButtonDown), 0);
  Click({10, 10});
  EXPECT_EQ(t.parent.Count(Msg::LButtonDown), 1);
  t.child.ShowWindow(false);  // hidden windows are not hit
  Click({110, 120});
  EXPECT_EQ(t.parent.Count(Msg::LButtonDown), 2);
}

TEST(Input, DisabledWindowsAndEverythingUnderThemGetNoInput) {
  Tree t;
  TestWindow grandchild;
  CreateChild(grandchild, t.child, R(0, 0, 20, 20), 6);

  t.child.EnableWindow(false);
  Click({150, 130});  // on the disabled child
  Click({105, 105});  // on an enabled window inside it
  S().MouseMove({160, 130});
  EXPECT_EQ(t.child.Count(Msg::LButtonDown) + t.child.Count(Msg::MouseMove), 0);
  EXPECT_EQ(grandchild.Count(Msg::LButtonDown), 0);
  EXPECT_EQ(t.parent.Count(Msg::LButtonDown), 0);  // not passed on to the parent either

  t.child.EnableWindow(true);
  t.parent.EnableWindow(false);
  Click({105, 105});
  EXPECT_EQ(grandchild.Count(Msg::LButtonDown), 0);

  // A popup owned by the disabled window (a dialog over its disabled owner) still takes clicks.
  TestWindow dialog;
  dialog.Create(t.parent, R(250, 200, 100, 80), u"", win::Style::Popup | win::Style::Visible);
  Click({260, 210});
  EXPECT_EQ(dialog.Count(Msg::LButtonDown), 1);
  t.parent.EnableWindow(true);
  Click({105, 105});
  EXPECT_EQ(grandchild.Count(Msg::LButtonDown), 1);
}

TEST(Input, CaptureGetsTheMouseOutsideAndReleasesItOnRequest) {
  Tree t;
  t.child.onMessage = [](TestWindow& w, const win::Message& m, win::Result& r) {
    if (m.id == Msg::LButtonDown) win::SetCapture(w);
    if (m.id == Msg::LButtonUp) win::ReleaseCapture();
    return win::Handled(r, 0);
  };
  S().MouseDown({150, 120});
  EXPECT_EQ(win::GetCapture(), t.child.Handle());
  S().MouseMove({10, 10});
  S().MouseUp({5, 8});
  ASSERT_EQ(t.child.Count(Msg::MouseMove), 3);  // onto the child, away, and to the release point
  EXPECT_EQ(t.child.Received(Msg::MouseMove)[1].MousePoint(), (gfx::Point{-90, -90}));
  ASSERT_EQ(t.child.Count(Msg::LButtonUp), 1);
  EXPECT_EQ(t.child.Received(Msg::LButtonUp)[0].MousePoint(), (gfx::Point{-95, -92}));
  EXPECT_EQ(t.parent.Count(Msg::MouseMove) + t.parent.Count(Msg::LButtonUp), 0);
  EXPECT_EQ(win::GetCapture(), nullptr);
  EXPECT_EQ(t.child.Count(Msg::CaptureChanged), 1);
  S().MouseMove({20, 20});
  EXPECT_EQ(t.parent.Count(Msg::MouseMove), 1);

  // A window that goes takes its capture with it.
  win::SetCapture(t.child);
  t.child.DestroyWindow();
  EXPECT_EQ(win::GetCapture(), nullptr);
}

TEST(Input, HoverAfterTheHoverTimeAndLeaveOnExit) {
  Tree t;
  bool tracking = false;  // as a control does: track once per entry
  t.child.onMessage = [&](TestWindow& w, const win::Message& m, win::Result& r) {
    if (m.id == Msg::MouseMove && !tracking)
      tracking = win::TrackMouseEvent(w, win::Track::Hover | win::Track::Leave, 400);
    if (m.id == Msg::MouseLeave) tracking = false;
    return win::Handled(r, 0);
  };
  auto& loop = win::RunLoop::Get();
  S().MouseMove({120, 110});
  loop.AdvanceBy(399);
  EXPECT_EQ(t.child.Count(Msg::MouseHover), 0);
  S().MouseMove({121, 111});  // small moves keep the hover going
  loop.AdvanceBy(1);
  ASSERT_EQ(t.child.Count(Msg::MouseHover), 1);
  EXPECT_EQ(t.child.Received(Msg::MouseHover)[0].MousePoint(), (gfx::Point{21, 11}));
  EXPECT_EQ(t.child.Count(Msg::MouseLeave), 0);

  S().MouseMove({10, 10});
  EXPECT_EQ(t.child.Count(Msg::MouseLeave), 1);
  S().MouseMove({11, 10});
  loop.AdvanceBy(1000);
  EXPECT_EQ(t.child.Count(Msg::MouseLeave), 1);
  EXPECT_EQ(t.child.Count(Msg::MouseHover), 1);

  // Moving far restarts the hover time.
  S().MouseMove({120, 110});
  loop.AdvanceBy(300);
  S().MouseMove({160, 130});
  loop.AdvanceBy(300);
  EXPECT_EQ(t.child.Count(Msg::MouseHover), 1);
  loop.AdvanceBy(100);
  EXPECT_EQ(t.child.Count(Msg::MouseHover), 2);

  // Leaving the screen (the X11 window) is a leave too.
  S().MouseLeftScreen();
  EXPECT_EQ(t.child.Count(Msg::MouseLeave), 2);
}

TEST(Input, DoubleClickWithinTimeAndPlaceAndOtherwiseTwoClicks) {
  Tree t;
  auto& loop = win::RunLoop::Get();
  Click({110, 110});
  loop.AdvanceBy(200);
  Click({111, 111});
  EXPECT_EQ(t.child.Count(Msg::LButtonDblClk), 1);
  // Unhandled, the double-click comes back as a second button-down.
  EXPECT_EQ(t.child.Count(Msg::LButtonDown), 2);
  loop.AdvanceBy(100);
  Click({111, 111});  // a third click starts afresh
  EXPECT_EQ(t.child.Count(Msg::LButtonDblClk), 1);
  loop.AdvanceBy(600);
  Click({111, 111});  // too late for a double-click
  EXPECT_EQ(t.child.Count(Msg::LButtonDblClk), 1);
  loop.AdvanceBy(100);
  Click({130, 111});  // too far
  EXPECT_EQ(t.child.Count(Msg::LButtonDblClk), 1);
}

TEST(Input, DraggingAPopupByAnyPointThroughACaptionHit) {
  UseVirtualTime();
  TestWindow dialog;
  dialog.onMessage = [](TestWindow& w, const win::Message& m, win::Result& r) {
    if (m.id != Msg::LButtonDown) return false;
    w.PostMessage(Msg::NcLButtonDown, win::HitTest::Caption, m.lParam);
    return win::Handled(r, 0);
  };
  dialog.Create(nullptr, R(100, 100, 200, 150), u"", win::Style::Popup | win::Style::Visible);
  S().MouseDown({150, 150});
  win::RunLoop::Get().RunUntilIdle();
  S().MouseMove({180, 170});
  S().MouseUp({190, 175});
  S().MouseMove({400, 400});
  EXPECT_EQ(win::GetWindowRect(dialog), R(140, 125, 200, 150));
}

TEST(Input, KeysGoToTheHostHookFirstThenToTheFocus) {
  Tree t;
  std::vector<win::Key> hooked;
  S().SetKeyHook([&](const win::KeyEvent& key) {
    hooked.push_back(key.key);
    return key.key == win::LetterKey('q');
  });
  win::SetFocus(t.child);
  S().Key(win::KeyEvent{win::LetterKey('q'), 0, true, U"q"});
  S().Key(win::KeyEvent{win::LetterKey('a'), 0, true, U"\u00e4"});
  EXPECT_EQ(hooked, (std::vector<win::Key>{win::LetterKey('q'), win::LetterKey('a')}));
  ASSERT_EQ(t.child.Count(Msg::KeyDown), 1);
  ASSERT_EQ(t.child.Count(Msg::Char), 1);
  EXPECT_EQ(t.child.Received(Msg::Char)[0].wParam, 0xE4u);
}

// As on Win32, a hook may unhook or replace itself from inside its own call: what it captured lives
// until it returns (a hook called in place would run on in freed memory once replaced).
TEST(Input, AKeyHookMayRemoveOrReplaceItselfWhileItRuns) {
  Tree t;
  win::SetFocus(t.child);
  std::vector<std::string> heard;
  auto second = [&heard](const win::KeyEvent&) {
    heard.push_back("second");
    return true;
  };
  const std::string name(64, 'x');  // long enough to live on the heap inside the capture
  S().SetKeyHook([&heard, second, name](const win::KeyEvent&) {
    S().SetKeyHook(second);
    heard.push_back(name);  // a capture of the replaced hook
    return true;
  });
  S().Key(win::KeyEvent{win::LetterKey('a'), 0, true, U"a"});
  S().Key(win::KeyEvent{win::LetterKey('b'), 0, true, U"b"});
  S().SetKeyHook([&heard, name](const win::KeyEvent&) {
    S().SetKeyHook(nullptr);
    heard.push_back(name);
    return false;
  });
  S().Key(win::KeyEvent{win::LetterKey('c'), 0, true, U"c"});
  S().Key(win::KeyEvent{win::LetterKey('d'), 0, true, U"d"});
  EXPECT_EQ(heard, (std::vector<std::string>{name, "second", name}));
  EXPECT_EQ(t.child.Count(Msg::KeyDown), 2) << "c after the hook declined it, d with no hook";
}

// As Win32's WM_SHOWWINDOW, the message comes before the change: a window being shown is still hidden
// when it is told, one being hidden still visible.
TEST(Input, ShowWindowIsToldBeforeTheStateChanges) {
  Tree t;
  std::vector<bool> visibleWhenTold;
  t.child.onMessage = [&](TestWindow& w, const win::Message& m, win::Result&) {
    if (m.id == Msg::ShowWindow) visibleWhenTold.push_back(w.IsWindowVisible());
    return false;
  };
  t.child.ShowWindow(false);
  t.child.ShowWindow(true);
  EXPECT_EQ(visibleWhenTold, (std::vector<bool>{true, false}));
  EXPECT_TRUE(t.child.IsWindowVisible());
}

// Hiding or disabling a window releases the capture only when that window holds it; destroying one
// releases it when it or a child holds it. The holder hears CaptureChanged in each case.
TEST(Input, HidingDisablingOrDestroyingReleasesTheCaptureOnlyFromItsHolder) {
  struct Case {
    const char* name;
    std::function<void(Tree&)> act;
    bool released;
  };
  const Case kCases[] = {
      {"holder hidden", [](Tree& t) { t.child.ShowWindow(false); }, true},
      {"holder disabled", [](Tree& t) { t.child.EnableWindow(false); }, true},
      {"holder destroyed", [](Tree& t) { t.child.DestroyWindow(); }, true},
      {"parent destroyed", [](Tree& t) { t.parent.DestroyWindow(); }, true},
      {"parent hidden", [](Tree& t) { t.parent.ShowWindow(false); }, false},
      {"parent disabled", [](Tree& t) { t.parent.EnableWindow(false); }, false},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    Tree t;
    int heard = 0;
    t.child.onMessage = [&](TestWindow&, const win::Message& m, win::Result&) {
      if (m.id == Msg::CaptureChanged) ++heard;
      return false;
    };
    const win::WindowHandle holder = t.child;
    win::SetCapture(t.child);
    c.act(t);
    EXPECT_EQ(win::GetCapture(), c.released ? nullptr : holder);
    EXPECT_EQ(heard, c.released ? 1 : 0);
    win::ReleaseCapture();
  }
}

// Before each uncaptured move the window under the mouse is asked for the cursor (WM_SETCURSOR); its
// default asks the parent first, then sets the arrow.
TEST(Input, TheWindowUnderTheMouseSetsTheCursorBeforeEachMove) {
  Tree t;
  std::vector<win::MessageId> order;
  bool parentSetsIt = false;
  t.child.onMessage = [&](TestWindow&, const win::Message& m, win::Result&) {
    if (m.id == Msg::SetCursor || m.id == Msg::MouseMove) order.push_back(m.id);
    return false;
  };
  t.parent.onMessage = [&](TestWindow&, const win::Message& m, win::Result& r) {
    if (m.id != Msg::SetCursor || !parentSetsIt) return false;
    win::SetCursor(win::Cursor::Wait);
    return win::Handled(r, 1);
  };
  win::SetCursor(win::Cursor::Hand);
  S().MouseMove({120, 120});
  EXPECT_EQ(order, (std::vector<win::MessageId>{Msg::SetCursor, Msg::MouseMove}));
  EXPECT_EQ(t.child.Received(Msg::SetCursor).at(0).wParam, reinterpret_cast<win::WParam>(t.child.Handle()));
  EXPECT_EQ(win::GetCursor(), win::Cursor::Arrow) << "default processing";
  parentSetsIt = true;
  S().MouseMove({121, 120});
  EXPECT_EQ(win::GetCursor(), win::Cursor::Wait) << "the parent answered first";
  win::SetCapture(t.child);
  S().MouseMove({122, 120});
  EXPECT_EQ(t.child.Count(Msg::SetCursor), 2) << "not while captured";
}

// The wheel: MouseWheel with the delta and the screen point to the window under the mouse, handed to
// the parent by default; to the capture when there is one.
TEST(Input, TheWheelGoesToTheWindowUnderTheMouseAndOnToItsParent) {
  Tree t;
  S().MouseWheel({120, 120}, -win::kWheelDelta);
  ASSERT_EQ(t.child.Count(Msg::MouseWheel), 1);
  ASSERT_EQ(t.parent.Count(Msg::MouseWheel), 1) << "default processing";
  const win::Message wheel = t.parent.Received(Msg::MouseWheel)[0];
  EXPECT_EQ(wheel.WheelDelta(), -120);
  EXPECT_EQ(wheel.WheelPoint(), (gfx::Point{120, 120}));
  win::SetCapture(t.child);
  S().MouseWheel({10, 10}, win::kWheelDelta);
  ASSERT_EQ(t.child.Count(Msg::MouseWheel), 2);
  EXPECT_EQ(t.child.Received(Msg::MouseWheel)[1].WheelDelta(), 120);
}
}  // namespace

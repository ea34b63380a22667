#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestWindow.h"

using namespace wintest;
namespace Msg = win::Msg;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kGreen = 0xFF00FF00;

gfx::Colour Argb(std::uint32_t argb) { return gfx::Colour::FromArgb(argb); }
std::uint32_t ScreenPixel(int x, int y) { return win::Screen::Get().PixelAt({x, y}); }
win::WindowHandle HitAt(int x, int y) { return win::Screen::Get().WindowFromPoint({x, y}); }

TestWindow::Handler Fill(std::uint32_t argb) {
  return [argb](TestWindow& w, const win::Message& m, win::Result& r) {
    return FillOnPaint(w, m, r, Argb(argb));
  };
}

// A red top-level window with a green pane, and above it a hidden pane holding a blue control that is
// visible itself: the control shows only while its pane does.
struct HiddenPane {
  TestWindow top, shownPane, hiddenPane, control;
  HiddenPane() {
    UseVirtualTime();
    top.onMessage = Fill(kRed);
    shownPane.onMessage = Fill(kGreen);
    hiddenPane.onMessage = Fill(kRed);
    control.onMessage = Fill(kBlue);
    CreateTopLevel(top, R(0, 0, 400, 300));
    CreateChild(shownPane, top, R(0, 0, 400, 300), 1);
    hiddenPane.Create(top, R(0, 0, 400, 300), u"", win::Style::StandardChild, 0, 2);
    CreateChild(control, hiddenPane, R(100, 100, 100, 50), 3);
    win::RunLoop::Get().RunUntilIdle();
  }
};

TEST(HiddenSubtree, GetsNoPaintNoHitAndIsNotComposed) {
  HiddenPane t;
  EXPECT_EQ(t.hiddenPane.Count(Msg::Paint), 0);
  EXPECT_EQ(t.control.Count(Msg::Paint), 0);
  EXPECT_EQ(HitAt(150, 120), t.shownPane.Handle());
  EXPECT_EQ(ScreenPixel(150, 120), kGreen);

  // Invalid while hidden: still nothing, and a click there reaches the pane beneath.
  t.control.Invalidate();
  win::UpdateWindow(t.control);
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(t.control.Count(Msg::Paint), 0);
  win::Screen::Get().MouseDown({150, 120});
  win::Screen::Get().MouseUp({150, 120});
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(t.control.Count(Msg::LButtonDown), 0);
  EXPECT_EQ(t.hiddenPane.Count(Msg::LButtonDown), 0);
  EXPECT_EQ(t.shownPane.Count(Msg::LButtonDown), 1);

  // Shown, the pane and its control paint once each and take the mouse.
  t.hiddenPane.ShowWindow(true);
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(t.hiddenPane.Count(Msg::Paint), 1);
  EXPECT_EQ(t.control.Count(Msg::Paint), 1);
  EXPECT_EQ(ScreenPixel(150, 120), kBlue);
  EXPECT_EQ(ScreenPixel(50, 50), kRed);
  EXPECT_EQ(HitAt(150, 120), t.control.Handle());
  EXPECT_EQ(HitAt(50, 50), t.hiddenPane.Handle());

  // Hidden again: what becomes invalid meanwhile waits, and the next showing paints it once.
  t.hiddenPane.ShowWindow(false);
  t.control.Invalidate();
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(t.control.Count(Msg::Paint), 1);
  EXPECT_EQ(ScreenPixel(150, 120), kGreen);
  EXPECT_EQ(HitAt(150, 120), t.shownPane.Handle());
  t.hiddenPane.ShowWindow(true);
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(t.control.Count(Msg::Paint), 2);
  EXPECT_EQ(HitAt(150, 120), t.control.Handle());

  // Moved while its pane is hidden: once shown, it appears at its new place only.
  t.hiddenPane.ShowWindow(false);
  t.control.MoveWindow(R(250, 100, 100, 50));
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(ScreenPixel(260, 120), kGreen);
  t.hiddenPane.ShowWindow(true);
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(ScreenPixel(150, 120), kRed);
  EXPECT_EQ(ScreenPixel(260, 120), kBlue);

  // A control hidden on its own, then destroyed: neither hit nor composed.
  t.control.ShowWindow(false);
  EXPECT_EQ(HitAt(260, 120), t.hiddenPane.Handle());
  t.control.ShowWindow(true);
  EXPECT_EQ(HitAt(260, 120), t.control.Handle());
  t.control.DestroyWindow();
  EXPECT_EQ(HitAt(260, 120), t.hiddenPane.Handle());
  EXPECT_EQ(ScreenPixel(260, 120), kRed);
}

TEST(PaintOrder, FollowsCompositionWhateverOrderWindowsWereInvalidatedIn) {
  UseVirtualTime();
  TestWindow a, a1, a2, a11, b, popup, topMost;
  std::vector<std::string> painted;
  auto logPaint = [&painted](const char* name) {
    return [&painted, name](TestWindow& w, const win::Message& m, win::Result& r) {
      if (m.id == Msg::Paint) painted.emplace_back(name);
      return FillOnPaint(w, m, r, Argb(kRed));
    };
  };
  a.onMessage = logPaint("a");
  a1.onMessage = logPaint("a1");
  a2.onMessage = logPaint("a2");
  a11.onMessage = logPaint("a11");
  b.onMessage = logPaint("b");
  popup.onMessage = logPaint("popup");
  topMost.onMessage = logPaint("topMost");
  CreateTopLevel(a, R(0, 0, 300, 300));
  CreateChild(a1, a, R(0, 0, 100, 100), 1);
  CreateChild(a2, a, R(50, 50, 100, 100), 2);
  CreateChild(a11, a1, R(10, 10, 20, 20), 3);
  CreateTopLevel(b, R(400, 0, 100, 100));
  topMost.Create(nullptr, R(600, 0, 50, 50), u"", win::Style::Popup | win::Style::Visible,
                 win::ExStyle::TopMost);
  popup.Create(a1, R(800, 0, 50, 50), u"", win::Style::Popup | win::Style::Visible);  // stacks with a
  win::SetZOrder(a1, win::ZOrder::Top);  // a1 (with a11) now above a2
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(HitAt(60, 60), a1.Handle());
  EXPECT_EQ(HitAt(120, 120), a2.Handle());

  painted.clear();
  for (TestWindow* w : {&topMost, &a11, &b, &popup, &a2, &a, &a1}) w->Invalidate(false);
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(painted, (std::vector<std::string>{"a", "a2", "a1", "a11", "popup", "b", "topMost"}));

  // Reordering the top-level windows and the children reorders the paints and the hits.
  win::SetZOrder(a, win::ZOrder::Top);
  win::SetZOrderAfter(a1, a2);  // directly below a2
  EXPECT_EQ(HitAt(60, 60), a2.Handle());
  painted.clear();
  for (TestWindow* w : {&a2, &b, &a1, &a}) w->Invalidate(false);
  win::RunLoop::Get().RunUntilIdle();
  EXPECT_EQ(painted, (std::vector<std::string>{"b", "a", "a1", "a2"}));
}

TEST(OwnedPopups, GoWithTheirOwnerBottomToTop) {
  UseVirtualTime();
  TestWindow owner, other, p1, p2, p3, kept;
  std::vector<win::WindowHandle> destroyed;
  auto logDestroy = [&destroyed](TestWindow&, const win::Message& m, win::Result&) {
    if (m.id == Msg::Destroy) destroyed.push_back(m.window);
    return false;
  };
  for (TestWindow* p : {&p1, &p2, &p3}) p->onMessage = logDestroy;
  CreateTopLevel(owner, R(0, 0, 100, 100));
  CreateTopLevel(other, R(200, 0, 100, 100));
  for (TestWindow* p : {&p1, &p2, &p3}) p->Create(owner, R(0, 0, 10, 10), u"", win::Style::Popup);
  kept.Create(other, R(0, 0, 10, 10), u"", win::Style::Popup);
  const win::WindowHandle h1 = p1, h2 = p2, h3 = p3;
  win::SetZOrder(p1, win::ZOrder::Top);
  owner.DestroyWindow();
  EXPECT_EQ(destroyed, (std::vector<win::WindowHandle>{h2, h3, h1}));
  EXPECT_TRUE(kept.IsWindow());
  other.DestroyWindow();
  EXPECT_FALSE(kept.IsWindow());
}

}  // namespace

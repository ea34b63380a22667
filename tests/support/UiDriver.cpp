/*
 * Turns a test's clicks, moves and waits into mouse events on the shared screen, and runs the loop
 * until idle after each event, so its effects are in place for the next one. Actions on a whole
 * window get their position from ClickPoint, which checks the result of ReachablePoint; the others
 * take the point they are given. The driver has no fields: screen and clock belong to the window
 * system, so constructing another driver sets them again for everyone.
 */
#include "UiDriver.h"

#include <gtest/gtest.h>

#include "win/Screen.h"

namespace tarvel::test {

namespace {

win::Screen& Screen() { return win::Screen::Get(); }

}  // namespace

UiDriver::UiDriver(gfx::Size screenSize) {
  win::RunLoop::Get().UseVirtualClock();
  Screen().SetBackend(nullptr);
  Screen().SetSize(screenSize);
}

gfx::Point UiDriver::ReachablePoint(win::WindowHandle window) const {
  const gfx::Rect rect = win::GetWindowRect(window);
  const gfx::Point centre{rect.x + rect.width / 2, rect.y + rect.height / 2};
  // The window itself under the point, or (second choice) one of its children.
  auto hits = [&](gfx::Point p, bool childrenCount) {
    win::WindowHandle hit = Screen().WindowFromPoint(p);
    if (childrenCount) {
      while (hit != nullptr && hit != window) hit = win::GetParent(hit);
    }
    return hit == window;
  };
  constexpr int kSteps = 16;
  // The whole grid is tried for the window itself before a child's area is accepted, so a click
  // goes to a child only when no tried point hits the window directly.
  for (bool childrenCount : {false, true}) {
    if (hits(centre, childrenCount)) return centre;
    // Covered in the middle (a child, another window): the first reachable point on a grid.
    for (int j = 0; j < kSteps; ++j) {
      for (int i = 0; i < kSteps; ++i) {
        // Centres of 16 x 16 equal cells, so the points stay inside the rectangle: with x 100 and
        // width 160 they run from 105 to 255 in steps of 10.
        const gfx::Point p{rect.x + (2 * i + 1) * rect.width / (2 * kSteps),
                           rect.y + (2 * j + 1) * rect.height / (2 * kSteps)};
        if (hits(p, childrenCount)) return p;
      }
    }
  }
  return centre;
}

gfx::Point UiDriver::ClickPoint(win::WindowHandle window) const {
  if (!win::IsWindowVisible(window)) {
    ADD_FAILURE() << "UiDriver: the window to click is gone or hidden";
  } else {
    gfx::Point p = ReachablePoint(window);
    // Tested again because ReachablePoint falls back to the centre even when nothing was hit. The
    // failure does not stop the action; the event is still sent to that point.
    win::WindowHandle hit = Screen().WindowFromPoint(p);
    while (hit != nullptr && hit != window) hit = win::GetParent(hit);
    if (hit == nullptr) ADD_FAILURE() << "UiDriver: no part of the window is reachable by the mouse";
    return p;
  }
  return gfx::Point{-1, -1};
}

void UiDriver::Click(win::WindowHandle window) { ClickAt(ClickPoint(window)); }

void UiDriver::Click(win::WindowHandle window, gfx::Point client) {
  ClickAt(win::ClientToScreen(window, client));
}

void UiDriver::ClickAt(gfx::Point screen) {
  PressAt(screen);
  ReleaseAt(screen);
}

void UiDriver::DoubleClick(win::WindowHandle window) { DoubleClickAt(ClickPoint(window)); }

// Both clicks use one point, found before the first, even if that click moves the window. The
// virtual clock is not advanced between them.
void UiDriver::DoubleClickAt(gfx::Point screen) {
  ClickAt(screen);
  ClickAt(screen);
}

void UiDriver::Press(win::WindowHandle window) { PressAt(ClickPoint(window)); }

void UiDriver::PressAt(gfx::Point screen) {
  Screen().MouseDown(screen);
  PumpUntilIdle();
}

// The point is looked up afresh, so a window that the press has hidden is reported as a failure.
void UiDriver::Release(win::WindowHandle window) { ReleaseAt(ClickPoint(window)); }

void UiDriver::ReleaseAt(gfx::Point screen) {
  Screen().MouseUp(screen);
  PumpUntilIdle();
}

void UiDriver::RightClickAt(gfx::Point screen) {
  Screen().MouseDown(screen, win::MouseButton::Right);
  PumpUntilIdle();
  Screen().MouseUp(screen, win::MouseButton::Right);
  PumpUntilIdle();
}

void UiDriver::MoveTo(gfx::Point screen) {
  Screen().MouseMove(screen);
  PumpUntilIdle();
}

void UiDriver::MoveTo(win::WindowHandle window) { MoveTo(ClickPoint(window)); }

void UiDriver::Hover(win::WindowHandle window, win::Millis hold) {
  MoveTo(window);
  Advance(hold);
}

void UiDriver::Leave() {
  Screen().MouseLeftScreen();
  PumpUntilIdle();
}

void UiDriver::Advance(win::Millis ms) { win::RunLoop::Get().AdvanceBy(ms); }

void UiDriver::PumpUntilIdle() { win::RunLoop::Get().RunUntilIdle(); }

void UiDriver::WhenIdle(std::function<void()> step) { win::RunLoop::Get().PostIdleTask(std::move(step)); }

void UiDriver::RunQueuedSteps() {
  auto& loop = win::RunLoop::Get();
  // A step may queue further steps; the loop goes on until none is left, and the last pump serves
  // what the final one posted.
  loop.RunUntil([&loop] { return !loop.HasIdleTasks(); });
  PumpUntilIdle();
}

win::WindowHandle UiDriver::FindChild(win::WindowHandle root, int id) const {
  return win::FindDescendant(root, id);
}

win::WindowHandle UiDriver::TopWindow() const {
  const auto windows = win::GetTopLevelWindows();
  // Walked from the back, where the top-most window stands; windows with the transparent style are
  // passed over.
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (win::IsWindowVisible(*it) && (win::GetExStyle(*it) & win::ExStyle::Transparent) == 0) return *it;
  }
  return nullptr;
}

bool UiDriver::Screenshot(win::WindowHandle window, const std::string& pngPath) {
  PumpUntilIdle();
  return Screen().WriteWindowScreenshot(window, pngPath);
}

bool UiDriver::ScreenshotScreen(const std::string& pngPath) {
  PumpUntilIdle();
  return Screen().WriteScreenshot(pngPath);
}

std::uint32_t UiDriver::PixelAt(gfx::Point screen) {
  PumpUntilIdle();
  return Screen().PixelAt(screen);
}

std::uint32_t UiDriver::PixelAt(win::WindowHandle window, gfx::Point client) {
  return PixelAt(win::ClientToScreen(window, client));
}

}  // namespace tarvel::test

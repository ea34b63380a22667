#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "gfx/Rect.h"
#include "win/RunLoop.h"
#include "win/Window.h"

namespace tarvel::test {

// Drives the window system as a user would, through the same input path as the X11 back end: mouse
// events in screen coordinates, then the run loop served until idle. Time is the virtual clock: it moves
// only by Advance (and Hover), firing due timers in order.
//
// Modal loops: an action that opens a modal dialog returns only when the dialog has ended. Queue the
// steps that must happen meanwhile with WhenIdle before the action; the innermost running loop serves
// them in order once it is idle (the dialog painted):
//
//   driver.WhenIdle([&] { driver.Screenshot(dialogHandle(), "wifi.png"); driver.Click(closeButton()); });
//   driver.Click(wifiButton);  // returns after the dialog has closed
class UiDriver {
 public:
  // Puts the window system on the virtual clock and a headless screen of the given size.
  explicit UiDriver(gfx::Size screenSize = {1280, 800});

  // Clicks the window: at its centre, or where its children and other windows leave it reachable (its
  // children's area as a last resort); a failure when it is gone, hidden or covered. Or at a point in
  // its client coordinates, or at a screen point.
  void Click(win::WindowHandle window);
  void Click(win::WindowHandle window, gfx::Point client);
  void ClickAt(gfx::Point screen);
  void DoubleClick(win::WindowHandle window);
  void DoubleClickAt(gfx::Point screen);
  // Press and release separately (for pressed looks, or releasing elsewhere).
  void Press(win::WindowHandle window);
  void PressAt(gfx::Point screen);
  void Release(win::WindowHandle window);
  void ReleaseAt(gfx::Point screen);
  void RightClickAt(gfx::Point screen);
  void MoveTo(gfx::Point screen);
  void MoveTo(win::WindowHandle window);
  // Moves onto the window and rests there for `hold` ms (the hover time of TrackMouseEvent by default).
  void Hover(win::WindowHandle window, win::Millis hold = win::kDefaultHoverTimeMs);
  // The mouse leaves every window (it leaves the screen).
  void Leave();

  void Advance(win::Millis ms);
  void PumpUntilIdle();
  // A step for the innermost running loop (see above). At the outermost level RunQueuedSteps runs them.
  void WhenIdle(std::function<void()> step);
  void RunQueuedSteps();

  // The window with this control id anywhere under `root` (depth first), or null.
  win::WindowHandle FindChild(win::WindowHandle root, int id) const;
  // The top-most visible top-level window (an open dialog), or null.
  win::WindowHandle TopWindow() const;
  // Where Click(window) clicks, in screen coordinates.
  gfx::Point ReachablePoint(win::WindowHandle window) const;

  // Screenshots to PNG (false when the window is gone or the file cannot be written).
  bool Screenshot(win::WindowHandle window, const std::string& pngPath);
  bool ScreenshotScreen(const std::string& pngPath);
  // The composed colour (0xAARRGGBB) at a screen point, or at a point of a window's client area.
  std::uint32_t PixelAt(gfx::Point screen);
  std::uint32_t PixelAt(win::WindowHandle window, gfx::Point client);

 private:
  gfx::Point ClickPoint(win::WindowHandle window) const;
};

}  // namespace tarvel::test

#pragma once

// Internal to the window system: what the window operations tell the screen (damage, windows going
// away) and the mouse state that Screen's input and the handle functions share.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "gfx/Surface.h"
#include "win/RunLoop.h"
#include "win/Screen.h"
#include "win/Window.h"
#include "win/detail/Geometry.h"

namespace win {

struct MouseState {
  Point position{-1, -1};  // screen coordinates of the last mouse event
  bool leftDown = false;
  bool rightDown = false;
  WindowHandle capture = nullptr;
  // Double-click detection: the last left button-down.
  WindowHandle lastDownWindow = nullptr;
  Millis lastDownTime = 0;
  Point lastDownPoint{0, 0};
  bool lastDownWasDouble = false;
  // TrackMouseEvent.
  WindowHandle tracked = nullptr;
  bool trackHover = false;
  bool trackLeave = false;
  int hoverTimeMs = kDefaultHoverTimeMs;
  Point hoverAnchor{0, 0};
  std::uint64_t hoverCallback = 0;
  WindowHandle under = nullptr;  // the window the mouse is over (for leave tracking)
  // Dragging a top-level window by its caption.
  WindowHandle dragging = nullptr;
  Point dragOffset{0, 0};
};

struct Screen::State {
  gfx::Size size{1280, 800};
  gfx::Colour desktop = gfx::Colour::FromGdi(0x303030);
  std::unique_ptr<gfx::Surface> surface;
  std::unique_ptr<Backend> backend;
  std::vector<Rect> dirty;  // screen coordinates, not yet composed
  MouseState mouse;
  Cursor cursor = Cursor::Arrow;
  WindowHandle focus = nullptr;
  std::function<bool(const KeyEvent&)> keyHook;
};

struct ScreenAccess {
  using State = Screen::State;
  static State& Of(Screen& screen) { return *screen.state_; }
};

namespace ScreenInput {
ScreenAccess::State& State();
void MarkDirty(const Rect& screenRect);
bool HasDirty();
// A window is going (destroyed), hidden or disabled: capture, hover tracking, focus and drags that
// involve it (or its subtree) end.
void WindowGoing(WindowHandle window);
void WindowHidden(WindowHandle window);
void WindowDisabled(WindowHandle window);
}  // namespace ScreenInput

}  // namespace win

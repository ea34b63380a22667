#pragma once

// Internal to the Win32 back end: the screen's state (the mouse as the input code sees it, the focus,
// the cursor, the host's key hook), shared by Screen.cpp and Input.cpp.

#include "win/win32/WindowTable.h"

#include <functional>
#include <memory>

#include "win/RunLoop.h"
#include "win/Screen.h"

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
  // Dragging a top-level window by its caption (the UI driver's mouse; the system's uses user32's loop).
  WindowHandle dragging = nullptr;
  Point dragOffset{0, 0};
};

struct Screen::State {
  std::optional<gfx::Size> size;  // the part of the desktop that screenshots cover (default: all of it)
  gfx::Colour desktop = gfx::Colour::FromGdi(0x303030);
  std::unique_ptr<gfx::Surface> surface;  // the last whole-screen capture
  std::unique_ptr<Backend> backend;
  MouseState mouse;
  Cursor cursor = Cursor::Arrow;
  Cursor shownCursor = Cursor::Arrow;  // the system cursor set last
  WindowHandle focus = nullptr;
  bool lastKeyTaken = false;  // the system's WM_CHAR after a key a dialog or the hook took is dropped
  std::function<bool(const KeyEvent&)> keyHook;
};

struct ScreenAccess {
  static Screen::State& Of(Screen& screen) { return *screen.state_; }
};

namespace w32 {
inline auto& ScreenState() { return ScreenAccess::Of(Screen::Get()); }
}  // namespace w32

}  // namespace win

#pragma once

// Internal to the Win32 back end: the screen's state (the input rules' state among it), shared by
// Screen.cpp and Input.cpp.

#include "win/win32/WindowTable.h"

#include <functional>
#include <memory>

#include "win/RunLoop.h"
#include "win/Screen.h"
#include "win/detail/InputState.h"

namespace win {

struct Screen::State {
  std::optional<gfx::Size> size;  // the part of the desktop that screenshots cover (default: all of it)
  gfx::Colour desktop = gfx::Colour::FromGdi(0x303030);
  std::unique_ptr<gfx::Surface> surface;  // the last whole-screen capture
  std::unique_ptr<Backend> backend;
  detail::InputState input;
  Cursor shownCursor = Cursor::Arrow;  // the system cursor set last
};

struct ScreenAccess {
  static Screen::State& Of(Screen& screen) { return *screen.state_; }
};

namespace w32 {
inline auto& ScreenState() { return ScreenAccess::Of(Screen::Get()); }
}  // namespace w32

}  // namespace win

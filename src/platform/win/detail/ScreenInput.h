#pragma once

// Internal to the stand-in's window system: the screen's state, and the damage that the window
// operations tell it of.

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
#include "win/detail/InputState.h"

namespace win {

struct Screen::State {
  gfx::Size size{1280, 800};
  gfx::Colour desktop = gfx::Colour::FromGdi(0x303030);
  std::unique_ptr<gfx::Surface> surface;
  std::unique_ptr<Backend> backend;
  std::vector<Rect> dirty;  // screen coordinates, not yet composed
  detail::InputState input;
};

struct ScreenAccess {
  using State = Screen::State;
  static State& Of(Screen& screen) { return *screen.state_; }
};

namespace ScreenInput {
ScreenAccess::State& State();
void MarkDirty(const Rect& screenRect);
bool HasDirty();
}  // namespace ScreenInput

}  // namespace win

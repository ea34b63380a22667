#pragma once

// Internal to the window system: what every back end keeps of a window of its own for painting (the
// records derive from it), and what the portable painting code (detail/Painting.cpp: PaintScope and the
// functions on invalid parts) asks of the back end.

#include <memory>
#include <optional>
#include <vector>

#include "gfx/Surface.h"
#include "win/Message.h"
#include "win/WindowHandle.h"
#include "win/detail/Geometry.h"

namespace win::detail {

struct PaintState {
  // The backing surface of the client size. Shared with a PaintScope drawing into it, so a resize or a
  // destruction during the paint frees nothing the scope's canvas still uses.
  std::shared_ptr<gfx::Surface> surface;
  std::vector<Rect> invalid;  // the parts the program invalidated (client coordinates; see AddDamage)
  bool erasePending = false;
  std::optional<PaintInfo> currentPaint;  // while a Paint message is dispatched
};

// The paint state of a window of ours; null for a window that is gone or not ours.
PaintState* PaintStateOf(WindowHandle window);
// The window's backing surface, made or remade at its client size.
const std::shared_ptr<gfx::Surface>& BackingSurfaceOf(WindowHandle window);
// A PaintScope drew `parts` into the window's surface (the paint state as it is after the paint): the
// screen shows them (composed again on the stand-in; on Win32 blitted at the next WM_PAINT when the
// paint did not come from one).
void ShowPainted(WindowHandle window, const PaintState& state, const std::vector<Rect>& parts);

}  // namespace win::detail

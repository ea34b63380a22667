#pragma once

#include "gfx/Rect.h"

namespace win {

// A window region: a rectangle, optionally with rounded corners (CreateRoundRectRgn: the corner ellipse
// is ellipseWidth x ellipseHeight). Coordinates are relative to the window's own top-left corner.
struct Region {
  gfx::Rect bounds;
  int ellipseWidth = 0;
  int ellipseHeight = 0;

  static Region FromRect(const gfx::Rect& rect) { return Region{rect, 0, 0}; }
  static Region RoundRect(const gfx::Rect& rect, int ellipseWidth, int ellipseHeight) {
    return Region{rect, ellipseWidth, ellipseHeight};
  }
  bool Contains(int x, int y) const;
};

}  // namespace win

/*
 * Tests a window-relative pixel against a rectangle whose corners may be rounded off by ellipses.
 */
#include "win/Region.h"

#include <algorithm>

namespace win {

bool Region::Contains(int x, int y) const {
  if (x < bounds.Left() || y < bounds.Top() || x >= bounds.Right() || y >= bounds.Bottom()) return false;
  // Radii are capped at half the bounds, so opposite corners cannot overlap.
  const double rx = std::min(ellipseWidth / 2.0, bounds.width / 2.0);
  const double ry = std::min(ellipseHeight / 2.0, bounds.height / 2.0);
  if (rx <= 0 || ry <= 0) return true;
  // Pixel centres against the corner ellipses.
  const double px = x + 0.5, py = y + 0.5;
  // Between the corner centres the offset is 0, so only corner pixels can fail: with radii 5 and
  // bounds at the origin, pixel (0, 0) gives 0.81 + 0.81, outside.
  const double cx =
      px < bounds.Left() + rx ? bounds.Left() + rx : (px > bounds.Right() - rx ? bounds.Right() - rx : px);
  const double cy =
      py < bounds.Top() + ry ? bounds.Top() + ry : (py > bounds.Bottom() - ry ? bounds.Bottom() - ry : py);
  const double dx = (px - cx) / rx, dy = (py - cy) / ry;
  return dx * dx + dy * dy <= 1.0;
}

}  // namespace win

#pragma once

// Where drawing left marks: the bounding box of the pixels that differ from the background.

#include <cstdint>

#include "gfx/Rect.h"
#include "gfx/Surface.h"

namespace fixtures {

inline gfx::Rect InkBounds(const gfx::Surface& surface, std::uint32_t background = 0xFFFFFFFF) {
  gfx::Rect ink;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      if (surface.PixelAt(x, y) != background) ink = ink.Union(gfx::Rect{x, y, 1, 1});
    }
  }
  return ink;
}

}  // namespace fixtures

#pragma once

#include <memory>
#include <string>

#include "gfx/Bitmap.h"
#include "gfx/Rect.h"

namespace tarvel {

// A rectangle in fractional pixels, as text layout gives it.
struct TextRect {
  float x = 0;
  float y = 0;
  float width = 0;
  float height = 0;

  friend constexpr bool operator==(const TextRect&, const TextRect&) = default;
  // The whole pixels it covers, moved by `origin`.
  gfx::Rect ToRect(gfx::Point origin = {}) const {
    return gfx::Rect{static_cast<int>(x) + origin.x, static_cast<int>(y) + origin.y, static_cast<int>(width),
                     static_cast<int>(height)};
  }
};

// One column of a guide: a caption above its picture. Both rectangles are relative to the top-left
// corner of the guide's panel.
struct GuideStep {
  std::u16string text;
  TextRect textRect;
  std::unique_ptr<gfx::Bitmap> picture;  // null when it could not be loaded: drawn as 0 x 0
  gfx::Rect pictureRect;
};

}  // namespace tarvel

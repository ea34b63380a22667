#pragma once

// Internal to the drawing library: how a Pen's width becomes pixels, the same for every back end.

#include <algorithm>
#include <cmath>

#include "gfx/Canvas.h"

namespace gfx::detail {

// Integer pens of odd width are centred on pixel centres so that they cover whole pixels.
inline double StrokeOffset(double width) {
  const long rounded = std::lround(width);
  return (std::abs(width - static_cast<double>(rounded)) < 1e-9 && rounded % 2 == 1) ? 0.5 : 0.0;
}

// The whole pixels a pen covers across a horizontal or vertical line (at least one).
inline int PenPixels(const Pen& pen) { return std::max(1, static_cast<int>(std::lround(pen.width))); }

// As GDI draws a pen of width 0 (or less) one pixel wide, so does the canvas.
inline double StrokeWidth(const Pen& pen) { return pen.width > 0 ? pen.width : 1.0; }

}  // namespace gfx::detail

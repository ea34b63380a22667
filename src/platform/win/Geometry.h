#pragma once

// Internal to the window system: GDI-style rectangle helpers over gfx::Rect (origin plus size, right and
// bottom exclusive), and the few Cairo touches the compositor needs.

#include <algorithm>
#include <string>

#include <cairo.h>

#include "gfx/Colour.h"
#include "gfx/Rect.h"
#include "gfx/Surface.h"

namespace win {

using gfx::Point;
using gfx::Rect;

inline int Left(const Rect& r) { return r.Left(); }
inline int Top(const Rect& r) { return r.Top(); }
inline int Right(const Rect& r) { return r.Right(); }
inline int Bottom(const Rect& r) { return r.Bottom(); }
inline int Width(const Rect& r) { return r.width; }
inline int Height(const Rect& r) { return r.height; }
inline Rect MakeRect(int left, int top, int right, int bottom) {
  return Rect::FromLTRB(left, top, right, bottom);
}
inline Rect OffsetRect(const Rect& r, int dx, int dy) { return r.Offset(dx, dy); }
inline Rect IntersectRect(const Rect& a, const Rect& b) { return a.Intersect(b); }
inline Rect UnionRect(const Rect& a, const Rect& b) { return a.Union(b); }
inline bool IsEmptyRect(const Rect& r) { return r.IsEmpty(); }
inline bool ContainsRect(const Rect& outer, const Rect& inner) { return outer.Contains(inner); }
inline bool ContainsPoint(const Rect& r, Point p) { return r.Contains(p); }
// A rectangle with a negative width or height is taken as empty there.
inline Rect NormalisedRect(const Rect& r) {
  return Rect{r.x, r.y, std::max(0, r.width), std::max(0, r.height)};
}

inline cairo_surface_t* CairoSurfaceOf(const gfx::Surface& surface) { return surface.Native(); }
inline void SetCairoColour(cairo_t* cr, gfx::Colour c) {
  cairo_set_source_rgba(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0, c.Alpha() / 255.0);
}
inline bool WriteSurfacePng(const gfx::Surface& surface, const std::string& path) {
  return surface.WritePng(path);
}
inline std::uint32_t SurfacePixel(const gfx::Surface& surface, int x, int y) { return surface.PixelAt(x, y); }

}  // namespace win

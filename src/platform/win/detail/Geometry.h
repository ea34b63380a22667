#pragma once

// Internal to the window system: GDI-style rectangle helpers over gfx::Rect (origin plus size, right and
// bottom exclusive), and the few Cairo touches the compositor needs.

#include <algorithm>
#include <string>
#include <vector>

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

// Adds a rectangle to a short list of damaged areas: merged into a rectangle it overlaps, else added;
// a list that grows past `maxRects` becomes its bounding rectangle.
inline void AddDamage(std::vector<Rect>& list, const Rect& area, std::size_t maxRects = 8) {
  if (area.IsEmpty()) return;
  for (Rect& existing : list) {
    if (existing.Intersects(area) || existing.Contains(area)) {
      existing = existing.Union(area);
      return;
    }
  }
  list.push_back(area);
  if (list.size() > maxRects) {
    Rect all = list.front();
    for (const Rect& r : list) all = all.Union(r);
    list.assign(1, all);
  }
}

inline Rect BoundingRect(const std::vector<Rect>& list) {
  Rect all{};
  for (const Rect& r : list) all = all.Union(r);
  return all;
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

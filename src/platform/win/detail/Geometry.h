#pragma once

// Internal to the window system, for every back end: the invalid and damaged areas of painting and
// composition as short lists of gfx::Rect (origin plus size, right and bottom exclusive: the one
// rectangle type of win/).

#include <algorithm>
#include <vector>

#include "gfx/Rect.h"

namespace win {

using gfx::Point;
using gfx::Rect;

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

}  // namespace win

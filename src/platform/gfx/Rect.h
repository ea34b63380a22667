#pragma once

#include <algorithm>
#include <cmath>

namespace gfx {

// Integer pixel geometry, as the module's layouts are GDI rectangles. A Rect is origin plus size;
// Right() and Bottom() are exclusive (x + width, y + height), as a Win32 RECT's right and bottom.
struct Point {
  int x = 0;
  int y = 0;

  friend constexpr bool operator==(const Point&, const Point&) = default;
  constexpr Point Offset(int dx, int dy) const { return Point{x + dx, y + dy}; }
};

struct Size {
  int width = 0;
  int height = 0;

  friend constexpr bool operator==(const Size&, const Size&) = default;
  constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }
};

// A fractional size, as text measuring gives it (Pango units turned into pixels).
struct SizeF {
  double width = 0;
  double height = 0;

  friend constexpr bool operator==(const SizeF&, const SizeF&) = default;
  // The smallest integer size that holds this one.
  Size Ceil() const { return Size{static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height))}; }
};

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  static constexpr Rect FromLTRB(int left, int top, int right, int bottom) {
    return Rect{left, top, right - left, bottom - top};
  }
  static constexpr Rect FromSize(Size size) { return Rect{0, 0, size.width, size.height}; }
  static constexpr Rect FromOriginSize(Point origin, Size size) {
    return Rect{origin.x, origin.y, size.width, size.height};
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;

  constexpr int Left() const { return x; }
  constexpr int Top() const { return y; }
  constexpr int Right() const { return x + width; }
  constexpr int Bottom() const { return y + height; }
  constexpr Point Origin() const { return Point{x, y}; }
  constexpr Size GetSize() const { return Size{width, height}; }
  constexpr bool IsEmpty() const { return width <= 0 || height <= 0; }

  constexpr bool Contains(int px, int py) const {
    return px >= x && py >= y && px < Right() && py < Bottom();
  }
  constexpr bool Contains(Point p) const { return Contains(p.x, p.y); }
  constexpr bool Contains(const Rect& r) const {
    return r.x >= x && r.y >= y && r.Right() <= Right() && r.Bottom() <= Bottom();
  }
  constexpr bool Intersects(const Rect& r) const { return !Intersect(r).IsEmpty(); }

  // The common part; an empty rectangle (all zero) when there is none.
  constexpr Rect Intersect(const Rect& r) const {
    const int left = std::max(x, r.x);
    const int top = std::max(y, r.y);
    const int right = std::min(Right(), r.Right());
    const int bottom = std::min(Bottom(), r.Bottom());
    if (right <= left || bottom <= top) return Rect{};
    return FromLTRB(left, top, right, bottom);
  }
  // The smallest rectangle holding both; an empty operand does not count.
  constexpr Rect Union(const Rect& r) const {
    if (r.IsEmpty()) return *this;
    if (IsEmpty()) return r;
    return FromLTRB(std::min(x, r.x), std::min(y, r.y), std::max(Right(), r.Right()),
                    std::max(Bottom(), r.Bottom()));
  }
  constexpr Rect Offset(int dx, int dy) const { return Rect{x + dx, y + dy, width, height}; }
  constexpr Rect Offset(Point by) const { return Offset(by.x, by.y); }
  // Shrinks by dx on the left and right and dy on the top and bottom (negative values grow).
  constexpr Rect Inset(int dx, int dy) const { return Rect{x + dx, y + dy, width - 2 * dx, height - 2 * dy}; }
};

}  // namespace gfx

/*
 * Records figures as a list of operations in call order, without computing any geometry. The
 * compound shapes are built from the same few basic operations, and each builder returns the path
 * so that calls can be chained.
 */
#include "gfx/Path.h"

#include <algorithm>

namespace gfx {

Path& Path::MoveTo(double x, double y) {
  ops_.push_back(Op{Op::Move, x, y, 0, 0, 0, 0});
  return *this;
}

Path& Path::LineTo(double x, double y) {
  ops_.push_back(Op{Op::Line, x, y, 0, 0, 0, 0});
  return *this;
}

Path& Path::AddArc(double x, double y, double width, double height, double startDegrees,
                   double sweepDegrees) {
  ops_.push_back(Op{Op::Arc, x, y, width, height, startDegrees, sweepDegrees});
  return *this;
}

Path& Path::AddRect(const Rect& rect) {
  MoveTo(rect.x, rect.y);
  LineTo(rect.Right(), rect.y);
  LineTo(rect.Right(), rect.Bottom());
  LineTo(rect.x, rect.Bottom());
  return Close();
}

Path& Path::AddEllipse(const Rect& box) {
  AddArc(box, 0, 360);
  return Close();
}

Path& Path::Close() {
  ops_.push_back(Op{Op::ClosePath, 0, 0, 0, 0, 0, 0});
  return *this;
}

Path Path::RoundRect(const Rect& rect, double rx, double ry) {
  return RoundRect(rect.x, rect.y, rect.width, rect.height, rx, ry);
}

Path Path::RoundRect(double x, double y, double width, double height, double rx, double ry) {
  Path path;
  // Negative sides become 0, which also keeps the upper bounds of the clamps below from falling
  // under their lower bound.
  width = std::max(0.0, width);
  height = std::max(0.0, height);
  // Each radius is limited by its own side: a 100 by 20 box with radii 30 and 30 gets 30 and 10,
  // so its corners turn elliptic.
  rx = std::clamp(rx, 0.0, width / 2);
  ry = std::clamp(ry, 0.0, height / 2);
  if (rx <= 0 || ry <= 0) {
    return path.MoveTo(x, y).LineTo(x + width, y).LineTo(x + width, y + height).LineTo(x, y + height).Close();
  }
  const double dx = 2 * rx;
  const double dy = 2 * ry;
  const double right = x + width;
  const double bottom = y + height;
  // The arcs run clockwise from the left edge, and the line that joins each to the one before
  // forms the straight side. With x 0, width 100 and rx 10, the first ends at x 10 and the second
  // starts at x 90.
  path.AddArc(x, y, dx, dy, 180, 90);
  path.AddArc(right - dx, y, dx, dy, 270, 90);
  path.AddArc(right - dx, bottom - dy, dx, dy, 0, 90);
  path.AddArc(x, bottom - dy, dx, dy, 90, 90);
  return path.Close();
}

}  // namespace gfx

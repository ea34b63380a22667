#pragma once

#include <vector>

#include "gfx/Rect.h"

namespace gfx {

// A figure to fill or outline, in the shape of a GDI+ path: lines and elliptic arcs in canvas
// coordinates (fractions allowed). Angles are in degrees, measured clockwise from the positive x axis
// (y grows downwards), as GDI+ measures them; an arc is joined to the point before it by a line.
class Path {
 public:
  Path& MoveTo(double x, double y);
  Path& LineTo(double x, double y);
  // The part of the ellipse inscribed in the box (x, y, width, height) from `startDegrees` over
  // `sweepDegrees` (negative sweeps run anticlockwise).
  Path& AddArc(double x, double y, double width, double height, double startDegrees, double sweepDegrees);
  Path& AddArc(const Rect& box, double startDegrees, double sweepDegrees) {
    return AddArc(box.x, box.y, box.width, box.height, startDegrees, sweepDegrees);
  }
  Path& AddRect(const Rect& rect);
  Path& AddEllipse(const Rect& box);
  // Closes the current figure with a line back to its start.
  Path& Close();

  // A rectangle with all four corners rounded by a quarter circle of `radius` (clamped to half the
  // shorter side), or by quarter ellipses of radii rx, ry.
  static Path RoundRect(const Rect& rect, double radius) { return RoundRect(rect, radius, radius); }
  static Path RoundRect(const Rect& rect, double rx, double ry);
  static Path RoundRect(double x, double y, double width, double height, double rx, double ry);

  bool IsEmpty() const { return ops_.empty(); }

  struct Op {
    enum Kind { Move, Line, Arc, ClosePath } kind;
    double x, y, width, height, start, sweep;
  };
  const std::vector<Op>& Ops() const { return ops_; }

 private:
  std::vector<Op> ops_;
};

}  // namespace gfx

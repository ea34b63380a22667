// The canvas operations that are made of other canvas operations, the same for every back end.

#include <algorithm>

#include "gfx/Canvas.h"
#include "gfx/detail/PenMetrics.h"

namespace gfx {

void Canvas::DrawRectangle(const Rect& rect, const Pen& pen, std::optional<Colour> fill) {
  const int inset = detail::PenPixels(pen);
  if (fill) FillRect(rect.Inset(inset, inset), *fill);
  FrameRect(rect, pen);
}

void Canvas::DrawLine(Point from, Point to, const Pen& pen) {
  // Horizontal and vertical lines cover whole pixels as GDI draws them: from the start up to, not
  // including, the end, the pen centred on the line.
  const int width = detail::PenPixels(pen);
  if (from.y == to.y || from.x == to.x) {
    if (from == to) return;
    const int before = width / 2;
    const Rect band = from.y == to.y ? Rect::FromLTRB(std::min(from.x, to.x), from.y - before,
                                                      std::max(from.x, to.x), from.y - before + width)
                                     : Rect::FromLTRB(from.x - before, std::min(from.y, to.y),
                                                      from.x - before + width, std::max(from.y, to.y));
    FillRect(band, pen.colour);
    return;
  }
  DrawLine(from.x, from.y, to.x, to.y, pen);
}

void Canvas::FillRoundRect(const Rect& rect, double radius, Colour colour) {
  FillPath(Path::RoundRect(rect, radius), colour);
}

void Canvas::FillEllipse(const Rect& box, Colour colour) { FillPath(Path().AddEllipse(box), colour); }

}  // namespace gfx

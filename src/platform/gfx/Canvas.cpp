/*
 * Draws shapes, images and text on a surface through one Cairo context, which the constructor
 * creates and the destructor destroys. Shapes are laid down as the context's current path and then
 * filled, stroked or used as a clip, which also empties the path. A clip or operator needed for a
 * single call is set between cairo_save and cairo_restore, while PushClip leaves its state saved
 * until the matching PopClip.
 */
#include "gfx/Canvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/CairoNative.h"
#include "gfx/TextLayout.h"
#include "gfx/Utf.h"
#include "gfx/detail/PenMetrics.h"

namespace gfx {
namespace {

void SetSource(cairo_t* cr, Colour colour) {
  cairo_set_source_rgba(cr, colour.Red() / 255.0, colour.Green() / 255.0, colour.Blue() / 255.0,
                        colour.Alpha() / 255.0);
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

using detail::StrokeOffset;
using detail::StrokeWidth;

}  // namespace

// The Cairo context that draws into the target.
struct Canvas::Impl {
  cairo_t* cr;
};

Canvas::Canvas(Surface& target) : Canvas(target, Point{}, std::nullopt) {}

Canvas::Canvas(Surface& target, Point origin, std::optional<Rect> clip)
    : target_(target),
      origin_(origin),
      impl_(std::make_unique<Impl>(Impl{cairo_create(CairoSurface(target))})) {
  // The translation comes before the clip, so the clip is in canvas coordinates: with origin (10,
  // 5), a clip at (0, 0) starts at target pixel (10, 5).
  cairo_translate(impl_->cr, origin.x, origin.y);
  if (clip) {
    // Cairo would take a negative width as a rectangle reaching to the left, so it is raised to 0,
    // which clips everything away.
    cairo_rectangle(impl_->cr, clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height));
    cairo_clip(impl_->cr);
  }
}

Canvas::~Canvas() {
  cairo_destroy(impl_->cr);
  // Completes any pending drawing, so that the surface's pixels can then be read directly.
  cairo_surface_flush(CairoSurface(target_));
}

cairo_t* detail::NativeAccess::ContextOf(Canvas& canvas) { return canvas.impl_->cr; }

void Canvas::SetAntialias(bool on) {
  antialias_ = on;
  cairo_set_antialias(impl_->cr, on ? CAIRO_ANTIALIAS_DEFAULT : CAIRO_ANTIALIAS_NONE);
}

void Canvas::PushClip(const Rect& rect) {
  // antialias_ mirrors a setting that Cairo saves and restores itself, so it is stacked alongside
  // to keep the two equal after PopClip. A Scale made after this point is undone by PopClip as
  // well.
  savedAntialias_.push_back(antialias_);
  cairo_save(impl_->cr);
  cairo_rectangle(impl_->cr, rect.x, rect.y, std::max(0, rect.width), std::max(0, rect.height));
  cairo_clip(impl_->cr);
}

void Canvas::PushClip(const Path& path) {
  savedAntialias_.push_back(antialias_);
  cairo_save(impl_->cr);
  ApplyPath(path);
  cairo_clip(impl_->cr);
}

void Canvas::PopClip() {
  // The stack is as deep as the number of open saves. A cairo_restore without a save would put the
  // context in an error state, and nothing more would be drawn.
  if (savedAntialias_.empty()) return;
  cairo_restore(impl_->cr);
  antialias_ = savedAntialias_.back();
  savedAntialias_.pop_back();
}

void Canvas::Scale(double factor) {
  // A factor of 0 would make the matrix impossible to invert, which is a lasting error for the
  // context. Factors multiply: 2 and then 1.5 scale by 3.
  if (factor > 0 && std::isfinite(factor)) cairo_scale(impl_->cr, factor, factor);
}

Rect Canvas::ClipBounds() const {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  cairo_clip_extents(impl_->cr, &x1, &y1, &x2, &y2);
  // Rounded outwards so that partly covered pixels count: an extent from 1.2 to 3.5 becomes 1 to
  // 4.
  const Rect clip = Rect::FromLTRB(static_cast<int>(std::floor(x1)), static_cast<int>(std::floor(y1)),
                                   static_cast<int>(std::ceil(x2)), static_cast<int>(std::ceil(y2)));
  return clip.Intersect(target_.Bounds().Offset(-origin_.x, -origin_.y));
}

void Canvas::Clear(Colour colour) {
  cairo_save(impl_->cr);
  // The source operator replaces the pixels, alpha included; with the default one, a transparent
  // colour would leave them as they were.
  cairo_set_operator(impl_->cr, CAIRO_OPERATOR_SOURCE);
  SetSource(impl_->cr, colour);
  cairo_paint(impl_->cr);
  cairo_restore(impl_->cr);
}

void Canvas::ClearRect(const Rect& rect, Colour colour) {
  if (rect.IsEmpty()) return;
  cairo_save(impl_->cr);
  cairo_set_operator(impl_->cr, CAIRO_OPERATOR_SOURCE);
  SetSource(impl_->cr, colour);
  cairo_rectangle(impl_->cr, rect.x, rect.y, rect.width, rect.height);
  cairo_fill(impl_->cr);
  cairo_restore(impl_->cr);
}

void Canvas::FillRect(const Rect& rect, Colour colour) {
  if (rect.IsEmpty()) return;
  SetSource(impl_->cr, colour);
  cairo_rectangle(impl_->cr, rect.x, rect.y, rect.width, rect.height);
  cairo_fill(impl_->cr);
}

void Canvas::FrameRect(const Rect& rect, const Pen& pen) {
  if (rect.IsEmpty()) return;
  // The band between the rectangle and the rectangle inset by the pen width.
  const double width = StrokeWidth(pen);
  cairo_save(impl_->cr);
  // Under the even-odd rule the area inside both rectangles is left out, so one fill paints just
  // the band.
  cairo_set_fill_rule(impl_->cr, CAIRO_FILL_RULE_EVEN_ODD);
  SetSource(impl_->cr, pen.colour);
  cairo_rectangle(impl_->cr, rect.x, rect.y, rect.width, rect.height);
  const double innerWidth = rect.width - 2 * width;
  const double innerHeight = rect.height - 2 * width;
  // A pen of width 1 on a 10 by 8 rectangle leaves an 8 by 6 hole. At width 4 the inner height is
  // 0, so no hole is added and the whole rectangle is filled.
  if (innerWidth > 0 && innerHeight > 0) {
    cairo_rectangle(impl_->cr, rect.x + width, rect.y + width, innerWidth, innerHeight);
  }
  cairo_fill(impl_->cr);
  cairo_restore(impl_->cr);
}

void Canvas::DrawLine(double x1, double y1, double x2, double y2, const Pen& pen) {
  const double offset = StrokeOffset(StrokeWidth(pen));
  cairo_move_to(impl_->cr, x1 + offset, y1 + offset);
  cairo_line_to(impl_->cr, x2 + offset, y2 + offset);
  Stroke(pen);
}

void Canvas::DrawRoundRect(const Rect& rect, double radius, const Pen& pen) {
  if (rect.IsEmpty()) return;
  // The outline lies inside the rectangle: its centre line runs half a pen width in.
  const double width = StrokeWidth(pen);
  const double half = width / 2;
  // The radius shrinks by half the pen too, so that the outer edge keeps the requested one: for
  // radius 6 and width 2 the centre line has radius 5 and the stroke reaches 1 further out.
  ApplyPath(Path::RoundRect(rect.x + half, rect.y + half, rect.width - width, rect.height - width,
                            radius - half, radius - half));
  Stroke(pen);
}

void Canvas::DrawEllipse(const Rect& box, const Pen& pen) {
  if (box.IsEmpty()) return;
  const double width = StrokeWidth(pen);
  const double half = width / 2;
  ApplyPath(Path().AddArc(box.x + half, box.y + half, box.width - width, box.height - width, 0, 360).Close());
  Stroke(pen);
}

void Canvas::FillPath(const Path& path, Colour colour) {
  if (path.IsEmpty()) return;
  ApplyPath(path);
  SetSource(impl_->cr, colour);
  cairo_fill(impl_->cr);
}

void Canvas::DrawPath(const Path& path, const Pen& pen) {
  if (path.IsEmpty()) return;
  const double offset = StrokeOffset(StrokeWidth(pen));
  cairo_save(impl_->cr);
  // Cairo transforms points as they are added to the path, so the shift stays in the path after
  // the restore, and the matrix is back to normal when Stroke runs.
  cairo_translate(impl_->cr, offset, offset);
  ApplyPath(path);
  cairo_restore(impl_->cr);
  Stroke(pen);
}

// Replaces the context's current path with the recorded operations; the caller then fills, strokes
// or clips with it.
void Canvas::ApplyPath(const Path& path) {
  cairo_new_path(impl_->cr);
  bool figureOpen = false;
  for (const Path::Op& op : path.Ops()) {
    switch (op.kind) {
      case Path::Op::Move:
        cairo_move_to(impl_->cr, op.x, op.y);
        figureOpen = true;
        break;
      case Path::Op::Line:
        cairo_line_to(impl_->cr, op.x, op.y);
        figureOpen = true;
        break;
      case Path::Op::Arc: {
        // Cairo joins an arc to the current point with a line. That is wanted inside an open
        // figure, but a new figure has to drop the point first, or a stray line would lead to the
        // arc.
        if (!figureOpen) cairo_new_sub_path(impl_->cr);
        figureOpen = true;
        const double rx = op.width / 2;
        const double ry = op.height / 2;
        const double start = Radians(op.start);
        const double end = Radians(op.start + op.sweep);
        // Handled apart because scaling by a zero radius would put the context in an error state.
        // In a new figure there is no current point, so the line only sets one.
        if (rx <= 0 || ry <= 0) {
          // A flat ellipse: the arc is the line to its end point.
          cairo_line_to(impl_->cr, op.x + rx + rx * std::cos(end), op.y + ry + ry * std::sin(end));
          break;
        }
        cairo_save(impl_->cr);
        cairo_translate(impl_->cr, op.x + rx, op.y + ry);
        // A unit circle is stretched to the box: 40 by 20 gives radii 20 and 10. The scale is
        // undone before the path is stroked, so it does not distort the pen.
        cairo_scale(impl_->cr, rx, ry);
        // cairo_arc raises an end angle below the start by full turns. Start 90 with sweep -90
        // ends at 0, and it would run on from 90 to 360 instead of back, so negative sweeps need
        // the other call.
        if (op.sweep >= 0) {
          cairo_arc(impl_->cr, 0, 0, 1, start, end);
        } else {
          cairo_arc_negative(impl_->cr, 0, 0, 1, start, end);
        }
        cairo_restore(impl_->cr);
        break;
      }
      case Path::Op::ClosePath:
        cairo_close_path(impl_->cr);
        figureOpen = false;
        break;
    }
  }
}

void Canvas::Stroke(const Pen& pen) {
  SetSource(impl_->cr, pen.colour);
  // The width is measured under the matrix in force now, so a Scale of 2 also doubles the line's
  // thickness.
  cairo_set_line_width(impl_->cr, StrokeWidth(pen));
  cairo_set_line_cap(impl_->cr, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(impl_->cr, CAIRO_LINE_JOIN_MITER);
  cairo_stroke(impl_->cr);
}

void Canvas::DrawImage(const Bitmap& bitmap, const Rect& dest, std::optional<Rect> source, double alpha) {
  DrawSurface(bitmap.Current(), dest, source.value_or(bitmap.Current().Bounds()), alpha);
}

void Canvas::DrawSurface(const Surface& surface, Point at, std::optional<Rect> source, bool replace) {
  // The top left of what remains after this cut lands on `at`: a source from x -5 with width 20
  // becomes 0 to 15 and is still drawn from at.x.
  const Rect part = source.value_or(surface.Bounds()).Intersect(surface.Bounds());
  if (part.IsEmpty()) return;
  cairo_save(impl_->cr);
  if (replace) cairo_set_operator(impl_->cr, CAIRO_OPERATOR_SOURCE);
  // Places the whole surface so that the part falls on `at`: for at.x 100 and part.x 30 its left
  // edge goes to 70, and the rectangle below limits what is painted.
  cairo_set_source_surface(impl_->cr, CairoSurface(surface), at.x - part.x, at.y - part.y);
  cairo_rectangle(impl_->cr, at.x, at.y, part.width, part.height);
  cairo_fill(impl_->cr);
  cairo_restore(impl_->cr);
}

void Canvas::DrawSurface(const Surface& surface, const Rect& dest, const Rect& source, double alpha) {
  const Rect part = source.Intersect(surface.Bounds());
  if (dest.IsEmpty() || part.IsEmpty() || alpha <= 0) return;
  // A sub-surface with padded edges: scaling samples neither outside the source part nor transparency
  // beyond the image's border.
  cairo_surface_t* sub =
      cairo_surface_create_for_rectangle(CairoSurface(surface), part.x, part.y, part.width, part.height);
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(sub);
  cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
  const bool unscaled = dest.width == part.width && dest.height == part.height;
  cairo_pattern_set_filter(pattern, unscaled || !smoothImages_ ? CAIRO_FILTER_NEAREST : CAIRO_FILTER_GOOD);
  cairo_matrix_t matrix;
  // A pattern matrix maps canvas positions to source positions, hence part over dest, and the
  // translation added last is applied first. For a part 50 wide drawn at x 10 with width 100,
  // canvas x 60 reads source x (60 - 10) * 0.5 = 25.
  cairo_matrix_init_scale(&matrix, static_cast<double>(part.width) / dest.width,
                          static_cast<double>(part.height) / dest.height);
  cairo_matrix_translate(&matrix, -dest.x, -dest.y);
  cairo_pattern_set_matrix(pattern, &matrix);

  cairo_save(impl_->cr);
  // The padded pattern has no end, so without this clip the paint would spread its edge pixels
  // over the rest of the canvas.
  cairo_rectangle(impl_->cr, dest.x, dest.y, dest.width, dest.height);
  cairo_clip(impl_->cr);
  cairo_set_source(impl_->cr, pattern);
  if (alpha >= 1) {
    cairo_paint(impl_->cr);
  } else {
    cairo_paint_with_alpha(impl_->cr, alpha);
  }
  cairo_restore(impl_->cr);
  // The restore has dropped the context's hold on the pattern; the references made here are
  // released last.
  cairo_pattern_destroy(pattern);
  cairo_surface_destroy(sub);
}

void Canvas::DrawText(std::u16string_view text, const Font& font, Colour colour, const Rect& rect,
                      const TextFormat& format) {
  DrawText(std::string_view(ToUtf8(text)), font, colour, rect, format);
}

void Canvas::DrawText(std::string_view utf8, const Font& font, Colour colour, const Rect& rect,
                      const TextFormat& format) {
  // Without clipping, an empty rectangle still draws: it serves as a position, and a width of 0 or
  // less lets the lines run unbounded.
  if (utf8.empty() || (format.clip && rect.IsEmpty())) return;
  LayoutPtr layout =
      MakeLayout(utf8, font, rect.width > 0 ? rect.width : kUnboundedWidth, std::max(0, rect.height), format);
  const SizeF size = LayoutSize(layout.get());
  double x = rect.x;
  // A layout without a width aligns its lines within itself; place the block in the rectangle.
  if (pango_layout_get_width(layout.get()) < 0) {
    // Text 40 wide, centred in a rectangle at x 10 with width 100, starts at 10 + 30 = 40.
    if (format.horizontal == HAlign::Center) x += (rect.width - size.width) / 2;
    if (format.horizontal == HAlign::Right) x += rect.width - size.width;
  }
  double y = rect.y;
  // Text taller than the rectangle gets a negative shift: 30 in a height of 20 starts 5 above it
  // and ends 5 below.
  if (format.vertical == VAlign::Center) y += (rect.height - size.height) / 2;
  if (format.vertical == VAlign::Bottom) y += rect.height - size.height;

  cairo_save(impl_->cr);
  if (format.clip) {
    cairo_rectangle(impl_->cr, rect.x, rect.y, rect.width, rect.height);
    cairo_clip(impl_->cr);
  }
  SetSource(impl_->cr, colour);
  // Whole-pixel positions keep hinted glyphs crisp.
  cairo_move_to(impl_->cr, std::round(x), std::round(y));
  pango_cairo_show_layout(impl_->cr, layout.get());
  cairo_restore(impl_->cr);
}

}  // namespace gfx

/*
 * Draws vector shapes, device mock-ups and text onto a gfx::Canvas. The stroke and fill
 * primitives, and the shield outline, fetch the canvas's cairo context and work between a save and
 * a restore, so their colour and line style do not leak into later drawing. Glyphs are built from
 * those primitives at fractions of a box, and the larger pictures combine them with the canvas's
 * own round rectangles and clips. Nothing is remembered between calls, so the order of calls alone
 * decides what covers what: shadows go under bodies, and bodies under screens and glyphs.
 */
#include "theme/Shapes.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gfx/CairoNative.h"
#include "theme/Style.h"

namespace theme {
namespace {

using gfx::Colour;
using gfx::Rect;

// Cairo takes channels from 0 to 1, so 128 becomes about 0.502. The divisor has to be a double: an
// integer division would turn everything below 255 into 0.
void SetColour(cairo_t* cr, Colour c) {
  cairo_set_source_rgba(cr, c.Red() / 255.0, c.Green() / 255.0, c.Blue() / 255.0, c.Alpha() / 255.0);
}

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

}  // namespace

void StrokePolyline(gfx::Canvas& canvas, const std::vector<PointF>& points, Colour colour, double width,
                    bool closed) {
  // A line needs two points. The check also protects points[0] below from an empty vector.
  if (points.size() < 2) return;
  cairo_t* cr = gfx::CairoContext(canvas);
  cairo_save(cr);
  // The current path is not part of the state that cairo_save stores, so points left by earlier
  // drawing would be stroked too without this reset.
  cairo_new_path(cr);
  cairo_move_to(cr, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  // Closing joins the last point to the first with a round join; a repeated first point would
  // leave two caps there instead.
  if (closed) cairo_close_path(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_width(cr, width);
  SetColour(cr, colour);
  cairo_stroke(cr);
  cairo_restore(cr);
}

// Angles are in degrees from the positive x axis and grow clockwise on screen, because y points
// down. Cairo sweeps towards larger angles and adds full turns to an end that is below the start:
// 0 to 90 is a quarter circle, while 90 to 0 covers the other 270 degrees.
void StrokeArc(gfx::Canvas& canvas, double cx, double cy, double radius, double fromDegrees, double toDegrees,
               Colour colour, double width) {
  cairo_t* cr = gfx::CairoContext(canvas);
  cairo_save(cr);
  // With a current point left over, cairo_arc would first draw a line from it to the start of the
  // arc.
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, radius, Radians(fromDegrees), Radians(toDegrees));
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  cairo_set_line_width(cr, width);
  SetColour(cr, colour);
  cairo_stroke(cr);
  cairo_restore(cr);
}

void FillCircle(gfx::Canvas& canvas, double cx, double cy, double radius, Colour colour) {
  cairo_t* cr = gfx::CairoContext(canvas);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_arc(cr, cx, cy, radius, 0, 2 * std::numbers::pi);
  SetColour(cr, colour);
  cairo_fill(cr);
  cairo_restore(cr);
}

void FillPolygon(gfx::Canvas& canvas, const std::vector<PointF>& points, Colour colour) {
  // Fewer than three points enclose no area.
  if (points.size() < 3) return;
  cairo_t* cr = gfx::CairoContext(canvas);
  cairo_save(cr);
  cairo_new_path(cr);
  cairo_move_to(cr, points[0].x, points[0].y);
  for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
  cairo_close_path(cr);
  SetColour(cr, colour);
  cairo_fill(cr);
  cairo_restore(cr);
}

void DrawCheck(gfx::Canvas& canvas, const Rect& box, Colour colour, double width) {
  const double x = box.x, y = box.y, w = box.width, h = box.height;
  // The short arm runs down to the elbow and the long arm up to the right. In a 20 x 20 box at the
  // origin the points are (3.6, 10.4), (8.4, 14.8) and (16.4, 6).
  StrokePolyline(canvas,
                 {{x + w * 0.18, y + h * 0.52}, {x + w * 0.42, y + h * 0.74}, {x + w * 0.82, y + h * 0.30}},
                 colour, width);
}

void DrawCross(gfx::Canvas& canvas, const Rect& box, Colour colour, double width) {
  const double x = box.x, y = box.y, w = box.width, h = box.height;
  // The diagonals are separate strokes, as one polyline would also connect their ends. With a
  // translucent colour the crossing is therefore painted twice and comes out denser.
  StrokePolyline(canvas, {{x + w * 0.25, y + h * 0.25}, {x + w * 0.75, y + h * 0.75}}, colour, width);
  StrokePolyline(canvas, {{x + w * 0.75, y + h * 0.25}, {x + w * 0.25, y + h * 0.75}}, colour, width);
}

void DrawChevron(gfx::Canvas& canvas, const Rect& box, Direction direction, Colour colour, double width) {
  const double x = box.x, y = box.y, w = box.width, h = box.height;
  // The four cases are one shape turned around. The arms reach 0.28 of the box to either side of
  // the tip and 0.28 back from it, which gives 45 degrees in a square box.
  switch (direction) {
    case Direction::Left:
      StrokePolyline(
          canvas, {{x + w * 0.62, y + h * 0.22}, {x + w * 0.34, y + h * 0.5}, {x + w * 0.62, y + h * 0.78}},
          colour, width);
      break;
    case Direction::Right:
      StrokePolyline(
          canvas, {{x + w * 0.38, y + h * 0.22}, {x + w * 0.66, y + h * 0.5}, {x + w * 0.38, y + h * 0.78}},
          colour, width);
      break;
    case Direction::Up:
      StrokePolyline(
          canvas, {{x + w * 0.22, y + h * 0.62}, {x + w * 0.5, y + h * 0.34}, {x + w * 0.78, y + h * 0.62}},
          colour, width);
      break;
    case Direction::Down:
      StrokePolyline(
          canvas, {{x + w * 0.22, y + h * 0.38}, {x + w * 0.5, y + h * 0.66}, {x + w * 0.78, y + h * 0.38}},
          colour, width);
      break;
  }
}

void DrawArrow(gfx::Canvas& canvas, PointF from, PointF to, Colour colour, double width, double head) {
  // Coincident ends give an angle of 0, so the head then points right.
  const double angle = std::atan2(to.y - from.y, to.x - from.x);
  StrokePolyline(canvas, {from, to}, colour, width);
  // 0.78 of pi is 140.4 degrees, so the wings point backwards, 39.6 degrees off the shaft. For an
  // arrow to the right with a head of 10, they end about 7.7 behind the tip and 6.4 above and
  // below it.
  const double a1 = angle + std::numbers::pi * 0.78, a2 = angle - std::numbers::pi * 0.78;
  StrokePolyline(canvas,
                 {{to.x + head * std::cos(a1), to.y + head * std::sin(a1)},
                  to,
                  {to.x + head * std::cos(a2), to.y + head * std::sin(a2)}},
                 colour, width);
}

void DrawBadge(gfx::Canvas& canvas, const Rect& circle, Colour fill, Glyph glyph) {
  // The smaller side sets the radius, so the disc stays inside a rectangle that is not square.
  // Check and cross are still laid out in the whole rectangle.
  const double r = std::min(circle.width, circle.height) / 2.0;
  const double cx = circle.x + circle.width / 2.0, cy = circle.y + circle.height / 2.0;
  FillCircle(canvas, cx, cy, r, fill);
  // The stroke grows with the badge but keeps a minimum: a radius of 10 gives 2.4, while a radius
  // of 6 would give 1.44 and is raised to 1.6.
  const double stroke = std::max(1.6, r * 0.24);
  const Rect inner{circle.x, circle.y, circle.width, circle.height};
  switch (glyph) {
    case Glyph::None: break;
    case Glyph::Check: DrawCheck(canvas, inner, style::kWhite, stroke); break;
    case Glyph::Cross:
      // The inset is an integer division, so a badge under 12 pixels gets none.
      DrawCross(canvas, inner.Inset(circle.width / 12, circle.height / 12), style::kWhite, stroke);
      break;
    // The bar sits above the dot; the Info case mirrors the same measures about the centre. The
    // dot's diameter is 1.24 times the stroke, so it stays visible beside the bar.
    case Glyph::Exclamation:
      StrokePolyline(canvas, {{cx, cy - r * 0.5}, {cx, cy + r * 0.1}}, style::kWhite, stroke);
      FillCircle(canvas, cx, cy + r * 0.48, stroke * 0.62, style::kWhite);
      break;
    case Glyph::Info:
      FillCircle(canvas, cx, cy - r * 0.48, stroke * 0.62, style::kWhite);
      StrokePolyline(canvas, {{cx, cy - r * 0.1}, {cx, cy + r * 0.5}}, style::kWhite, stroke);
      break;
  }
}

// Stacks translucent round rectangles from the largest to the smallest, so their alphas add up
// towards the rectangle. They cover its inside as well, which is why callers draw the shadow
// before the body.
void DrawShadow(gfx::Canvas& canvas, const Rect& rect, double radius, int spread, double strength) {
  for (int i = spread; i >= 1; --i) {
    const double falloff = 1.0 - static_cast<double>(i) / (spread + 1);
    // Falloff is squared for a soft outer edge, and the cast truncates: spread 5 and strength 0.12
    // give alphas 0, 1, 3, 6 and 9 from the outside in. A strength up to 2.2 keeps the value
    // within a byte.
    const auto alpha = static_cast<std::uint8_t>(255 * strength * falloff * falloff / 2.2);
    // The vertical offset of a third of the spread, in whole pixels, makes the shadow fall
    // slightly downwards.
    canvas.FillRoundRect(Rect{rect.x - i, rect.y - i + spread / 3, rect.width + 2 * i, rect.height + 2 * i},
                         radius + i, Colour::FromRgb(0x1A, 0x2A, 0x40, alpha));
  }
}

void DrawToggle(gfx::Canvas& canvas, const Rect& track, bool on) {
  const double r = track.height / 2.0;
  canvas.FillRoundRect(track, r, on ? style::kAccent : style::kMuted);
  // Leaves a 2.5 pixel margin around the knob, so the track has to be higher than 5 pixels. On a
  // 40 x 20 track at the origin, the knob has radius 7.5 and its centre at x 30 when on, 10 when
  // off.
  const double knobR = r - 2.5;
  const double cx = on ? track.Right() - r : track.x + r;
  FillCircle(canvas, cx, track.y + r, knobR, style::kWhite);
}

void DrawTap(gfx::Canvas& canvas, double cx, double cy, double radius) {
  // The discs overlap, so their alphas build up towards the middle and the edges of the smaller
  // ones read as rings.
  FillCircle(canvas, cx, cy, radius, style::kAccent.WithAlpha(40));
  FillCircle(canvas, cx, cy, radius * 0.62, style::kAccent.WithAlpha(70));
  FillCircle(canvas, cx, cy, radius * 0.3, style::kAccent.WithAlpha(210));
}

// Computes the screen area that DrawPhone fills and hands to its painter, so callers can place
// things on it without drawing. A 110 x 170 body has borders of 6 at the sides, 15 above and 12
// below, leaving 98 x 143. With the minimum borders, a body must exceed 8 x 18 to leave any
// screen.
Rect PhoneScreen(const Rect& body) {
  const int side = std::max(4, body.width / 18);
  const int top = std::max(10, body.height / 11);
  const int bottom = std::max(8, body.height / 14);
  return Rect{body.x + side, body.y + top, body.width - 2 * side, body.height - top - bottom};
}

void DrawPhone(gfx::Canvas& canvas, const Rect& body, const ScreenPainter& screen) {
  const double radius = body.width * 0.14;
  DrawShadow(canvas, body, radius, 5, 0.12);
  canvas.FillRoundRect(body, radius, style::kDevice);
  // A lighter rim gives the body some depth.
  canvas.DrawRoundRect(body.Inset(1, 1), radius - 1, gfx::Pen{Colour::FromRgb(0x4A, 0x53, 0x61), 1.5});
  const Rect s = PhoneScreen(body);
  canvas.FillRoundRect(s, std::max(2.0, radius * 0.35), style::kWhite);
  // Calling an empty std::function throws, so a phone without a painter keeps its blank white
  // screen.
  if (screen) {
    // The clip has the same rounded shape as the white fill, which keeps the painter's content off
    // the body at the corners. It must be popped before the earpiece, which lies outside the
    // screen.
    canvas.PushClip(gfx::Path::RoundRect(s, std::max(2.0, radius * 0.35)));
    screen(canvas, s);
    canvas.PopClip();
  }
  // Earpiece and camera above the screen.
  const int earW = body.width / 5;
  // Halfway down the top border. The bar covers three rows starting one above earY, so its middle
  // is earY + 0.5, the height used for the camera too.
  const int earY = body.y + (s.y - body.y) / 2;
  canvas.FillRoundRect(Rect{body.x + (body.width - earW) / 2, earY - 1, earW, 3}, 1.5,
                       Colour::FromRgb(0x55, 0x5E, 0x6C));
  FillCircle(canvas, body.x + body.width / 2.0 + earW * 0.75, earY + 0.5, 1.8,
             Colour::FromRgb(0x55, 0x5E, 0x6C));
}

void DrawMonitor(gfx::Canvas& canvas, const Rect& box, const ScreenPainter& screen) {
  const int standH = box.height / 5;
  const Rect display{box.x, box.y, box.width, box.height - standH};
  // Stand: a neck and a foot.
  const int neckW = box.width / 7;
  // The neck starts 2 pixels under the display, which is painted later and hides the overlap. Its
  // height of standH - 4 makes it end exactly at the top of the 6 pixel foot.
  canvas.FillRect(Rect{box.x + (box.width - neckW) / 2, display.Bottom() - 2, neckW, standH - 4},
                  Colour::FromRgb(0xC5, 0xCC, 0xD6));
  const int footW = box.width * 2 / 5;
  canvas.FillRoundRect(Rect{box.x + (box.width - footW) / 2, box.Bottom() - 6, footW, 6}, 3,
                       Colour::FromRgb(0xB3, 0xBC, 0xC8));
  DrawShadow(canvas, display, 8, 5, 0.10);
  canvas.FillRoundRect(display, 8, style::kDevice);
  const int bezel = std::max(5, box.width / 26);
  // The bottom border is 6 pixels thicker than the others to hold the small light. A 190 x 150 box
  // has a 190 x 120 display, a bezel of 7 and a 176 x 100 screen.
  const Rect s{display.x + bezel, display.y + bezel, display.width - 2 * bezel,
               display.height - 2 * bezel - 6};
  canvas.FillRect(s, style::kWhite);
  if (screen) {
    canvas.PushClip(s);
    screen(canvas, s);
    canvas.PopClip();
  }
  // Half the bezel plus 3 is the middle of the thicker bottom border.
  FillCircle(canvas, display.x + display.width / 2.0, display.Bottom() - bezel / 2.0 - 3, 1.8,
             Colour::FromRgb(0x55, 0x5E, 0x6C));
}

Rect DrawDesktopWindow(gfx::Canvas& canvas, const Rect& frame, const std::string& title) {
  DrawShadow(canvas, frame, 6, 7, 0.16);
  canvas.FillRoundRect(frame, 6, style::kWhite);
  canvas.DrawRoundRect(frame, 6, gfx::Pen{style::kLine, 1});
  const int barH = 28;
  // The title bar is a plain rectangle, so the clip is what keeps its top corners inside the
  // rounded frame.
  canvas.PushClip(gfx::Path::RoundRect(frame, 6));
  canvas.FillRect(Rect{frame.x, frame.y, frame.width, barH}, style::kPanel);
  canvas.FillRect(Rect{frame.x, frame.y + barH, frame.width, 1}, style::kLine);
  canvas.PopClip();
  // The text area stops 48 pixels before the right edge, clear of the cross, and TextLine shortens
  // a longer title with an ellipsis.
  TextLine(canvas, title, style::Regular(12), style::kInk,
           Rect{frame.x + 12, frame.y, frame.width - 60, barH});
  DrawCross(canvas, Rect{frame.Right() - 24, frame.y + 8, 12, 12}, style::kGrey, 1.4);
  // The extra pixel skips the separator line: a frame 200 high leaves a body of 171.
  return Rect{frame.x, frame.y + barH + 1, frame.width, frame.height - barH - 1};
}

void DrawDesktopButton(gfx::Canvas& canvas, const Rect& rect, const std::string& text, bool primary) {
  if (primary) {
    canvas.FillRoundRect(rect, 4, style::kAccent);
    TextLine(canvas, text, style::Bold(12), style::kWhite, rect, gfx::HAlign::Center);
  } else {
    canvas.FillRoundRect(rect, 4, style::kWhite);
    canvas.DrawRoundRect(rect, 4, gfx::Pen{style::kMuted, 1});
    TextLine(canvas, text, style::Regular(12), style::kInk, rect, gfx::HAlign::Center);
  }
}

// Draws the outline directly with cairo because it needs curves, then puts the glyph on top. None
// and Info leave the shield plain.
void DrawShield(gfx::Canvas& canvas, const Rect& box, Colour fill, Glyph glyph) {
  const double x = box.x, y = box.y, w = box.width, h = box.height;
  cairo_t* cr = gfx::CairoContext(canvas);
  cairo_save(cr);
  cairo_new_path(cr);
  // The outline runs clockwise from the top centre: right shoulder, bottom tip, left shoulder and
  // back. The left curves mirror the right ones, so a change on one side needs its counterpart.
  cairo_move_to(cr, x + w / 2, y);
  cairo_curve_to(cr, x + w * 0.72, y + h * 0.1, x + w * 0.9, y + h * 0.12, x + w, y + h * 0.14);
  cairo_curve_to(cr, x + w, y + h * 0.62, x + w * 0.78, y + h * 0.86, x + w / 2, y + h);
  cairo_curve_to(cr, x + w * 0.22, y + h * 0.86, x, y + h * 0.62, x, y + h * 0.14);
  cairo_curve_to(cr, x + w * 0.1, y + h * 0.12, x + w * 0.28, y + h * 0.1, x + w / 2, y);
  cairo_close_path(cr);
  SetColour(cr, fill);
  cairo_fill(cr);
  cairo_restore(cr);
  // Centred across the width but set above the middle, because the shield narrows towards its tip.
  const Rect inner{box.x + box.width / 6, box.y + box.height / 8, box.width * 2 / 3, box.height * 2 / 3};
  const double stroke = std::max(1.6, w * 0.1);
  if (glyph == Glyph::Check) DrawCheck(canvas, inner, style::kWhite, stroke);
  if (glyph == Glyph::Cross) DrawCross(canvas, inner, style::kWhite, stroke);
  if (glyph == Glyph::Exclamation) {
    const double cx = x + w / 2;
    StrokePolyline(canvas, {{cx, y + h * 0.25}, {cx, y + h * 0.55}}, style::kWhite, stroke);
    FillCircle(canvas, cx, y + h * 0.72, stroke * 0.65, style::kWhite);
  }
}

// Changes just the two alignments of a default TextFormat; TextLine is the variant for one line,
// centred vertically and cut with an ellipsis.
void Text(gfx::Canvas& canvas, const std::string& text, const gfx::Font& font, Colour colour,
          const Rect& rect, gfx::HAlign align, gfx::VAlign valign) {
  gfx::TextFormat format;
  format.horizontal = align;
  format.vertical = valign;
  canvas.DrawText(std::string_view(text), font, colour, rect, format);
}

void TextLine(gfx::Canvas& canvas, const std::string& text, const gfx::Font& font, Colour colour,
              const Rect& rect, gfx::HAlign align) {
  gfx::TextFormat format = gfx::TextFormat::SingleLine(align, gfx::VAlign::Center);
  format.endEllipsis = true;
  canvas.DrawText(std::string_view(text), font, colour, rect, format);
}

}  // namespace theme

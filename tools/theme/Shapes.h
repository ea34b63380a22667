#pragma once

#include <functional>
#include <string>
#include <vector>

#include "gfx/Canvas.h"

// Drawing elements shared by the theme's icons and pictures.
namespace theme {

struct PointF {
  double x;
  double y;
};

// Strokes with round caps and joins (check marks, arrows, glyph outlines).
void StrokePolyline(gfx::Canvas& canvas, const std::vector<PointF>& points, gfx::Colour colour, double width,
                    bool closed = false);
void StrokeArc(gfx::Canvas& canvas, double cx, double cy, double radius, double fromDegrees, double toDegrees,
               gfx::Colour colour, double width);
void FillCircle(gfx::Canvas& canvas, double cx, double cy, double radius, gfx::Colour colour);
void FillPolygon(gfx::Canvas& canvas, const std::vector<PointF>& points, gfx::Colour colour);

// Glyphs drawn inside a square box, sized by it.
void DrawCheck(gfx::Canvas& canvas, const gfx::Rect& box, gfx::Colour colour, double width);
void DrawCross(gfx::Canvas& canvas, const gfx::Rect& box, gfx::Colour colour, double width);
enum class Direction { Left, Right, Up, Down };
void DrawChevron(gfx::Canvas& canvas, const gfx::Rect& box, Direction direction, gfx::Colour colour,
                 double width);
// A straight arrow with an open head.
void DrawArrow(gfx::Canvas& canvas, PointF from, PointF to, gfx::Colour colour, double width, double head);

// A filled circle with a white glyph: the state badges of the theme.
enum class Glyph { None, Check, Cross, Exclamation, Info };
void DrawBadge(gfx::Canvas& canvas, const gfx::Rect& circle, gfx::Colour fill, Glyph glyph);

// A soft drop shadow under a rounded rectangle.
void DrawShadow(gfx::Canvas& canvas, const gfx::Rect& rect, double radius, int spread = 6,
                double strength = 0.10);

// An on/off switch of a phone settings screen.
void DrawToggle(gfx::Canvas& canvas, const gfx::Rect& track, bool on);

// A touch mark: concentric rings where a finger taps.
void DrawTap(gfx::Canvas& canvas, double cx, double cy, double radius);

// A phone seen from the front: dark rounded body, screen drawn by `screen` (clipped to it).
using ScreenPainter = std::function<void(gfx::Canvas&, const gfx::Rect&)>;
void DrawPhone(gfx::Canvas& canvas, const gfx::Rect& body, const ScreenPainter& screen = {});
gfx::Rect PhoneScreen(const gfx::Rect& body);
// A desktop monitor on a stand; the screen is drawn by `screen`.
void DrawMonitor(gfx::Canvas& canvas, const gfx::Rect& box, const ScreenPainter& screen = {});

// A desktop dialog window: soft shadow, white body, light title bar with the title; returns the body
// below the title bar.
gfx::Rect DrawDesktopWindow(gfx::Canvas& canvas, const gfx::Rect& frame, const std::string& title);
// A desktop push button; `primary` is the accented one.
void DrawDesktopButton(gfx::Canvas& canvas, const gfx::Rect& rect, const std::string& text, bool primary);
// A shield with a glyph, the emblem of system security prompts.
void DrawShield(gfx::Canvas& canvas, const gfx::Rect& box, gfx::Colour fill, Glyph glyph);

// Text helpers over Canvas::DrawText (UTF-8).
void Text(gfx::Canvas& canvas, const std::string& text, const gfx::Font& font, gfx::Colour colour,
          const gfx::Rect& rect, gfx::HAlign align = gfx::HAlign::Left,
          gfx::VAlign valign = gfx::VAlign::Top);
void TextLine(gfx::Canvas& canvas, const std::string& text, const gfx::Font& font, gfx::Colour colour,
              const gfx::Rect& rect, gfx::HAlign align = gfx::HAlign::Left);

}  // namespace theme

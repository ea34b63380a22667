/*
 * Paints the body shared by controls and works out the colours for it. A control's Paint first
 * calls AskParentColours, then passes the fill, faded if it is disabled, to Body, and draws its
 * own content on top. Nothing is kept between calls.
 */
#include "view/ControlPaint.h"

#include <algorithm>

#include "gfx/Path.h"
#include "win/Window.h"

namespace view::paint {

namespace {

// A rounded rectangle outline through pixel centres, so that a one-pixel pen stays crisp.
gfx::Path RoundedOutline(double x, double y, double w, double h, double rx, double ry) {
  // Radii are capped at half the sides, so opposite corners cannot overlap.
  rx = std::min(rx, w / 2);
  ry = std::min(ry, h / 2);
  gfx::Path path;
  if (rx <= 0 || ry <= 0) {
    path.MoveTo(x, y).LineTo(x + w, y).LineTo(x + w, y + h).LineTo(x, y + h).Close();
    return path;
  }
  // The arcs go round the rectangle in order, each starting on the side the previous one headed
  // for; another order would cross the outline.
  path.AddArc(x, y, 2 * rx, 2 * ry, 180, 90);
  path.AddArc(x + w - 2 * rx, y, 2 * rx, 2 * ry, 270, 90);
  path.AddArc(x + w - 2 * rx, y + h - 2 * ry, 2 * rx, 2 * ry, 0, 90);
  path.AddArc(x, y + h - 2 * ry, 2 * rx, 2 * ry, 90, 90);
  path.Close();
  return path;
}

}  // namespace

void Body(gfx::Canvas& canvas, const gfx::Rect& rect, gfx::Colour fill, int cornerWidth, int cornerHeight,
          std::optional<gfx::Colour> border) {
  if (rect.IsEmpty()) return;
  // The corner sizes are full ellipse axes, halved into radii below: 8 x 8 gives a radius of 4. If
  // either is 0 the corners are square.
  const bool rounded = cornerWidth > 0 && cornerHeight > 0;
  if (rounded) {
    canvas.FillPath(gfx::Path::RoundRect(rect, cornerWidth / 2.0, cornerHeight / 2.0), fill);
  } else {
    canvas.FillRect(rect, fill);
  }
  if (!border) return;
  if (rounded) {
    // A 1-pixel pen's coordinates are the centres of the pixels it covers: the edge pixels of the rectangle.
    canvas.DrawPath(RoundedOutline(rect.x, rect.y, rect.width - 1.0, rect.height - 1.0, cornerWidth / 2.0,
                                   cornerHeight / 2.0),
                    gfx::Pen{*border, 1});
  } else {
    canvas.FrameRect(rect, gfx::Pen{*border, 1});
  }
}

gfx::Colour Faded(gfx::Colour colour, gfx::Colour towards) {
  // The sum is an int, so it cannot overflow a byte: 0x60 towards white is (96 + 255) / 2 = 175.
  // Alpha is taken from `colour` alone.
  auto mix = [](int a, int b) { return static_cast<std::uint8_t>((a + b) / 2); };
  return gfx::Colour::FromRgb(mix(colour.Red(), towards.Red()), mix(colour.Green(), towards.Green()),
                              mix(colour.Blue(), towards.Blue()), colour.Alpha());
}

gfx::Rect CentredIn(const gfx::Rect& box, gfx::Size size) {
  return gfx::Rect{box.x + (box.width - size.width) / 2, box.y + (box.height - size.height) / 2, size.width,
                   size.height};
}

ParentColours AskParentColours(win::WindowHandle control, win::MessageId request, const gfx::Font& font) {
  win::ControlColours colours;
  colours.font = &font;
  const win::Brush* brush = win::RequestControlColours(control, request, colours);
  std::optional<gfx::Colour> fill;
  if (brush != nullptr && !brush->IsHollow()) {
    fill = brush->Colour();
  } else if (colours.mode == win::BackgroundMode::Opaque) {
    fill = colours.background;
  }
  // The result refers to a font without owning it, either the parent's or the one passed in, so
  // that font must outlive the result.
  return ParentColours{colours, fill, colours.font != nullptr ? *colours.font : font};
}

}  // namespace view::paint

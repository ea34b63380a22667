#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Colour.h"
#include "gfx/Font.h"
#include "gfx/Path.h"
#include "gfx/Rect.h"
#include "gfx/Surface.h"
#include "gfx/Text.h"

namespace gfx {

class StyledTextLayout;
namespace detail {
struct NativeAccess;
}  // namespace detail

// A pen for outlines: a solid colour and a width in pixels. A width of 0 (or less) draws one pixel wide,
// as a GDI pen does.
struct Pen {
  Colour colour;
  double width = 1;
};

// The painter of one paint: draws into a Surface (through a Cairo context on Linux, a GDI+ Graphics on
// Windows). Coordinates are canvas
// pixels: (0, 0) is the canvas origin, which lies at `origin` on the surface, and nothing is drawn
// outside the clip rectangle (canvas coordinates) nor outside the surface.
//
// Pixel model: a filled rectangle {x, y, w, h} covers exactly the pixels x .. x + w - 1 and
// y .. y + h - 1; so do filled round rectangles, ellipses and paths (coordinates are pixel edges).
// A horizontal or vertical line covers whole pixels as GDI's LineTo: from its start up to, not
// including, its end, the pen centred on the line (a 1-pixel line from (0, 5) to (10, 5) is row 5,
// x 0 to 9). Other strokes (slanted lines, DrawPath) are centred on their coordinates, which name
// pixel centres for odd pen widths and pixel edges for even ones, so integer strokes stay crisp.
// Outlines of shapes given by a rectangle (FrameRect, DrawRectangle, DrawRoundRect, DrawEllipse) lie
// inside that rectangle, as a GDI Rectangle with a 1-pixel pen.
class Canvas {
 public:
  explicit Canvas(Surface& target);
  Canvas(Surface& target, Point origin, std::optional<Rect> clip = std::nullopt);
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  Surface& Target() { return target_; }
  Point Origin() const { return origin_; }

  // Shapes are anti-aliased unless turned off (text always is).
  void SetAntialias(bool on);
  bool Antialias() const { return antialias_; }
  // Scaled images are interpolated smoothly unless turned off (then each pixel becomes a sharp block,
  // as a QR code wants).
  void SetImageSmoothing(bool on) { smoothImages_ = on; }
  bool ImageSmoothing() const { return smoothImages_; }

  // Everything drawn from now on is scaled by the factor (lengths, text, images): a picture painted at
  // its base size fills a surface that is `factor` times larger. Call it before drawing.
  void Scale(double factor);

  // Clipping: each push narrows the clip (to the rectangle or the path's inside); PopClip undoes the
  // last push. PushClip also saves the anti-alias setting, which PopClip restores.
  void PushClip(const Rect& rect);
  void PushClip(const Path& path);
  void PopClip();
  // The clip's bounding rectangle in canvas coordinates.
  Rect ClipBounds() const;

  // Replaces the pixels of the rectangle (the whole clip without one) with the colour, alpha included.
  void Clear(Colour colour = Colour::Transparent());
  void ClearRect(const Rect& rect, Colour colour);

  void FillRect(const Rect& rect, Colour colour);
  void FrameRect(const Rect& rect, const Pen& pen);
  // GDI Rectangle: the outline inside the rectangle, the inside filled when a fill is given.
  void DrawRectangle(const Rect& rect, const Pen& pen, std::optional<Colour> fill = std::nullopt);
  void DrawLine(Point from, Point to, const Pen& pen);
  void DrawLine(double x1, double y1, double x2, double y2, const Pen& pen);
  void FillRoundRect(const Rect& rect, double radius, Colour colour);
  void DrawRoundRect(const Rect& rect, double radius, const Pen& pen);
  void FillEllipse(const Rect& box, Colour colour);
  void DrawEllipse(const Rect& box, const Pen& pen);
  void FillPath(const Path& path, Colour colour);
  void DrawPath(const Path& path, const Pen& pen);

  // The current frame of the bitmap (or `source`, a part of it in bitmap pixels) scaled into `dest`,
  // with an overall opacity.
  void DrawImage(const Bitmap& bitmap, const Rect& dest, std::optional<Rect> source = std::nullopt,
                 double alpha = 1.0);
  void DrawImage(const Bitmap& bitmap, Point at) {
    DrawImage(bitmap, Rect::FromOriginSize(at, bitmap.GetSize()));
  }
  // A surface (or a part of it) drawn unscaled with its top-left corner at `at`, blended over what is
  // there; with `replace` its pixels replace the destination's, alpha included.
  void DrawSurface(const Surface& surface, Point at, std::optional<Rect> source = std::nullopt,
                   bool replace = false);
  void DrawSurface(const Surface& surface, const Rect& dest, const Rect& source, double alpha = 1.0);

  // Text laid out in the rectangle by `format`; UTF-16 or UTF-8.
  void DrawText(std::u16string_view text, const Font& font, Colour colour, const Rect& rect,
                const TextFormat& format = {});
  void DrawText(std::string_view utf8, const Font& font, Colour colour, const Rect& rect,
                const TextFormat& format = {});
  SizeF MeasureText(std::u16string_view text, const Font& font, int maxWidth = kUnboundedWidth) const {
    return gfx::MeasureText(text, font, maxWidth);
  }
  // A laid-out text with styled runs (gfx/StyledText.h), its first line's top-left corner at `at`; the
  // runs without a colour of their own take `colour`.
  void DrawStyledText(const StyledTextLayout& text, Colour colour, Point at);

 private:
  friend struct detail::NativeAccess;
  struct Impl;  // the back end's drawing state
  void ApplyPath(const Path& path);
  void Stroke(const Pen& pen);

  Surface& target_;
  Point origin_;
  std::unique_ptr<Impl> impl_;
  bool antialias_ = true;
  bool smoothImages_ = true;
  std::vector<bool> savedAntialias_;
};

}  // namespace gfx

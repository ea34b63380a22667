#include "gfx/Canvas.h"

#include <algorithm>
#include <cmath>

#include "gfx/detail/PenMetrics.h"
#include "gfx/gdiplus/Native.h"

namespace gfx {
namespace {

using detail::StrokeOffset;
using detail::StrokeWidth;

Gdiplus::Color ToGdiplus(Colour colour) {
  return Gdiplus::Color(colour.Alpha(), colour.Red(), colour.Green(), colour.Blue());
}

Gdiplus::RectF ToRectF(const Rect& rect) {
  return Gdiplus::RectF(static_cast<Gdiplus::REAL>(rect.x), static_cast<Gdiplus::REAL>(rect.y),
                        static_cast<Gdiplus::REAL>(rect.width), static_cast<Gdiplus::REAL>(rect.height));
}

Gdiplus::PointF ToPointF(double x, double y) {
  return Gdiplus::PointF(static_cast<Gdiplus::REAL>(x), static_cast<Gdiplus::REAL>(y));
}

// Our figure in GDI+ form. Lines and arcs join the point before them as in Cairo: a move starts a figure
// without a point of its own, an arc after it is joined to it by a line, a closed figure's next line
// starts at the figure's start.
void AddToPath(Gdiplus::GraphicsPath& out, const Path& path, double dx = 0, double dy = 0) {
  out.SetFillMode(Gdiplus::FillModeWinding);
  bool hasCurrent = false, figureHasPoints = false;
  Gdiplus::PointF current, figureStart;
  auto lineTo = [&](Gdiplus::PointF to) {
    if (!hasCurrent) {
      current = figureStart = to;
      hasCurrent = true;
      return;
    }
    out.AddLine(current, to);
    figureHasPoints = true;
    current = to;
  };
  for (const Path::Op& op : path.Ops()) {
    switch (op.kind) {
      case Path::Op::Move:
        out.StartFigure();
        current = figureStart = ToPointF(op.x + dx, op.y + dy);
        hasCurrent = true;
        figureHasPoints = false;
        break;
      case Path::Op::Line: lineTo(ToPointF(op.x + dx, op.y + dy)); break;
      case Path::Op::Arc: {
        const double rx = op.width / 2, ry = op.height / 2;
        const double start = op.start * 3.14159265358979323846 / 180.0;
        const double end = (op.start + op.sweep) * 3.14159265358979323846 / 180.0;
        const double cx = op.x + dx + rx, cy = op.y + dy + ry;
        const Gdiplus::PointF from = ToPointF(cx + rx * std::cos(start), cy + ry * std::sin(start));
        const Gdiplus::PointF to = ToPointF(cx + rx * std::cos(end), cy + ry * std::sin(end));
        if (rx <= 0 || ry <= 0) {  // a flat ellipse: the arc is the line to its end point
          lineTo(to);
          break;
        }
        if (hasCurrent && !figureHasPoints && (current.X != from.X || current.Y != from.Y)) {
          out.AddLine(current, from);
        }
        out.AddArc(static_cast<Gdiplus::REAL>(op.x + dx), static_cast<Gdiplus::REAL>(op.y + dy),
                   static_cast<Gdiplus::REAL>(op.width), static_cast<Gdiplus::REAL>(op.height),
                   static_cast<Gdiplus::REAL>(op.start), static_cast<Gdiplus::REAL>(op.sweep));
        if (!hasCurrent) figureStart = from;
        hasCurrent = figureHasPoints = true;
        current = to;
        break;
      }
      case Path::Op::ClosePath:
        out.CloseFigure();
        current = figureStart;
        figureHasPoints = false;
        break;
    }
  }
  // Curves as lines a twentieth of a pixel close to them: finer than GDI+'s default, so that a
  // rasteriser without anti-aliasing (Wine's) still reaches the pixels a curve's extremes cover.
  out.Flatten(nullptr, 0.05f);
}

// Paths and strokes are drawn in GDI+'s pixel-centre model moved by half a device pixel, which is what
// PixelOffsetModeHalf means; spelled out because Wine's GDI+ honours the offset mode for rectangles and
// images but not for paths and pens.
class PathPixels {
 public:
  explicit PathPixels(Gdiplus::Graphics& g) : g_(g), state_(g.Save()) {
    g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeNone);
    g.TranslateTransform(-0.5f, -0.5f, Gdiplus::MatrixOrderAppend);
  }
  ~PathPixels() { g_.Restore(state_); }
  PathPixels(const PathPixels&) = delete;
  PathPixels& operator=(const PathPixels&) = delete;

 private:
  Gdiplus::Graphics& g_;
  Gdiplus::GraphicsState state_;
};

void StrokePath(Gdiplus::Graphics& g, const Path& path, const Pen& pen, double offset) {
  const PathPixels pixels(g);
  Gdiplus::GraphicsPath figure;
  AddToPath(figure, path, offset, offset);
  Gdiplus::Pen stroke(ToGdiplus(pen.colour), static_cast<Gdiplus::REAL>(StrokeWidth(pen)));
  stroke.SetLineJoin(Gdiplus::LineJoinMiter);
  g.DrawPath(&stroke, &figure);
}

// Mirrored tiles around the part make scaling sample neither outside it nor transparency beyond the
// image's border, as a padded Cairo pattern does.
void MirrorEdges(Gdiplus::ImageAttributes& attributes) {
  attributes.SetWrapMode(Gdiplus::WrapModeTileFlipXY);
}

// Destinations up to this many pixels are scaled in a scratch surface (DrawPicture).
constexpr long long kMaxScratchPixels = 4096LL * 4096;

void DrawPicture(Gdiplus::Graphics& g, Gdiplus::Image& image, bool smooth, const Rect& bounds,
                 const Rect& dest, const Rect& source, double alpha, bool replace);

// The part scaled to `size` at the origin of a surface of that size. Wine's GDI+ places a scaled image
// by a rounding of its position that loses its first column or row at many positions and scales (a
// 20-pixel image drawn 30 wide at x 10 began at x 11), while it places it exactly at the origin and
// draws an unscaled image exactly anywhere: scaled there, the picture is then drawn unscaled.
std::unique_ptr<Surface> ScaledPart(Gdiplus::Image& image, bool smooth, const Rect& part, Size size) {
  auto scaled = std::make_unique<Surface>(size.width, size.height);
  const std::unique_ptr<Gdiplus::Bitmap> target = gdiplus::WrapSurface(*scaled);
  if (!target) return nullptr;
  Gdiplus::Graphics sg(target.get());
  sg.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  sg.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  sg.SetInterpolationMode(smooth ? Gdiplus::InterpolationModeHighQualityBilinear
                                 : Gdiplus::InterpolationModeNearestNeighbor);
  Gdiplus::ImageAttributes attributes;
  MirrorEdges(attributes);
  sg.DrawImage(&image, ToRectF(Rect{0, 0, size.width, size.height}), static_cast<Gdiplus::REAL>(part.x),
               static_cast<Gdiplus::REAL>(part.y), static_cast<Gdiplus::REAL>(part.width),
               static_cast<Gdiplus::REAL>(part.height), Gdiplus::UnitPixel, &attributes);
  sg.Flush(Gdiplus::FlushIntentionSync);
  scaled->MarkDirty();
  return scaled;
}

// A part of an image (bounds: the whole image) scaled into `dest`.
void DrawPicture(Gdiplus::Graphics& g, Gdiplus::Image& image, bool smooth, const Rect& bounds,
                 const Rect& dest, const Rect& source, double alpha, bool replace) {
  const Rect part = source.Intersect(bounds);
  if (dest.IsEmpty() || part.IsEmpty() || alpha <= 0) return;
  const bool unscaled = dest.width == part.width && dest.height == part.height;
  if (!unscaled && static_cast<long long>(dest.width) * dest.height <= kMaxScratchPixels) {
    if (const auto scaled = ScaledPart(image, smooth, part, dest.GetSize())) {
      if (const auto picture = gdiplus::WrapSurface(*scaled)) {
        DrawPicture(g, *picture, smooth, scaled->Bounds(), dest, scaled->Bounds(), alpha, replace);
        return;
      }
    }
  }
  const Gdiplus::GraphicsState state = g.Save();
  g.SetInterpolationMode(unscaled || !smooth ? Gdiplus::InterpolationModeNearestNeighbor
                                             : Gdiplus::InterpolationModeHighQualityBilinear);
  if (replace) g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  g.IntersectClip(ToRectF(dest));
  Gdiplus::ImageAttributes attributes;
  MirrorEdges(attributes);
  if (alpha < 1) {
    Gdiplus::ColorMatrix matrix = {{{1, 0, 0, 0, 0},
                                    {0, 1, 0, 0, 0},
                                    {0, 0, 1, 0, 0},
                                    {0, 0, 0, static_cast<Gdiplus::REAL>(alpha), 0},
                                    {0, 0, 0, 0, 1}}};
    attributes.SetColorMatrix(&matrix);
  }
  g.DrawImage(&image, ToRectF(dest), static_cast<Gdiplus::REAL>(part.x), static_cast<Gdiplus::REAL>(part.y),
              static_cast<Gdiplus::REAL>(part.width), static_cast<Gdiplus::REAL>(part.height),
              Gdiplus::UnitPixel, &attributes);
  g.Restore(state);
}

}  // namespace

// A GDI+ Graphics over a GDI+ bitmap that wraps the target's pixels: what it draws lands in the
// surface's memory. Half-pixel offsets make coordinates pixel edges, as the pixel model wants.
struct Canvas::Impl {
  explicit Impl(Surface& target) : bitmap(gdiplus::WrapSurface(target)) {
    if (bitmap) graphics = std::make_unique<Gdiplus::Graphics>(bitmap.get());
  }

  std::unique_ptr<Gdiplus::Bitmap> bitmap;
  std::unique_ptr<Gdiplus::Graphics> graphics;
  std::vector<Gdiplus::GraphicsState> saved;
  // A canvas over an empty surface draws nothing; its calls go to a graphics over one pixel, clipped away.
  Surface scratch{Size{1, 1}};
};

Canvas::Canvas(Surface& target) : Canvas(target, Point{}, std::nullopt) {}

Canvas::Canvas(Surface& target, Point origin, std::optional<Rect> clip)
    : target_(target), origin_(origin), impl_(std::make_unique<Impl>(target)) {
  if (!impl_->graphics) {
    impl_->bitmap = gdiplus::WrapSurface(impl_->scratch);
    impl_->graphics = std::make_unique<Gdiplus::Graphics>(impl_->bitmap.get());
    impl_->graphics->SetClip(Gdiplus::RectF(0, 0, 0, 0));
  }
  Gdiplus::Graphics& g = *impl_->graphics;
  g.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
  g.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
  g.SetCompositingQuality(Gdiplus::CompositingQualityHighSpeed);
  g.SetTextRenderingHint(Gdiplus::TextRenderingHintAntiAliasGridFit);
  g.TranslateTransform(static_cast<Gdiplus::REAL>(origin.x), static_cast<Gdiplus::REAL>(origin.y));
  if (clip) {
    g.IntersectClip(ToRectF(Rect{clip->x, clip->y, std::max(0, clip->width), std::max(0, clip->height)}));
  }
}

Canvas::~Canvas() {
  if (impl_->graphics) impl_->graphics->Flush(Gdiplus::FlushIntentionSync);
}

Gdiplus::Graphics& detail::NativeAccess::GraphicsOf(Canvas& canvas) { return *canvas.impl_->graphics; }

void Canvas::SetAntialias(bool on) {
  antialias_ = on;
  impl_->graphics->SetSmoothingMode(on ? Gdiplus::SmoothingModeAntiAlias : Gdiplus::SmoothingModeNone);
}

void Canvas::PushClip(const Rect& rect) {
  savedAntialias_.push_back(antialias_);
  impl_->saved.push_back(impl_->graphics->Save());
  impl_->graphics->IntersectClip(
      ToRectF(Rect{rect.x, rect.y, std::max(0, rect.width), std::max(0, rect.height)}));
}

void Canvas::PushClip(const Path& path) {
  savedAntialias_.push_back(antialias_);
  impl_->saved.push_back(impl_->graphics->Save());
  Gdiplus::GraphicsPath figure;
  AddToPath(figure, path);
  Gdiplus::Region region(&figure);
  impl_->graphics->IntersectClip(&region);
}

void Canvas::PopClip() {
  if (savedAntialias_.empty()) return;
  impl_->graphics->Restore(impl_->saved.back());
  impl_->saved.pop_back();
  antialias_ = savedAntialias_.back();
  savedAntialias_.pop_back();
}

void Canvas::Scale(double factor) {
  if (factor > 0 && std::isfinite(factor)) {
    impl_->graphics->ScaleTransform(static_cast<Gdiplus::REAL>(factor), static_cast<Gdiplus::REAL>(factor));
  }
}

Rect Canvas::ClipBounds() const {
  Gdiplus::RectF bounds;
  impl_->graphics->GetClipBounds(&bounds);
  const Rect clip =
      Rect::FromLTRB(static_cast<int>(std::floor(bounds.X)), static_cast<int>(std::floor(bounds.Y)),
                     static_cast<int>(std::ceil(bounds.X + bounds.Width)),
                     static_cast<int>(std::ceil(bounds.Y + bounds.Height)));
  return clip.Intersect(target_.Bounds().Offset(-origin_.x, -origin_.y));
}

void Canvas::Clear(Colour colour) {
  Gdiplus::RectF bounds;
  impl_->graphics->GetClipBounds(&bounds);
  Gdiplus::Graphics& g = *impl_->graphics;
  const Gdiplus::CompositingMode mode = g.GetCompositingMode();
  g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  Gdiplus::SolidBrush brush(ToGdiplus(colour));
  g.FillRectangle(&brush, bounds);
  g.SetCompositingMode(mode);
}

void Canvas::ClearRect(const Rect& rect, Colour colour) {
  if (rect.IsEmpty()) return;
  Gdiplus::Graphics& g = *impl_->graphics;
  const Gdiplus::CompositingMode mode = g.GetCompositingMode();
  g.SetCompositingMode(Gdiplus::CompositingModeSourceCopy);
  Gdiplus::SolidBrush brush(ToGdiplus(colour));
  g.FillRectangle(&brush, ToRectF(rect));
  g.SetCompositingMode(mode);
}

void Canvas::FillRect(const Rect& rect, Colour colour) {
  if (rect.IsEmpty()) return;
  Gdiplus::SolidBrush brush(ToGdiplus(colour));
  impl_->graphics->FillRectangle(&brush, ToRectF(rect));
}

void Canvas::FrameRect(const Rect& rect, const Pen& pen) {
  if (rect.IsEmpty()) return;
  // The band between the rectangle and the rectangle inset by the pen width.
  const double width = StrokeWidth(pen);
  Gdiplus::GraphicsPath band(Gdiplus::FillModeAlternate);
  band.AddRectangle(ToRectF(rect));
  const double innerWidth = rect.width - 2 * width;
  const double innerHeight = rect.height - 2 * width;
  if (innerWidth > 0 && innerHeight > 0) {
    band.AddRectangle(
        Gdiplus::RectF(static_cast<Gdiplus::REAL>(rect.x + width), static_cast<Gdiplus::REAL>(rect.y + width),
                       static_cast<Gdiplus::REAL>(innerWidth), static_cast<Gdiplus::REAL>(innerHeight)));
  }
  Gdiplus::SolidBrush brush(ToGdiplus(pen.colour));
  impl_->graphics->FillPath(&brush, &band);
}

void Canvas::DrawLine(double x1, double y1, double x2, double y2, const Pen& pen) {
  const double offset = StrokeOffset(StrokeWidth(pen));
  Gdiplus::Pen stroke(ToGdiplus(pen.colour), static_cast<Gdiplus::REAL>(StrokeWidth(pen)));
  const PathPixels pixels(*impl_->graphics);
  impl_->graphics->DrawLine(&stroke, ToPointF(x1 + offset, y1 + offset), ToPointF(x2 + offset, y2 + offset));
}

void Canvas::DrawRoundRect(const Rect& rect, double radius, const Pen& pen) {
  if (rect.IsEmpty()) return;
  // The outline lies inside the rectangle: its centre line runs half a pen width in.
  const double width = StrokeWidth(pen);
  const double half = width / 2;
  StrokePath(*impl_->graphics,
             Path::RoundRect(rect.x + half, rect.y + half, rect.width - width, rect.height - width,
                             radius - half, radius - half),
             pen, 0);
}

void Canvas::DrawEllipse(const Rect& box, const Pen& pen) {
  if (box.IsEmpty()) return;
  const double width = StrokeWidth(pen);
  const double half = width / 2;
  StrokePath(*impl_->graphics,
             Path().AddArc(box.x + half, box.y + half, box.width - width, box.height - width, 0, 360).Close(),
             pen, 0);
}

void Canvas::FillPath(const Path& path, Colour colour) {
  if (path.IsEmpty()) return;
  Gdiplus::GraphicsPath figure;
  AddToPath(figure, path);
  Gdiplus::SolidBrush brush(ToGdiplus(colour));
  const PathPixels pixels(*impl_->graphics);
  impl_->graphics->FillPath(&brush, &figure);
}

void Canvas::DrawPath(const Path& path, const Pen& pen) {
  if (path.IsEmpty()) return;
  StrokePath(*impl_->graphics, path, pen, StrokeOffset(StrokeWidth(pen)));
}

void Canvas::DrawImage(const Bitmap& bitmap, const Rect& dest, std::optional<Rect> source, double alpha) {
  const Rect bounds{0, 0, bitmap.Width(), bitmap.Height()};
  DrawPicture(*impl_->graphics, gdiplus::ImageOf(bitmap), smoothImages_, bounds, dest,
              source.value_or(bounds), alpha, false);
}

void Canvas::DrawSurface(const Surface& surface, Point at, std::optional<Rect> source, bool replace) {
  const Rect part = source.value_or(surface.Bounds()).Intersect(surface.Bounds());
  if (part.IsEmpty()) return;
  const std::unique_ptr<Gdiplus::Bitmap> image = gdiplus::WrapSurface(surface);
  if (image)
    DrawPicture(*impl_->graphics, *image, smoothImages_, surface.Bounds(),
                Rect::FromOriginSize(at, part.GetSize()), part, 1.0, replace);
}

void Canvas::DrawSurface(const Surface& surface, const Rect& dest, const Rect& source, double alpha) {
  const std::unique_ptr<Gdiplus::Bitmap> image = gdiplus::WrapSurface(surface);
  if (image)
    DrawPicture(*impl_->graphics, *image, smoothImages_, surface.Bounds(), dest, source, alpha, false);
}

}  // namespace gfx

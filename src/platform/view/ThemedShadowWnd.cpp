/*
 * Draws a soft shadow in a popup of its own and keeps that popup aligned with another window.
 * Create sets up a watch on the target, whose messages reach Follow through ProcessMessage. Follow
 * compares the target's rectangle, visibility and corner radius with those stored at the last
 * pass, then moves, repaints, shows or hides the popup. Paint builds the pixels anew from the
 * stored radius, the size and the darkness, so a change to these shows only after a repaint.
 */
#include "view/ThemedShadowWnd.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/Surface.h"

namespace view {

namespace {

// Pixels of a shadow around a w x h target with rounded corners, darkest at the target's edge.
gfx::Surface MakeShadow(gfx::Size size, int spread, int cornerRadius, int darkness) {
  gfx::Surface surface(size);
  std::uint8_t* data = surface.Data();
  const int stride = surface.Stride();
  // The target's rectangle inside the shadow, lowered a little so the shadow falls downwards.
  const double drop = spread / 4.0;
  const double left = spread;
  const double top = spread + drop;
  const double right = size.width - spread;
  const double bottom = size.height - spread + drop;
  const double r = std::max(0, cornerRadius);
  const double cx = (left + right) / 2;
  const double cy = (top + bottom) / 2;
  // Shrinking the half-extents by r leaves a core rectangle; the distance to that core, less r, is
  // the distance to the rounded edge. Inside the target d is zero or negative and the strength
  // stays 1.
  const double hw = (right - left) / 2 - r;
  const double hh = (bottom - top) / 2 - r;
  for (int y = 0; y < size.height; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(data + static_cast<std::ptrdiff_t>(y) * stride);
    for (int x = 0; x < size.width; ++x) {
      const double dx = std::max(std::abs(x + 0.5 - cx) - hw, 0.0);
      const double dy = std::max(std::abs(y + 0.5 - cy) - hh, 0.0);
      const double d = std::sqrt(dx * dx + dy * dy) - r;
      double strength = 1.0;
      // The fade is quadratic: with spread 8, darkness 80 and d 4.5 the strength is 0.4375
      // squared, about 0.19, giving alpha 15. With spread 0 the first branch is taken, so nothing
      // divides by zero.
      if (d > 0) strength = d >= spread ? 0.0 : (1.0 - d / spread) * (1.0 - d / spread);
      const auto alpha = static_cast<std::uint32_t>(std::lround(darkness * strength));
      row[x] = alpha << 24;  // premultiplied black
    }
  }
  surface.MarkDirty();
  return surface;
}

}  // namespace

ThemedShadowWnd::ThemedShadowWnd() = default;
ThemedShadowWnd::~ThemedShadowWnd() = default;

bool ThemedShadowWnd::Create(win::WindowHandle target) {
  if (!win::IsWindow(target) || (win::GetStyle(target) & win::Style::Child) != 0 || IsWindow()) return false;
  target_ = target;
  followed_ = {};
  followedVisible_ = false;
  if (Window::Create(win::GetOwner(target), win::Rect{}, {}, win::Style::Popup, win::ExStyle::Transparent) ==
      nullptr) {
    return false;
  }
  win::WatchWindow(Handle(), target);  // told of every move, resize, show, hide and region change
  Follow();
  return true;
}

void ThemedShadowWnd::SetShadowSize(int pixels) {
  size_ = std::max(0, pixels);
  // The shadow size is not among the values Follow compares, so the stored rectangle is cleared to
  // get past its early return.
  followed_ = {};
  Follow();
}

void ThemedShadowWnd::SetDarkness(int alpha) {
  darkness_ = std::clamp(alpha, 0, 255);
  Invalidate(false);
}

void ThemedShadowWnd::Follow() {
  if (!IsWindow()) return;
  if (!win::IsWindow(target_)) {
    DestroyWindow();
    return;
  }
  const bool visible = win::IsWindowVisible(target_) && size_ > 0;
  const win::Rect target = win::GetWindowRect(target_);
  const auto region = win::GetWindowRegion(target_);
  // The region gives full ellipse axes, so a 12 x 16 ellipse yields radius 6; without a region the
  // corners are square.
  const int corner = region ? std::min(region->ellipseWidth, region->ellipseHeight) / 2 : 0;
  if (visible == followedVisible_ && target == followed_ && corner == followedCorner_) return;

  const bool appearing = visible && !followedVisible_;
  // A plain move keeps the pixels already drawn; only a new size or radius needs them rebuilt.
  const bool resized = target.GetSize() != followed_.GetSize() || corner != followedCorner_;
  followed_ = target;
  followedVisible_ = visible;
  followedCorner_ = corner;
  // The negative inset grows the rectangle: a 100 x 50 target with size 8 gets a 116 x 66 shadow.
  MoveWindow(target.Inset(-size_, -size_), resized);
  if (resized) Invalidate(false);  // new corners in the same rectangle: MoveWindow repaints nothing
  ShowWindow(visible);
  // Showing a popup raises it: put the shadow back under its target.
  if (appearing) win::SetZOrderAfter(Handle(), target_);
}

bool ThemedShadowWnd::ProcessMessage(const win::Message& m, win::Result& result) {
  switch (m.id) {
    case win::Msg::Paint: Paint(); return win::Handled(result, 0);
    case win::Msg::EraseBackground: return win::Handled(result, 1);
    case win::Msg::WatchedWindowChanged: Follow(); return win::Handled(result, 0);
  }
  return false;
}

void ThemedShadowWnd::Paint() {
  win::PaintScope scope(Handle());
  const win::Rect client = scope.ClientRect();
  if (client.IsEmpty()) return;
  const gfx::Surface shadow = MakeShadow(client.GetSize(), size_, followedCorner_, darkness_);
  scope.Canvas().DrawSurface(shadow, win::Point{0, 0}, std::nullopt, true);
}

}  // namespace view

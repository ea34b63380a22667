#include <cmath>
#include <numbers>

#include "theme/Painters.h"
#include "theme/Shapes.h"
#include "theme/Style.h"

namespace theme {
namespace {

using gfx::Colour;
using gfx::Rect;

// Mixes the accent into the light track colour: 0 gives the track, 1 the accent.
Colour Blend(Colour from, Colour to, double t) {
  auto mix = [t](int a, int b) { return static_cast<std::uint8_t>(a + (b - a) * t + 0.5); };
  return Colour::FromRgb(mix(from.Red(), to.Red()), mix(from.Green(), to.Green()),
                         mix(from.Blue(), to.Blue()));
}

}  // namespace

void PaintConnectAnimation(gfx::Canvas& c, gfx::Size s, int frame, int frameCount) {
  // Data travelling from the phone (left) to the computer (right): a bright pulse runs along a dotted
  // track and fades into the arrow head.
  const int dots = 9;
  const double left = 16, right = s.width - 30.0, cy = s.height / 2.0;
  const double head = (frame + 1.0) * (dots + 3.0) / frameCount - 2.0;
  for (int i = 0; i < dots; ++i) {
    const double x = left + (right - left) * i / (dots - 1);
    const double d = head - i;
    const double glow = d >= 0 && d < 3 ? 1.0 - d / 3.0 : 0.0;
    FillCircle(c, x, cy, 3.0 + 1.8 * glow, Blend(style::kAccentMid, style::kAccent, glow));
  }
  const double glowHead = head >= dots - 1 ? 1.0 : 0.35;
  DrawChevron(c, Rect{static_cast<int>(right) + 6, static_cast<int>(cy) - 10, 20, 20}, Direction::Right,
              Blend(style::kAccentMid, style::kAccent, glowHead), 3);
}

void PaintDownloadingDriver(gfx::Canvas& c, gfx::Size s, int frame, int frameCount) {
  const double cx = s.width / 2.0, cy = s.height / 2.0 - 4;
  FillCircle(c, cx, cy, 70, style::kAccentSoft);
  // A spinning progress arc around the package.
  StrokeArc(c, cx, cy, 62, 0, 360, style::kWhite, 6);
  const double start = -90 + 360.0 * frame / frameCount;
  StrokeArc(c, cx, cy, 62, start, start + 110, style::kAccent, 6);
  // The driver package: a chip with pins.
  const Rect chip{static_cast<int>(cx - 26), static_cast<int>(cy - 18), 52, 52};
  for (int i = 0; i < 4; ++i) {
    const int off = 8 + i * 11;
    c.FillRect(Rect{chip.x + off, chip.Bottom(), 4, 6}, style::kAccentMid);
    c.FillRect(Rect{chip.x - 6, chip.y + off, 6, 4}, style::kAccentMid);
    c.FillRect(Rect{chip.Right(), chip.y + off, 6, 4}, style::kAccentMid);
  }
  c.FillRoundRect(chip, 8, style::kAccent);
  c.FillRoundRect(chip.Inset(12, 12), 4, style::kAccentDark);
  // The download arrow drops into the chip and starts again.
  const double t = static_cast<double>(frame % (frameCount / 2)) / (frameCount / 2);
  const double top = cy - 48 + 14 * t;
  const auto alpha = static_cast<std::uint8_t>(255 * (t < 0.8 ? 1.0 : (1.0 - t) / 0.2));
  FillCircle(c, cx, top + 8, 13, style::kWhite.WithAlpha(alpha));
  DrawArrow(c, {cx, top}, {cx, top + 16}, style::kAccent.WithAlpha(alpha), 3.2, 6);
}

void PaintPermissionLoading(gfx::Canvas& c, gfx::Size s, int frame, int frameCount) {
  // Eight dots on a ring; the bright one goes round, trailing a fading tail.
  const double cx = s.width / 2.0, cy = s.height / 2.0, r = s.width / 2.0 - 3.2;
  for (int i = 0; i < frameCount; ++i) {
    const int age = (frame - i + frameCount) % frameCount;
    const double t = age < 4 ? 1.0 - age / 4.0 : 0.0;
    const double a = 2 * std::numbers::pi * i / frameCount - std::numbers::pi / 2;
    FillCircle(c, cx + r * std::cos(a), cy + r * std::sin(a), 1.5 + 1.0 * t,
               Blend(style::kAccentMid, style::kAccent, t));
  }
}

}  // namespace theme

// A pen of width 0 draws one pixel wide, as a GDI pen does, in every operation that outlines.
#include <gtest/gtest.h>

#include <functional>

#include "gfx/Canvas.h"

namespace {

using gfx::Colour;
using gfx::Rect;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

TEST(PenWidth, AZeroWidthPenDrawsOnePixelWide) {
  // The colour only has to differ from white, since the checks below tell ink from background by
  // comparing with white.
  const gfx::Pen zero{Colour::FromGdi(0x0000FF), 0};
  struct Case {
    const char* what;
    std::function<void(gfx::Canvas&)> draw;
    gfx::Point inked;   // on the outline
    gfx::Point inside;  // next to it, inside
  };
  // Rect is x, y, width, height, so Rect{5, 5, 20, 12} covers columns 5 to 24: the rectangle case
  // finds ink at x = 24 and background at 23. The round rectangle, ellipse and diagonal cases look
  // two to four pixels off the outline, so a partly covered neighbour does not fail them.
  const Case cases[] = {
      {"frame",
       [&](gfx::Canvas& c) {
         c.FrameRect(Rect{5, 5, 20, 12}, zero);
       },
       {5, 10},
       {6, 10}},
      {"rectangle",
       [&](gfx::Canvas& c) {
         c.DrawRectangle(Rect{5, 5, 20, 12}, zero, std::nullopt);
       },
       {24, 10},
       {23, 10}},
      {"horizontal line",
       [&](gfx::Canvas& c) {
         c.DrawLine(gfx::Point{2, 8}, gfx::Point{30, 8}, zero);
       },
       {10, 8},
       {10, 9}},
      {"round rectangle",
       [&](gfx::Canvas& c) {
         c.DrawRoundRect(Rect{5, 5, 24, 16}, 4, zero);
       },
       {15, 5},
       {15, 7}},
      {"ellipse",
       [&](gfx::Canvas& c) {
         c.DrawEllipse(Rect{5, 5, 20, 20}, zero);
       },
       {15, 5},
       {15, 8}},
      {"diagonal line", [&](gfx::Canvas& c) { c.DrawLine(2.0, 2.0, 30.0, 30.0, zero); }, {15, 15}, {15, 19}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gfx::Surface surface{40, 30};
    surface.Clear(Colour::FromGdi(0xFFFFFF));
    {
      // The inner scope destroys the canvas before the surface's pixels are read.
      gfx::Canvas canvas(surface);
      c.draw(canvas);
    }
    // Any tint passes on the outline, but the inside must be exactly white.
    EXPECT_NE(surface.PixelAt(c.inked.x, c.inked.y), kWhite);
    EXPECT_EQ(surface.PixelAt(c.inside.x, c.inside.y), kWhite);
  }
}

}  // namespace

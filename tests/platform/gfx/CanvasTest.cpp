#include <gtest/gtest.h>

#include "gfx/Canvas.h"

namespace {

using gfx::Colour;
using gfx::Rect;

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kClear = 0;
const Colour kRed = Colour::FromGdi(0x0000FF);
const Colour kBlue = Colour::FromArgb(0xFF0000FF);

// A 40 x 30 white surface to paint on.
class CanvasTest : public ::testing::Test {
 protected:
  void SetUp() override { surface_.Clear(Colour::FromGdi(0xFFFFFF)); }
  std::uint32_t At(int x, int y) const { return surface_.PixelAt(x, y); }
  gfx::Surface surface_{40, 30};
};

TEST(ColourTest, GdiAndArgbValuesMeetInOneType) {
  const Colour gdi = Colour::FromGdi(0xFAF3F0);  // red 0xF0, green 0xF3, blue 0xFA
  EXPECT_EQ(gdi.Red(), 0xF0);
  EXPECT_EQ(gdi.Blue(), 0xFA);
  EXPECT_EQ(gdi.ToArgb(), 0xFFF0F3FAu);
  EXPECT_EQ(gdi.ToGdi(), 0xFAF3F0u);
  EXPECT_EQ(Colour::FromArgb(0xFF237DED), Colour::FromGdi(0xED7D23));
  EXPECT_EQ(Colour::FromArgb(0x80112233).Alpha(), 0x80);
  EXPECT_EQ(Colour::FromGdi(0xFF123456).Alpha(), 0xFF);  // GDI values carry no alpha
}

TEST(RectTest, IntersectAndUnionUseExclusiveEdges) {
  const Rect a{0, 0, 10, 10};
  EXPECT_EQ(a.Intersect({5, 5, 10, 10}), (Rect{5, 5, 5, 5}));
  EXPECT_TRUE(a.Intersect({10, 0, 5, 5}).IsEmpty());  // touching edges do not overlap
  EXPECT_EQ(a.Union({20, 20, 1, 1}), Rect::FromLTRB(0, 0, 21, 21));
  EXPECT_EQ(a.Union({}), a);
  EXPECT_FALSE(a.Contains(10, 5));
}

TEST_F(CanvasTest, FilledAndFramedRectanglesCoverExactlyTheirPixels) {
  {
    gfx::Canvas canvas(surface_);
    canvas.FillRect({2, 3, 5, 4}, kRed);
    canvas.DrawRectangle({10, 10, 10, 8}, gfx::Pen{kBlue, 2}, Colour::FromGdi(0x00FF00));
  }
  EXPECT_EQ(At(2, 3), 0xFFFF0000u);
  EXPECT_EQ(At(6, 6), 0xFFFF0000u);
  EXPECT_EQ(At(7, 6), kWhite);
  EXPECT_EQ(At(6, 7), kWhite);
  // A 2-pixel outline inside the rectangle, the fill within it.
  EXPECT_EQ(At(10, 10), 0xFF0000FFu);
  EXPECT_EQ(At(11, 14), 0xFF0000FFu);
  EXPECT_EQ(At(19, 17), 0xFF0000FFu);
  EXPECT_EQ(At(12, 12), 0xFF00FF00u);
  EXPECT_EQ(At(17, 15), 0xFF00FF00u);
  EXPECT_EQ(At(20, 18), kWhite);
}

TEST_F(CanvasTest, AxisLinesCoverWholePixelsCentredOnTheLine) {
  {
    gfx::Canvas canvas(surface_);
    canvas.DrawLine({0, 5}, {10, 5}, gfx::Pen{kRed, 1});
    canvas.DrawLine({0, 0}, {40, 0}, gfx::Pen{kBlue, 6});  // half of it lies above the surface
    canvas.DrawLine({20, 10}, {20, 20}, gfx::Pen{kRed, 3});
  }
  EXPECT_EQ(At(0, 5), 0xFFFF0000u);
  EXPECT_EQ(At(9, 5), 0xFFFF0000u);
  EXPECT_EQ(At(10, 5), kWhite);  // the end point is not drawn, as GDI's LineTo
  EXPECT_EQ(At(5, 4), kWhite);
  EXPECT_EQ(At(5, 6), kWhite);
  EXPECT_EQ(At(30, 2), 0xFF0000FFu);
  EXPECT_EQ(At(30, 3), kWhite);
  EXPECT_EQ(At(19, 15), 0xFFFF0000u);
  EXPECT_EQ(At(21, 15), 0xFFFF0000u);
  EXPECT_EQ(At(22, 15), kWhite);
}

TEST_F(CanvasTest, RoundedCornersStayTransparent) {
  gfx::Surface clear(40, 30);
  {
    gfx::Canvas canvas(clear);
    canvas.FillRoundRect({0, 0, 40, 30}, 10, kRed);
  }
  EXPECT_EQ(clear.PixelAt(0, 0), kClear);
  EXPECT_EQ(clear.PixelAt(39, 29), kClear);
  EXPECT_EQ(clear.PixelAt(1, 1), kClear);
  EXPECT_EQ(clear.PixelAt(20, 0), 0xFFFF0000u);  // the straight edges are full
  EXPECT_EQ(clear.PixelAt(0, 15), 0xFFFF0000u);
  EXPECT_EQ(clear.PixelAt(20, 15), 0xFFFF0000u);
}

TEST_F(CanvasTest, ClipAndOriginKeepPaintInsideTheirPart) {
  {
    // A child's part of a backing surface: origin (10, 5), clipped to its 15 x 10 client area.
    gfx::Canvas canvas(surface_, {10, 5}, Rect{0, 0, 15, 10});
    canvas.FillRect({-5, -5, 100, 100}, kRed);
    EXPECT_EQ(canvas.ClipBounds(), (Rect{0, 0, 15, 10}));
    canvas.PushClip(Rect{2, 2, 3, 3});
    canvas.FillRect({0, 0, 15, 10}, kBlue);
    canvas.PopClip();
    canvas.FillRect({14, 9, 5, 5}, Colour::FromGdi(0x00FF00));  // only (14, 9) is inside
  }
  EXPECT_EQ(At(9, 5), kWhite);
  EXPECT_EQ(At(10, 4), kWhite);
  EXPECT_EQ(At(10, 5), 0xFFFF0000u);
  EXPECT_EQ(At(12, 7), 0xFF0000FFu);
  EXPECT_EQ(At(15, 10), 0xFFFF0000u);
  EXPECT_EQ(At(24, 14), 0xFF00FF00u);
  EXPECT_EQ(At(25, 14), kWhite);
  EXPECT_EQ(At(24, 15), kWhite);
}

TEST_F(CanvasTest, APathClipsToItsInside) {
  {
    gfx::Canvas canvas(surface_);
    canvas.PushClip(gfx::Path::RoundRect(Rect{0, 0, 20, 20}, 8));
    canvas.FillRect({0, 0, 40, 30}, kRed);
    canvas.PopClip();
    canvas.PopClip();  // one pop too many is harmless
    canvas.FillRect({30, 20, 2, 2}, kBlue);
  }
  EXPECT_EQ(At(0, 0), kWhite);
  EXPECT_EQ(At(10, 10), 0xFFFF0000u);
  EXPECT_EQ(At(19, 10), 0xFFFF0000u);
  EXPECT_EQ(At(20, 10), kWhite);
  EXPECT_EQ(At(31, 21), 0xFF0000FFu);
}

TEST_F(CanvasTest, ImagesScaleIntoTheirRectangleFromASourcePart) {
  // A 4 x 2 image: left half red, right half blue.
  gfx::Bitmap image(gfx::Size{4, 2});
  {
    gfx::Canvas paint(image.Current());
    paint.FillRect({0, 0, 2, 2}, kRed);
    paint.FillRect({2, 0, 2, 2}, kBlue);
  }
  {
    gfx::Canvas canvas(surface_);
    canvas.DrawImage(image, Rect{0, 0, 8, 4});                       // whole image, doubled
    canvas.DrawImage(image, Rect{20, 0, 10, 10}, Rect{2, 0, 2, 2});  // only the blue half
    canvas.DrawImage(image, Rect{0, 20, 4, 2}, std::nullopt, 0.5);
    canvas.DrawImage(image, Rect{31, 10, 6, 3});  // one and a half times, as at scale 1.5
    canvas.SetImageSmoothing(false);
    canvas.DrawImage(image, Rect{0, 24, 12, 3});  // sharp blocks of 3 x 1.5 pixels
  }
  EXPECT_EQ(At(0, 0), 0xFFFF0000u);
  EXPECT_EQ(At(2, 3), 0xFFFF0000u);
  EXPECT_EQ(At(6, 1), 0xFF0000FFu);
  EXPECT_EQ(At(8, 1), kWhite);
  // The source part fills its rectangle edge to edge, with no red from outside the part.
  for (int x : {20, 25, 29}) EXPECT_EQ(At(x, 5), 0xFF0000FFu) << x;
  EXPECT_EQ(At(30, 5), kWhite);
  EXPECT_EQ(At(5, 25), 0xFFFF0000u);  // the last red column, untouched by the blue beside it
  EXPECT_EQ(At(6, 25), 0xFF0000FFu);
  // Scaled by 1.5, its first and last rows and columns are the image's: nothing shifted out.
  EXPECT_EQ(At(30, 11), kWhite);
  EXPECT_EQ(At(31, 10), 0xFFFF0000u);
  EXPECT_EQ(At(31, 12), 0xFFFF0000u);
  EXPECT_EQ(At(36, 10), 0xFF0000FFu);
  EXPECT_EQ(At(36, 12), 0xFF0000FFu);
  EXPECT_EQ(At(37, 11), kWhite);
  EXPECT_EQ(At(33, 13), kWhite);
  // Half opacity over white.
  const std::uint32_t blended = At(0, 20);
  EXPECT_EQ(blended >> 16 & 0xFF, 0xFFu);
  EXPECT_NEAR(static_cast<int>(blended >> 8 & 0xFF), 0x80, 2);
}

TEST_F(CanvasTest, EllipsesAndAntialiasing) {
  {
    gfx::Canvas canvas(surface_);
    canvas.SetAntialias(false);
    canvas.FillEllipse({0, 0, 19, 19}, kBlue);
    canvas.SetAntialias(true);
    canvas.DrawEllipse({20, 0, 20, 20}, gfx::Pen{kRed, 2});
  }
  EXPECT_EQ(At(9, 9), 0xFF0000FFu);
  EXPECT_EQ(At(0, 0), kWhite);
  EXPECT_EQ(At(9, 0), 0xFF0000FFu);
  // Without anti-aliasing only the two colours occur.
  for (int x = 0; x < 19; ++x) {
    for (int y = 0; y < 19; ++y) {
      const std::uint32_t c = At(x, y);
      ASSERT_TRUE(c == kWhite || c == 0xFF0000FFu) << x << "," << y << " " << std::hex << c;
    }
  }
  EXPECT_EQ(At(30, 0) >> 16 & 0xFF, 0xFFu);  // the outline's top lies inside the box
  EXPECT_EQ(At(30, 10), kWhite);             // an outline leaves the inside alone
}

TEST_F(CanvasTest, ClearReplacesAlpha) {
  {
    gfx::Canvas canvas(surface_);
    canvas.ClearRect({0, 0, 5, 5}, Colour::Transparent());
    canvas.FillRect({0, 0, 5, 5}, Colour::FromArgb(0x400000FF));  // blends over the cleared pixels
  }
  EXPECT_EQ(At(1, 1) >> 24, 0x40u);
  EXPECT_EQ(At(5, 5), kWhite);
}

TEST_F(CanvasTest, PathsWithArcsFollowGdiPlusAngles) {
  // The tab of a switch button: the top corners rounded, the bottom ones square.
  gfx::Path tab;
  tab.AddArc(0, 0, 20, 20, 180, 90).AddArc(20, 0, 20, 20, 270, 90).LineTo(40, 30).LineTo(0, 30).Close();
  gfx::Surface clear(40, 30);
  gfx::Canvas(clear).FillPath(tab, kRed);
  EXPECT_EQ(clear.PixelAt(0, 0), kClear);
  EXPECT_EQ(clear.PixelAt(39, 0), kClear);
  EXPECT_EQ(clear.PixelAt(0, 29), 0xFFFF0000u);
  EXPECT_EQ(clear.PixelAt(39, 29), 0xFFFF0000u);
  EXPECT_EQ(clear.PixelAt(20, 1), 0xFFFF0000u);
}

}  // namespace

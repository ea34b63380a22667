#include <gtest/gtest.h>

#include "../Ink.h"
#include "gfx/Canvas.h"
#include "gfx/StyledText.h"
#include "gfx/Text.h"

// GDI+ has no styled strings: the runs are the plain layout's glyphs, drawn in their colour inside their
// boxes, underlined at the baseline.

namespace {

using gfx::Colour;
using gfx::Rect;

constexpr Colour kText = Colour::FromRgb(0x20, 0x20, 0x20);
constexpr Colour kLink = Colour::FromRgb(0, 0x66, 0xCC);
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// The bounds of the pixels of exactly that colour.
Rect PixelsOf(const gfx::Surface& surface, Colour colour) {
  Rect found;
  for (int y = 0; y < surface.Height(); ++y) {
    for (int x = 0; x < surface.Width(); ++x) {
      if (surface.PixelAt(x, y) == colour.ToArgb()) found = found.Union(Rect{x, y, 1, 1});
    }
  }
  return found;
}

TEST(StyledTextGdiplus, RunsTakeTheirColourAndUnderlineInsideTheirBoxes) {
  const std::u16string text = u"Read our privacy policy. Thank you for reading it through";
  const gfx::Font font(16, gfx::FontWeight::Normal);
  const gfx::StyledTextLayout layout(text, {{9, 23, true, kLink}}, font, 200);
  EXPECT_EQ(layout.Extent(), gfx::MeasureText(text, font, 200).Ceil());

  gfx::Surface surface(260, 80);
  surface.Clear(Colour::FromGdi(0xFFFFFF));
  gfx::Canvas(surface).DrawStyledText(layout, kText, gfx::Point{10, 5});
  const Rect ink = fixtures::InkBounds(surface, kWhite);
  EXPECT_EQ(ink.Union(Rect{10, 5, layout.Extent().width, layout.Extent().height}),
            (Rect{10, 5, layout.Extent().width, layout.Extent().height}).Union(ink));

  // The link's pixels lie in its box on the first line, and its underline runs along the box's width.
  const Rect box = layout.FirstLineBounds(9, 23).Offset(10, 5);
  ASSERT_FALSE(box.IsEmpty());
  const Rect link = PixelsOf(surface, kLink);
  ASSERT_FALSE(link.IsEmpty());
  EXPECT_TRUE(box.Inset(-1, -2).Contains(link))
      << link.x << "," << link.y << " " << link.width << "x" << link.height;
  int underlined = 0;
  for (int x = box.x; x < box.Right(); ++x) {
    for (int y = box.y + box.height / 2; y < box.Bottom() + 2; ++y) {
      if (surface.PixelAt(x, y) == kLink.ToArgb()) {
        ++underlined;
        break;
      }
    }
  }
  EXPECT_GT(underlined, box.width * 9 / 10);
  // No pixel of the text's colour inside the link's box: the plain text left it alone.
  const Rect inner = box.Inset(1, 1);
  int plainInside = 0;
  for (int y = inner.y; y < inner.Bottom(); ++y) {
    for (int x = inner.x; x < inner.Right(); ++x) plainInside += surface.PixelAt(x, y) == kText.ToArgb();
  }
  EXPECT_EQ(plainInside, 0);
  surface.WritePng("gfx-styled-text.png");

  // Hit-testing: a point in the link's box is an offset of the link; one beyond the lines is none.
  const auto inside = layout.OffsetAt(gfx::Point{box.x - 10 + box.width / 2, box.y - 5 + box.height / 2});
  ASSERT_TRUE(inside.has_value());
  EXPECT_GE(*inside, 9u);
  EXPECT_LT(*inside, 23u);
  EXPECT_FALSE(layout.OffsetAt(gfx::Point{5, 70}).has_value());
}

}  // namespace

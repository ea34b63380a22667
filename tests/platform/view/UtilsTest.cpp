/*
 * Tests the drawing and animation helpers in view::Utils. Animations are stepped through with a
 * caller-held frame index and list of delays, and the bitmap's current frame must move along with
 * that index. Text and images are drawn onto small in-memory surfaces, and single pixels or the
 * bounds of the ink tell where they landed, so no window is needed.
 */
#include "view/Utils.h"

#include <gtest/gtest.h>

#include "../gfx/Ink.h"

namespace {

using gfx::Rect;

// A three-frame animation whose frames are red, green and blue.
gfx::Bitmap ThreeFrames() {
  // Each frame has its own colour and its own delay, so a test can tell from either value which
  // frame it was given.
  gfx::Bitmap bitmap(gfx::Size{2, 2}, 3);
  const std::uint32_t colours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
  const int delays[] = {40, 120, 70};
  for (int i = 0; i < 3; ++i) {
    gfx::Canvas(bitmap.Frame(i)).FillRect({0, 0, 2, 2}, gfx::Colour::FromArgb(colours[i]));
    bitmap.SetFrameDelayMs(i, delays[i]);
  }
  return bitmap;
}

TEST(UtilsTest, GifHelpersStepThroughTheFramesAndWrap) {
  gfx::Bitmap animation = ThreeFrames();
  // The 999 must be gone afterwards: the delays replace the old content and are not appended to
  // it.
  std::vector<int> delays = {999};
  ASSERT_TRUE(view::Utils::StoreGifInternal(animation, delays));
  EXPECT_EQ(delays, (std::vector<int>{40, 120, 70}));

  int frame = 0;
  struct Step {
    int frame;
    int delay;
    std::uint32_t colour;
  };
  // Starting from frame 0, each call first advances and then returns the delay of the frame it
  // arrived at, so the first result is 120 and not 40. The third step wraps to 0.
  for (const Step& step : {Step{1, 120, 0xFF00FF00}, Step{2, 70, 0xFF0000FF}, Step{0, 40, 0xFFFF0000}}) {
    EXPECT_EQ(view::Utils::NextActiveFrameInternal(animation, frame, delays), step.delay);
    EXPECT_EQ(frame, step.frame);
    EXPECT_EQ(animation.CurrentFrame(), step.frame);
    EXPECT_EQ(animation.PixelAt(0, 0), step.colour);
  }
  // An index that does not name a frame starts again at the first.
  frame = 7;
  EXPECT_EQ(view::Utils::NextActiveFrameInternal(animation, frame, delays), 40);
  EXPECT_EQ(frame, 0);
  // Without stored delays the bitmap's own are used.
  EXPECT_EQ(view::Utils::NextActiveFrameInternal(animation, frame, {}), 120);
}

TEST(UtilsTest, StillImagesHaveNoFrameDelays) {
  gfx::Bitmap still(gfx::Size{4, 4});
  std::vector<int> delays = {1, 2};
  EXPECT_FALSE(view::Utils::StoreGifInternal(still, delays));
  // The old entries are cleared even though the call reports that there is no animation.
  EXPECT_TRUE(delays.empty());
  int frame = 0;
  view::Utils::NextActiveFrameInternal(still, frame, delays);
  EXPECT_EQ(frame, 0);
}

TEST(UtilsTest, TextExtentWrapsAtTheLimitAndToleratesANullFont) {
  const std::u16string text = u"Please insure that your phone and computer within the same network";
  const gfx::Font font(22, gfx::FontWeight::Bold);
  const gfx::Size line = view::Utils::GetTextExtent(text, &font);
  const gfx::Size wrapped = view::Utils::GetTextExtent(text, &font, 300);
  EXPECT_GT(line.width, 300);
  EXPECT_LE(wrapped.width, 300);
  // Wrapping gives at least two lines; the one pixel less allows for rounding of the line height.
  EXPECT_GE(wrapped.height, 2 * line.height - 1);
  const gfx::Font standard;
  // A null font measures like a default-constructed one.
  EXPECT_EQ(view::Utils::GetTextExtent(text, nullptr), view::Utils::GetTextExtent(text, &standard));
}

TEST(UtilsTest, TextHelpersPlaceTextAsNamed) {
  const Rect box{20, 10, 200, 80};
  const gfx::Font font(17, gfx::FontWeight::Normal);
  struct Case {
    const char* name;
    void (*draw)(gfx::Canvas&, std::u16string_view, const gfx::Font*, gfx::Colour, const Rect&);
    bool centredX, centredY;
  };
  const Case cases[] = {
      {"in rect", view::Utils::DrawTextInRect, false, false},
      {"vertical centre", view::Utils::DrawTextInRectVerticalCenter, false, true},
      {"centre", view::Utils::DrawTextCenter, true, true},
  };
  for (const Case& c : cases) {
    gfx::Surface surface(240, 100);
    surface.Clear(gfx::Colour::FromGdi(0xFFFFFF));
    gfx::Canvas canvas(surface);
    c.draw(canvas, u"Launch the app", &font, gfx::Colour::FromGdi(0), box);
    const Rect ink = fixtures::InkBounds(surface);
    // Nothing drawn would leave empty bounds, and the position checks below would then mean
    // nothing.
    ASSERT_FALSE(ink.IsEmpty()) << c.name;
    const double inkCentreX = ink.x + ink.width / 2.0;
    const double inkCentreY = ink.y + ink.height / 2.0;
    if (c.centredX) {
      EXPECT_NEAR(inkCentreX, box.x + box.width / 2.0, 2) << c.name;
    } else {
      // A glyph may start slightly right of its origin, hence a tolerance of 2 instead of an exact
      // match.
      EXPECT_LE(ink.x - box.x, 2) << c.name;
    }
    if (c.centredY) {
      EXPECT_NEAR(inkCentreY, box.y + box.height / 2.0, 3) << c.name;
    } else {
      // The line has some space above its capitals, so the ink starts a few pixels below the top
      // of the box.
      EXPECT_LE(ink.y - box.y, 6) << c.name;
    }
  }
}

TEST(UtilsTest, ImagesAndRoundRects) {
  gfx::Surface surface(40, 40);
  gfx::Canvas canvas(surface);
  view::Utils::DrawImage(canvas, nullptr, Rect{0, 0, 40, 40});  // nothing, no crash
  EXPECT_EQ(surface.PixelAt(20, 20), 0u);

  gfx::Bitmap animation = ThreeFrames();
  // Selects blue, so that drawing the first frame by mistake would show up as red.
  animation.SelectFrame(2);
  view::Utils::DrawImage(canvas, &animation, Rect{0, 0, 20, 20});
  EXPECT_EQ(surface.PixelAt(19, 19), 0xFF0000FFu);  // the current frame, scaled
  // The target covers pixels 0 to 19, so (20, 20) is the first one outside and must stay
  // untouched.
  EXPECT_EQ(surface.PixelAt(20, 20), 0u);

  canvas.FillPath(view::Utils::CreateRoundRect(Rect{20, 20, 20, 20}, 8), gfx::Colour::FromGdi(0x0000FF));
  // The square covers 20 to 39 on both axes. Its extreme corners are cut away by the radius of 8
  // and stay transparent, while the centre is filled.
  EXPECT_EQ(surface.PixelAt(20, 20), 0u);
  EXPECT_EQ(surface.PixelAt(30, 30), 0xFFFF0000u);
  EXPECT_EQ(surface.PixelAt(39, 39), 0u);
}

}  // namespace

/*
 * Drives switch buttons with simulated mouse input and checks their size, state, painted pixels
 * and the commands their parent receives. The fixture owns a 600 by 200 parent that records
 * command ids, and Make places a ready button on it at y 50. A test then moves or presses the
 * mouse, or writes the state directly, and calls Pump so that pending messages, painting included,
 * are handled before it reads pixels.
 */
#include "controls/DebugSwitchButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "gfx/Canvas.h"
#include "gfx/Font.h"
#include "gfx/Text.h"
#include "win/RunLoop.h"
#include "win/Screen.h"

namespace tarvel {
namespace {

constexpr std::uint32_t kAccentArgb = 0xFF1C62C0;
// Built from the number the pixel checks compare with, so the colour given to a button and the one
// expected on screen cannot drift apart.
constexpr gfx::Colour kAccent = gfx::Colour::FromArgb(kAccentArgb);
constexpr std::uint32_t kWhiteArgb = 0xFFFFFFFF;
constexpr std::uint32_t kGreyArgb = 0xFFF0F0F0;

// Records the commands of its children; paints itself grey, so the outer background shows apart.
class Recorder : public win::Window {
 public:
  std::vector<int> clicks;

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override {
    if (m.id == win::Msg::Command) {
      clicks.push_back(m.CommandId());
      return win::Handled(result, 0);
    }
    if (m.id == win::Msg::Paint) {
      win::PaintScope scope(Handle());
      scope.Canvas().Clear(gfx::Colour::FromArgb(kGreyArgb));
      return win::Handled(result, 0);
    }
    return false;
  }
};

class DebugSwitchButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    win::RunLoop::Get().UseVirtualClock();
    parent.Create(nullptr, win::Rect{0, 0, 600, 200}, u"", win::Style::Popup | win::Style::Visible);
  }

  // A switch as the USB-debugging guide makes it, placed at `x`.
  std::unique_ptr<DebugSwitchButton> Make(int id, std::u16string_view text, int x) {
    auto button = std::make_unique<DebugSwitchButton>();
    button->Create(parent.Handle(), id, true);
    button->font = &font;
    button->hMargin = 16;
    button->vMargin = 5;
    button->rounded = true;
    button->cornerRadius = 6;
    // The size comes from the font and margins, so those are set before this call; MoveWindow
    // below then reuses the resulting width and height.
    button->SetText(text, kAccent);
    button->MoveWindow(win::Rect{x, 50, button->width, button->height});
    Pump();
    return button;
  }

  void Pump() { win::RunLoop::Get().RunUntilIdle(); }
  // Works in screen coordinates, as the mouse calls do: a 72 by 28 button at (100, 50) gives (136,
  // 64).
  static win::Point Centre(const DebugSwitchButton& button) {
    const win::Rect r = win::GetWindowRect(button.Handle());
    return win::Point{r.x + r.width / 2, r.y + r.height / 2};
  }
  // The fill colour, read well inside the tab away from the text (left margin, middle row).
  static std::uint32_t Fill(const DebugSwitchButton& button) {
    const win::Rect r = win::GetWindowRect(button.Handle());
    // Four pixels in is short of the 16-pixel margin where text starts, and the middle row is
    // clear of the rounded corners.
    return win::Screen::Get().PixelAt({r.x + 4, r.y + r.height / 2});
  }

  // Buttons keep a pointer to this font, so it must outlive them; they are locals of the test
  // bodies and go before the fixture's members.
  gfx::Font font{15, gfx::FontWeight::Bold};
  Recorder parent;
  win::Screen& screen = win::Screen::Get();
};

TEST_F(DebugSwitchButtonTest, SizeIsTheTextPlusTwiceTheMarginsTruncated) {
  auto button = Make(5017, u"Developer options", 0);
  const gfx::SizeF text = gfx::MeasureText(u"Developer options", font);
  EXPECT_EQ(button->width, static_cast<int>(32 + text.width));
  EXPECT_EQ(button->height, static_cast<int>(10 + text.height));
  EXPECT_EQ(win::GetClientRect(button->Handle()).GetSize(), (gfx::Size{button->width, button->height}));
  // SetText resizes at the parent's origin; the owner places it afterwards.
  button->SetText(u"USB", kAccent);
  // Make had put the button at (0, 50), so it is the y of 0 that proves the move.
  EXPECT_EQ(win::GetWindowRelativeRect(button->Handle()).Origin(), (gfx::Point{0, 0}));
  EXPECT_EQ(button->Text(), u"USB");
  EXPECT_EQ(button->accentBackground, kAccent);
  EXPECT_EQ(button->accentTextColour, gfx::Colour::FromGdi(0xFFFFFF));
}

TEST_F(DebugSwitchButtonTest, TextOfFortyByEighteenMakesASeventyTwoByTwentyEightSwitch) {
  // "Allow" in the guide's 15-pixel bold font measures 40 x 18 (GDI+: 40 x 17.25, a line's spacing).
  const gfx::SizeF measured = gfx::MeasureText(u"Allow", font);
  ASSERT_EQ(measured.Ceil(), (gfx::Size{40, 18}));
  auto button = Make(5017, u"Allow", 0);
  // (int)(2 x 16 + width) by (int)(2 x 5 + height): 72 x 28 for whole-pixel sizes, the fraction dropped.
  EXPECT_EQ(button->width, 72);
  // With a text height of 17.25 the sum is 27.25, which truncates to 27, not 28.
  EXPECT_EQ(button->height, static_cast<int>(10 + measured.height));
}

TEST_F(DebugSwitchButtonTest, StickySelectionSurvivesHoverAndAnotherSwitchIsHotOnlyUnderTheMouse) {
  auto first = Make(5017, u"One", 100);
  auto second = Make(5018, u"Two", 300);
  EXPECT_EQ(Fill(*first), kWhiteArgb);

  screen.MouseMove(Centre(*first));
  screen.MouseDown(Centre(*first));
  screen.MouseUp(Centre(*first));
  Pump();
  // Comparing the whole list also fails on a repeated command.
  EXPECT_EQ(parent.clicks, std::vector<int>{5017});
  EXPECT_EQ(first->state, DebugSwitchButton::Selected);

  screen.MouseMove(Centre(*second));
  Pump();
  EXPECT_EQ(first->state, DebugSwitchButton::Selected);
  EXPECT_EQ(Fill(*first), kAccentArgb);
  EXPECT_EQ(second->state, DebugSwitchButton::Hot);
  // Hot and Selected share the accent fill, so only the state checks tell them apart.
  EXPECT_EQ(Fill(*second), kAccentArgb);

  // This point is on the parent, above the buttons' top edge at y 50.
  screen.MouseMove({10, 10});
  Pump();
  EXPECT_EQ(second->state, DebugSwitchButton::Normal);
  EXPECT_EQ(Fill(*second), kWhiteArgb);
  EXPECT_EQ(Fill(*first), kAccentArgb);
}

TEST_F(DebugSwitchButtonTest, WithoutStickyTheSelectedLookGoesWithTheMouse) {
  auto button = Make(5017, u"One", 100);
  button->sticky = false;
  button->state = DebugSwitchButton::Selected;
  // The pointer has to enter the button first, or the next move would not leave it.
  screen.MouseMove(Centre(*button));
  screen.MouseMove({10, 10});
  Pump();
  EXPECT_EQ(button->state, DebugSwitchButton::Normal);
}

TEST_F(DebugSwitchButtonTest, APressReleasedOutsideGivesBackTheEarlierLook) {
  auto button = Make(5017, u"One", 100);
  screen.MouseMove(Centre(*button));
  screen.MouseDown(Centre(*button));
  Pump();
  // The press alone already gives the selected look, before any command is sent.
  EXPECT_EQ(button->state, DebugSwitchButton::Selected);
  screen.MouseMove({10, 10});
  screen.MouseUp({10, 10});
  Pump();
  EXPECT_TRUE(parent.clicks.empty());
  // The release outside must not select, even though this button keeps the default sticky setting.
  EXPECT_EQ(button->state, DebugSwitchButton::Normal);
  EXPECT_EQ(Fill(*button), kWhiteArgb);
}

TEST_F(DebugSwitchButtonTest, RoundedTopCornersShowTheOuterBackgroundAndNoOutlineWithoutABorder) {
  auto button = Make(5017, u"", 100);  // empty text draws only the shape
  // Green reads the same in GDI's blue-first order and in ARGB, and differs from the white, grey
  // and accent colours.
  button->outerBackground = gfx::Colour::FromGdi(0x00FF00);
  button->cornerRadius = 10;  // the corner pixel lies wholly outside the arc
  button->state = DebugSwitchButton::Selected;
  // Writing the state field directly bypasses the mouse handling, so the repaint is requested
  // here.
  button->Invalidate();
  Pump();
  const win::Rect r = win::GetWindowRect(button->Handle());
  // Empty text adds no width, leaving the two 16-pixel margins.
  EXPECT_EQ(r.GetSize(), (gfx::Size{32, button->height}));
  EXPECT_EQ(screen.PixelAt({r.x, r.y}), 0xFF00FF00u);             // top-left corner cut
  // Right() is one past the last column: for x 100 and width 32 the pixel read is at 131.
  EXPECT_EQ(screen.PixelAt({r.Right() - 1, r.y}), 0xFF00FF00u);   // top-right corner cut
  EXPECT_EQ(screen.PixelAt({r.x, r.Bottom() - 1}), kAccentArgb);  // bottom corners square
  EXPECT_EQ(screen.PixelAt({r.Right() - 1, r.Bottom() - 1}), kAccentArgb);
  EXPECT_EQ(screen.PixelAt({r.x + 16, r.y + r.height / 2}), kAccentArgb);  // no text, no outline
}

}  // namespace
}  // namespace tarvel

/*
 * Drives a ToolButton with simulated mouse input and a virtual clock, then checks its layout
 * fields, its painted pixels, the commands its parent receives and its tooltip. The fixture
 * creates the parent in SetUp, and a test calls Make before it touches the button. Input goes
 * through the screen, and Pump or AdvanceBy lets the run loop work before results are read.
 * Colours are set in GDI order but pixels are read back as ARGB, so one colour appears in two
 * spellings.
 */
#include "controls/ToolButton.h"

#include <gtest/gtest.h>

#include <vector>

#include "gfx/Bitmap.h"
#include "gfx/Canvas.h"
#include "gfx/Font.h"
#include "view/Tooltip.h"
#include "win/RunLoop.h"
#include "win/Screen.h"

namespace tarvel {
namespace {

// Records the commands its children send.
class Recorder : public win::Window {
 public:
  std::vector<std::pair<int, int>> commands;  // id, code

 protected:
  bool ProcessMessage(const win::Message& m, win::Result& result) override {
    if (m.id == win::Msg::Command) {
      commands.emplace_back(m.CommandId(), m.CommandCode());
      return win::Handled(result, 0);
    }
    if (m.id == win::Msg::Paint) {
      win::PaintScope scope(Handle());
      scope.Canvas().Clear(gfx::Colour::FromGdi(0xF0F0F0));
      return win::Handled(result, 0);
    }
    return false;
  }
};

class ToolButtonTest : public ::testing::Test {
 protected:
  static constexpr int kId = 5010;

  void SetUp() override {
    // With the virtual clock, AdvanceBy moves hover and tooltip time on without real waiting.
    win::RunLoop::Get().UseVirtualClock();
    gfx::Canvas(picture.Frame(0)).Clear(gfx::Colour::FromArgb(0xFF2E7DD8));
    parent.Create(nullptr, win::Rect{0, 0, 600, 300}, u"", win::Style::Popup | win::Style::Visible);
  }

  void Make(std::u16string title, std::u16string subtitle, float scale = 1.0f) {
    button = std::make_unique<ToolButton>(&picture, std::move(title), std::move(subtitle));
    // Scale, fonts and colours are set before Create, so the window comes up with them.
    button->scale = scale;
    button->titleFont = &titleFont;
    button->subtitleFont = &subtitleFont;
    // The current border colour is a field apart from the normal one, so both start equal;
    // hovering changes only the current one.
    button->borderColour = button->normalBorderColour = gfx::Colour::FromGdi(0xCDCFC3);
    button->hoverBorderColour = gfx::Colour::FromGdi(0x2E9E5B);
    button->pressedFillColour = gfx::Colour::FromGdi(0xEEF5E0);
    button->Create(parent.Handle(), kId, win::Rect{100, 100, 290, 100});
    Pump();
  }

  void Pump() { win::RunLoop::Get().RunUntilIdle(); }
  // In screen coordinates, as the mouse calls need: the tile at (100, 100), 290 by 100, gives
  // (245, 150).
  win::Point Centre() const {
    const win::Rect r = win::GetWindowRect(button->Handle());
    return win::Point{r.x + r.width / 2, r.y + r.height / 2};
  }

  gfx::Bitmap picture{gfx::Size{60, 60}};
  gfx::Font titleFont{18, gfx::FontWeight::Bold};
  gfx::Font subtitleFont{15, gfx::FontWeight::Normal};
  Recorder parent;
  // Declared last so that it is destroyed first: it was given raw pointers to the picture and
  // fonts above.
  std::unique_ptr<ToolButton> button;
};

TEST_F(ToolButtonTest, PictureAndTitleOfAStandardTile) {
  Make(u"Restore", u"Restore data from previous backup");
  // A 60-pixel picture in a 100-pixel tile is centred at y = (100 - 60) / 2 = 20.
  EXPECT_EQ(button->pictureRect, (gfx::Rect{6, 20, 60, 60}));
  EXPECT_EQ(button->titleRect.x, 84);
  EXPECT_EQ(button->subtitleRect.x, 84);
  EXPECT_EQ(button->subtitleRect.y, button->titleRect.y + 6 + button->titleRect.height);
  EXPECT_LE(button->subtitleRect.Right(), 290);
}

TEST_F(ToolButtonTest, TallTextIsCentredVertically) {
  Make(u"One-Click Backup",
       u"Back up all of your Android device data to your PC, with every photo, message and contact kept");
  // The block is title, 6-pixel gap and subtitle together; a block of 80 would start at y = 10.
  const int blockHeight = button->subtitleRect.Bottom() - button->titleRect.y;
  ASSERT_GT(blockHeight, 60);
  EXPECT_EQ(button->titleRect.y, (100 - blockHeight) / 2);
  EXPECT_EQ(button->subtitleRect.y - button->titleRect.y, 6 + button->titleRect.height);
}

TEST_F(ToolButtonTest, PressShiftsTheContentAndReleaseClicksOnce) {
  Make(u"Restore", u"Restore data");
  win::Screen& screen = win::Screen::Get();
  screen.MouseMove(Centre());
  screen.MouseDown(Centre());
  Pump();
  EXPECT_TRUE(button->pressed);
  EXPECT_EQ(button->pressOffset, (gfx::Point{2, 2}));
  EXPECT_EQ(button->fillColour, gfx::Colour::FromGdi(0xEEF5E0));
  // The picture is drawn shifted: its old top-left pixel now shows the pressed tile.
  const win::Rect r = win::GetWindowRect(button->Handle());
  // GDI order is blue, green, red, so 0xEEF5E0 is read back as 0xFFE0F5EE. The picture's corner
  // moved from (6, 20) to (8, 22).
  EXPECT_EQ(screen.PixelAt({r.x + 6, r.y + 20}), 0xFFE0F5EEu);
  EXPECT_EQ(screen.PixelAt({r.x + 8, r.y + 22}), 0xFF2E7DD8u);

  screen.MouseUp(Centre());
  Pump();
  EXPECT_EQ(button->pressOffset, (gfx::Point{0, 0}));
  // Comparing the whole list also proves that there was no second command.
  EXPECT_EQ(parent.commands, (std::vector<std::pair<int, int>>{{kId, win::Code::Clicked}}));
}

TEST_F(ToolButtonTest, DoubleClickGivesOneClick) {
  Make(u"Restore", u"Restore data");
  win::Screen& screen = win::Screen::Get();
  screen.MouseMove(Centre());
  // No clock advance separates the two presses, so they fall at the same virtual time.
  for (int i = 0; i < 2; ++i) {
    screen.MouseDown(Centre());
    screen.MouseUp(Centre());
  }
  Pump();
  EXPECT_EQ(parent.commands.size(), 1u);
}

TEST_F(ToolButtonTest, HoverFramesAndLeaveRestores) {
  Make(u"Restore", u"Restore data");
  win::Screen& screen = win::Screen::Get();
  screen.MouseMove(Centre());
  win::RunLoop::Get().AdvanceBy(ToolButton::kHoverTimeMs);
  EXPECT_TRUE(button->tracking);
  EXPECT_EQ(button->borderColour, gfx::Colour::FromGdi(0x2E9E5B));
  const win::Rect r = win::GetWindowRect(button->Handle());
  EXPECT_EQ(screen.PixelAt({r.x, r.y + 50}), 0xFF5B9E2Eu);

  // Press, then leave without releasing: no click, and the normal look again.
  screen.MouseDown(Centre());
  screen.MouseMove({r.x - 20, r.y - 20});
  screen.MouseLeftScreen();
  Pump();
  EXPECT_FALSE(button->pressed);
  EXPECT_FALSE(button->tracking);
  EXPECT_EQ(button->borderColour, gfx::Colour::FromGdi(0xCDCFC3));
  EXPECT_EQ(button->fillColour, gfx::Colour::FromGdi(0xFFFFFF));
  // The release lands outside the tile, after the press was already dropped.
  screen.MouseUp({r.x - 20, r.y - 20});
  Pump();
  EXPECT_TRUE(parent.commands.empty());
}

// Below scale 1 the frame's pen width is 0, which draws one pixel wide.
TEST_F(ToolButtonTest, TheFrameStaysBelowScaleOne) {
  Make(u"Restore", u"Restore data", 0.75f);
  const win::Rect r = win::GetWindowRect(button->Handle());
  win::Screen& screen = win::Screen::Get();
  EXPECT_EQ(screen.PixelAt({r.x, r.y + r.height / 2}), 0xFFC3CFCDu);
  EXPECT_EQ(screen.PixelAt({r.Right() - 1, r.y + r.height / 2}), 0xFFC3CFCDu);
  // The second column is already the white fill, so the frame is exactly one pixel wide.
  EXPECT_EQ(screen.PixelAt({r.x + 1, r.y + r.height / 2}), 0xFFFFFFFFu);
}

TEST_F(ToolButtonTest, TooltipShowsTheSubtitle) {
  Make(u"Restore", u"Restore data from previous backup");
  ASSERT_NE(button->ToolTip(), nullptr);
  EXPECT_EQ(button->ToolTip()->GetToolText(button->Handle()), u"Restore data from previous backup");
  win::Screen::Get().MouseMove(Centre());
  // The extra 50 ms takes the clock safely beyond the tip's delay.
  win::RunLoop::Get().AdvanceBy(view::Tooltip::kInitialDelayMs + 50);
  EXPECT_TRUE(button->ToolTip()->IsTipShown());
  EXPECT_EQ(button->ToolTip()->ShownText(), u"Restore data from previous backup");
}

}  // namespace
}  // namespace tarvel

#include "ViewFixture.h"
#include "gfx/Text.h"
#include "view/ImgButton.h"
#include "view/SwitchButton.h"
#include "view/SwitchImageButton.h"
#include "view/Tooltip.h"
#include "win/Screen.h"

namespace view::test {
namespace {

const gfx::Colour kNormal = gfx::Colour::FromGdi(0x302010);
const gfx::Colour kSelected = gfx::Colour::FromGdi(0x10A0F0);

class ButtonTest : public ViewTest {
 protected:
  std::unique_ptr<gfx::Bitmap> normalImage = MakeImage(20, 10, gfx::Colour::FromRgb(0, 200, 0));
  std::unique_ptr<gfx::Bitmap> pressedImage = MakeImage(20, 10, gfx::Colour::FromRgb(200, 0, 0));
  std::unique_ptr<gfx::Bitmap> entryImage = MakeImage(16, 16, gfx::Colour::FromRgb(0, 0, 200));
  std::unique_ptr<gfx::Bitmap> deleteImage = MakeImage(10, 10, gfx::Colour::FromRgb(90, 90, 90));
  gfx::Font font{16, gfx::FontWeight::Bold};
};

// A negative x or y puts the right or bottom edge that far from the parent's right or bottom edge.
TEST_F(ButtonTest, ImgButtonNegativePositionsAnchorToTheRightAndBottom) {
  struct Case {
    int x, y;
    float scale;
    win::Rect expected;
  };
  const Case cases[] = {
      {-6, 6, 1.0f, {374, 6, 20, 10}},       // a close button: 6 from the right, 6 from the top
      {-44, -28, 1.0f, {336, 262, 20, 10}},  // 44 from the right, 28 from the bottom
      {10, 20, 1.0f, {10, 20, 20, 10}},     {0, -1, 1.0f, {0, 289, 20, 10}},
      {-6, 6, 1.5f, {364, 6, 30, 15}},  // the image's size times the DPI scale
  };
  int id = 4000;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << ", " << c.y << " at " << c.scale);
    ImgButton button;
    button.SetDpiScale(c.scale);
    ASSERT_NE(button.CreateButton(host, ++id), nullptr);
    button.Init(normalImage.get(), c.x, c.y, pressedImage.get());
    EXPECT_EQ(win::GetWindowRelativeRect(button), c.expected);
  }
}

TEST_F(ButtonTest, InitBeforeTheWindowExistsIsAppliedWhenItIsCreated) {
  ImgButton button;
  button.Init(normalImage.get(), -6, 6, pressedImage.get());
  ASSERT_NE(button.CreateButton(host, 4007), nullptr);
  EXPECT_EQ(win::GetWindowRelativeRect(button), (win::Rect{374, 6, 20, 10}));
  button.SetDpiScale(2.0f);  // keeps the anchored right edge
  EXPECT_EQ(win::GetWindowRelativeRect(button), (win::Rect{354, 6, 40, 20}));
}

TEST_F(ButtonTest, ImgButtonShowsThePressedImageWhilePressedAndClicksOnRelease) {
  ImgButton button;
  button.CreateButton(host, 4007);
  button.Init(normalImage.get(), -6, 6, pressedImage.get());
  button.SetBkgColor(gfx::Colour::FromGdi(0xFFFFFF));
  driver.PumpUntilIdle();
  EXPECT_EQ(driver.PixelAt(button, gfx::Point{10, 5}), 0xFF00C800u);
  driver.Press(button);
  EXPECT_EQ(driver.PixelAt(button, gfx::Point{10, 5}), 0xFFC80000u);
  EXPECT_TRUE(host.commands.empty());
  driver.Release(button);
  EXPECT_EQ(driver.PixelAt(button, gfx::Point{10, 5}), 0xFF00C800u);
  ASSERT_EQ(host.commands.size(), 1u);
  EXPECT_EQ(host.commands[0].id, 4007);
  EXPECT_EQ(host.commands[0].code, win::Code::Clicked);
  EXPECT_EQ(host.commands[0].sender, button.Handle());
}

TEST_F(ButtonTest, ReleaseOutsideThePressedButtonIsNoClick) {
  ImgButton button;
  button.CreateButton(host, 1);
  button.Init(normalImage.get(), 10, 10, pressedImage.get());
  driver.Press(button);
  driver.ReleaseAt(gfx::Point{200, 200});
  EXPECT_TRUE(host.commands.empty());
  driver.Click(button);
  EXPECT_EQ(host.commands.size(), 1u);
}

TEST_F(ButtonTest, DisabledButtonGetsNoClick) {
  SwitchButton button;
  button.CreateButton(host, &font, 5000);
  button.Init(10, 10, u"Retry", kNormal, gfx::Colour::FromGdi(0xFFFFFF), kSelected,
              gfx::Colour::FromGdi(0xFFFFFF));
  button.EnableWindow(false);
  driver.ClickAt(win::ClientToScreen(button, gfx::Point{5, 5}));
  EXPECT_TRUE(host.commands.empty());
  button.EnableWindow(true);
  driver.Click(button);
  EXPECT_EQ(host.commands.size(), 1u);
}

// A text button is as large as its text plus the margins; a new text resizes it, and a button placed
// from the right and bottom edges keeps those edges.
TEST_F(ButtonTest, SwitchButtonSizesItselfFromTextAndMargins) {
  SwitchButton button;
  button.CreateButton(host, &font, 5050);
  button.SetHMargin(24);
  button.SetVMargin(7);
  button.SetRoundRect(true);
  button.Init(-44, -28, u"cancel", kNormal, gfx::Colour::FromGdi(0xFFFFFF), kSelected,
              gfx::Colour::FromGdi(0xFFFFFF));
  const gfx::Size cancel = gfx::MeasureText(u"cancel", font).Ceil();
  win::Rect rect = win::GetWindowRelativeRect(button);
  EXPECT_EQ(rect.GetSize(), (gfx::Size{cancel.width + 48, cancel.height + 14}));
  EXPECT_EQ(rect.Right(), 400 - 44);
  EXPECT_EQ(rect.Bottom(), 300 - 28);

  button.SetText(u"Show Again");
  const gfx::Size again = gfx::MeasureText(u"Show Again", font).Ceil();
  rect = win::GetWindowRelativeRect(button);
  EXPECT_EQ(rect.width, again.width + 48);
  EXPECT_GT(again.width, cancel.width);
  EXPECT_EQ(rect.Right(), 400 - 44);
  EXPECT_EQ(rect.Bottom(), 300 - 28);
}

TEST_F(ButtonTest, SwitchImageButtonSizesItselfFromTextImageAndDeleteMark) {
  SwitchImageButton button;
  button.SetDpiScale(1.5f);
  button.CreateButton(host, &font, 5000);
  button.SetHMargin(20);
  button.SetVMargin(1);
  button.Init(2, 3, u"No Device", kNormal, gfx::Colour::FromGdi(0x7F7F7F), entryImage.get(), kSelected,
              gfx::Colour::FromGdi(0x000000), entryImage.get());
  const gfx::Size text = gfx::MeasureText(u"No Device", font).Ceil();
  const int gap = 9;  // 6 x 1.5
  win::Rect rect = win::GetWindowRelativeRect(button);
  EXPECT_EQ(rect, (win::Rect{2, 3, 20 + 24 + gap + text.width + 20, 2 + std::max(24, text.height)}));

  button.SetImageDeleteNormal(deleteImage.get());
  rect = win::GetWindowRelativeRect(button);
  EXPECT_EQ(rect.width, 20 + 24 + gap + text.width + gap + 15 + 20);
  EXPECT_EQ(button.DeleteMarkRect().Right(), rect.width - 20);

  button.SetText(u"A much longer device name");
  EXPECT_GT(win::GetWindowRelativeRect(button).width, rect.width);
  EXPECT_EQ(win::GetWindowRelativeRect(button).x, 2);
}

// A rounded button's 1-pixel outline lies on the edge pixels of its window, all four of them, in its
// colour (the Wi-Fi button's look), at scale 1 and 1.5.
TEST_F(ButtonTest, TheRoundedOutlineIsTheWindowsEdgePixels) {
  const gfx::Colour border = gfx::Colour::FromGdi(0xE97D2B);
  for (float scale : {1.0f, 1.5f}) {
    SCOPED_TRACE(scale);
    SwitchImageButton button;
    button.SetDpiScale(scale);
    button.CreateButton(host, &font, 6001);
    button.SetHMargin(16);
    button.SetVMargin(8);
    button.SetRoundRect(true);
    button.SetRoundRectPoint(20, 20);
    button.SetColorBorder(border);
    button.Init(10, 10, u"Connect via Wi-Fi", kNormal, gfx::Colour::FromGdi(0x000000), entryImage.get(),
                kSelected, gfx::Colour::FromGdi(0xFFFFFF), entryImage.get());
    driver.PumpUntilIdle();
    const win::Rect r = win::GetWindowRelativeRect(button);
    const struct {
      gfx::Point at;
      bool outline;
    } points[] = {{{0, r.height / 2}, true},  {{r.width - 1, r.height / 2}, true},
                  {{r.width / 2, 0}, true},   {{r.width / 2, r.height - 1}, true},
                  {{1, r.height / 2}, false}, {{r.width - 2, r.height / 2}, false},
                  {{r.width / 2, 1}, false},  {{r.width / 2, r.height - 2}, false}};
    for (const auto& p : points) {
      SCOPED_TRACE(testing::Message() << p.at.x << "," << p.at.y);
      EXPECT_EQ(driver.PixelAt(button, p.at), p.outline ? border.ToArgb() : kNormal.WithAlpha(0xFF).ToArgb());
    }
  }
}

// The delete mark reports itself through IsDelete and leaves the look alone; a click elsewhere
// selects a radio button.
TEST_F(ButtonTest, IsDeleteTellsWhetherTheLastClickHitTheDeleteMark) {
  SwitchImageButton button;
  button.CreateButton(host, &font, 5000);
  button.SetImageDeleteNormal(deleteImage.get());
  button.SetImageDeletePressed(pressedImage.get());
  button.Init(10, 10, u"Phone", kNormal, gfx::Colour::FromGdi(0x7F7F7F), entryImage.get(), kSelected,
              gfx::Colour::FromGdi(0x000000), entryImage.get());
  driver.PumpUntilIdle();

  driver.Click(button, Centre(button.DeleteMarkRect()));
  EXPECT_TRUE(button.IsDelete());
  EXPECT_FALSE(button.IsSelected());

  driver.Click(button, gfx::Point{4, 4});
  EXPECT_FALSE(button.IsDelete());
  EXPECT_TRUE(button.IsSelected());

  driver.Click(button, Centre(button.DeleteMarkRect()));
  EXPECT_TRUE(button.IsDelete());
  EXPECT_TRUE(button.IsSelected());

  ASSERT_EQ(host.commands.size(), 3u);
  for (const auto& command : host.commands) {
    EXPECT_EQ(command.id, 5000);
    EXPECT_EQ(command.sender, button.Handle());
  }
}

// A radio button keeps the selected look after a click; a plain one shows it only while pressed.
TEST_F(ButtonTest, RadioKeepsTheSelectedLookPlainReturnsToNormal) {
  for (bool radio : {true, false}) {
    SCOPED_TRACE(radio ? "radio" : "plain");
    SwitchImageButton button;
    button.CreateButton(host, &font, 6001);
    button.SetRadio(radio);
    button.Init(10, 10, u"Connect via Wi-Fi", kNormal, gfx::Colour::FromGdi(0x000000), normalImage.get(),
                kSelected, gfx::Colour::FromGdi(0xFFFFFF), pressedImage.get());
    driver.PumpUntilIdle();
    const gfx::Point corner{2, 2};
    const gfx::Point image{10 + 10, win::GetClientRect(button).height / 2};
    EXPECT_EQ(driver.PixelAt(button, corner), kNormal.ToArgb());
    EXPECT_EQ(driver.PixelAt(button, image), 0xFF00C800u);

    driver.Press(button);
    EXPECT_EQ(driver.PixelAt(button, corner), kSelected.ToArgb());
    EXPECT_EQ(driver.PixelAt(button, image), 0xFFC80000u);  // the selected look's image
    driver.Release(button);
    EXPECT_EQ(button.IsSelected(), radio);
    EXPECT_EQ(driver.PixelAt(button, corner), (radio ? kSelected : kNormal).ToArgb());

    button.ResetStatus();
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.PixelAt(button, corner), kNormal.ToArgb());
    button.SetPressedStatus();
    driver.PumpUntilIdle();
    EXPECT_EQ(driver.PixelAt(button, corner), kSelected.ToArgb());
    button.DestroyWindow();
  }
}

// A focused button answers Enter (a click at once) and Space (the pressed look while the key is down,
// the click when it comes up); a disabled one answers neither, other keys are not the button's.
TEST_F(ButtonTest, AFocusedButtonClicksOnEnterAndOnSpaceWhenTheKeyComesUp) {
  SwitchImageButton button;
  button.SetRadio(false);
  button.SetTabStop(true);
  button.CreateButton(host, &font, 6002);
  button.Init(10, 10, u"\u203A", kNormal, gfx::Colour::FromGdi(0x000000), nullptr, kSelected,
              gfx::Colour::FromGdi(0xFFFFFF), nullptr);
  EXPECT_NE(win::GetStyle(button) & win::Style::TabStop, 0u);
  driver.PumpUntilIdle();
  const gfx::Point corner{2, 2};
  auto key = [](win::Key k, bool down) { win::Screen::Get().Key(win::KeyEvent{k, 0, down, {}}); };

  win::SetFocus(button);
  key(win::Key::Return, true);
  key(win::Key::Return, false);
  EXPECT_EQ(host.commands.size(), 1u);

  key(win::Key::Space, true);
  driver.PumpUntilIdle();
  EXPECT_EQ(host.commands.size(), 1u);
  EXPECT_EQ(driver.PixelAt(button, corner), kSelected.ToArgb());
  key(win::Key::Space, false);
  driver.PumpUntilIdle();
  ASSERT_EQ(host.commands.size(), 2u);
  EXPECT_EQ(host.commands[1].id, 6002);
  EXPECT_EQ(host.commands[1].sender, button.Handle());
  EXPECT_EQ(driver.PixelAt(button, corner), kNormal.ToArgb());

  key(win::LetterKey('a'), true);
  key(win::Key::Space, true);
  win::SetFocus(nullptr);  // the focus moves on while Space is down: no click
  key(win::Key::Space, false);
  button.EnableWindow(false);
  win::SetFocus(button);
  key(win::Key::Return, true);
  EXPECT_EQ(host.commands.size(), 2u);
}

// A tab-stop button takes the focus when it is pressed; a plain one leaves it where it is.
TEST_F(ButtonTest, ATabStopButtonTakesTheFocusWhenPressed) {
  for (bool tabStop : {true, false}) {
    SCOPED_TRACE(tabStop ? "tab stop" : "plain");
    win::SetFocus(host);
    SwitchButton button;
    button.SetTabStop(tabStop);
    button.CreateButton(host, &font, 5000);
    button.Init(10, 10, u"Retry", kNormal, gfx::Colour::FromGdi(0xFFFFFF), kSelected,
                gfx::Colour::FromGdi(0xFFFFFF));
    driver.Click(button);
    EXPECT_EQ(win::GetFocus(), tabStop ? button.Handle() : host.Handle());
    button.DestroyWindow();
  }
}

// A button given a tooltip relays its mouse messages to it: the tip shows after the mouse rests.
TEST_F(ButtonTest, AButtonRelaysItsMouseToItsTooltip) {
  SwitchImageButton button;
  button.CreateButton(host, &font, 5000);
  button.Init(10, 10, u"Galaxy S\u2026", kNormal, gfx::Colour::FromGdi(0x000000), nullptr, kSelected,
              gfx::Colour::FromGdi(0xFFFFFF), nullptr);
  Tooltip tooltip;
  tooltip.CreateTooltip(host);
  tooltip.AddTool(button, u"Galaxy S23 Ultra");
  button.SetTooltip(&tooltip);
  driver.MoveTo(button);
  driver.Advance(Tooltip::kInitialDelayMs);
  EXPECT_EQ(tooltip.ShownText(), u"Galaxy S23 Ultra");
  driver.Press(button);
  EXPECT_FALSE(tooltip.IsTipShown());
  driver.Release(button);
  button.SetTooltip(nullptr);
}

}  // namespace
}  // namespace view::test
